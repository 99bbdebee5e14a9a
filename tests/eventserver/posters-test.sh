#!/usr/bin/env bash
# The posters of the running event server: a destination whose name holds an ampersand,
# quotes, markup and accents shows that name once escaped for HTML (never "&amp;amp;"), in
# the page's title and heading. The destination it adds is inactive (its event ended) and far
# from every player, and is deleted again at the end.
set -euo pipefail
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

# The cave's targets get a sheet each, at their printed size.
check "a sheet per image target, its size marked" grep -qF "GarageTarget</b>: 420 × 297 mm" "$work/posters/alvo-GarageTarget.html"
check "with its art beside it" test -s "$work/posters/alvos/GarageTarget.png"

[ "$failed" -eq 0 ]
