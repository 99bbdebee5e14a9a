#!/usr/bin/env bash
# The posters of the running event server: a destination whose name holds an ampersand,
# quotes, markup and accents shows that name once escaped for HTML (never "&amp;amp;"), in
# the page's title and heading; each poster carries its destination's banner (or else its
# picture) and its own link to the game, GAME_URL?centro=ID, in the QR code. The destination it
# adds is inactive (its event ended) and far from every player, and is deleted again at the end.
set -euo pipefail
source "$(dirname "$0")/../../scripts/help.sh"
source "$(dirname "$0")/server-test-lib.sh"

curl -s --max-time 15 -u "$operator" -o "$work/destination" "$url/destinosravok" -d status=publish \
  --data-urlencode 'title=Shopping "A & B" <b>Norte</b> d'"'"'Ávila 5 > 4' \
  -d destinos_ravok_initial_date=01/01/2020 -d destinos_ravok_final_date=02/01/2020 \
  -d destinos_ravok_latitude=-60 -d destinos_ravok_longitude=-30 -d destinos_ravok_minimum_distance=1000 -d destinos_ravok_use_passwords=0
destination_id="$(jq -r '.id // empty' "$work/destination")"
delete_at_exit destinosravok "$destination_id"
check "a destination is added" test -n "$destination_id"

"$server_dir/posters.sh" --url "$site_url/jogo/" "$work/posters" >"$work/out"
page="$work/posters/destino-$destination_id.html"
check "its poster is written" test -s "$page"
# WordPress makes the quotes curly; the markup goes, the text stays.
name='Shopping “A &amp; B” Norte d’Ávila 5 &gt; 4'
check "the heading shows the name escaped once" grep -qF "<h2>$name</h2>" "$page"
check "so does the page's title" grep -qF "<title>Ravok: $name</title>" "$page"
check "no text is escaped twice" bash -c '! grep -qE "&amp;(amp|#[0-9]+|quot|lt|gt);" "$1"' _ "$page"
check "a destination without a picture has a poster without one" bash -c '! grep -q "<img" "$1"' _ "$page"

# The demo's Shopping Paulista (102): its banner inside the page, its own link in the QR code.
page="$work/posters/destino-102.html"
curl -s --max-time 15 "$(curl -s --max-time 15 "$url/destinosravok/102" | jq -r .destinos_ravok_banner)" -o "$work/banner"
sed -n 's/.*<img class="picture" alt="" src="data:image\/jpeg;base64,\([^"]*\)".*/\1/p' "$page" | base64 -d >"$work/shown"
check "the poster shows the destination's banner" cmp -s "$work/banner" "$work/shown"
check "its QR code opens the destination's own link" \
  grep -qF "$(qrencode -t SVG --inline -m 2 -s 10 -l M -o - "$site_url/jogo/?centro=102")" "$page"
check "... which the poster writes out too" grep -qF ">$site_url/jogo/?centro=102<" "$page"

# The cave's targets get a sheet each, at their printed size.
check "a sheet per image target, its size marked" grep -qF "GarageTarget</b>: 420 × 297 mm" "$work/posters/alvo-GarageTarget.html"
check "with its art beside it" test -s "$work/posters/alvos/GarageTarget.png"

[ "$failed" -eq 0 ]
