#!/usr/bin/env bash
# shellcheck disable=SC2016  # jq filters name their variables in single quotes
# Writes a printable poster (an A4 HTML page) for each destination of the running server: its
# banner (or else its picture), name, the event's dates, whether a code is asked, and the
# destination's own link to the game (GAME_URL?centro=ID, so the event page counts the scans
# of each centre) as a QR code that phones open. The picture is kept inside the page.
#   eventserver/posters.sh [--url GAME_URL] [FOLDER]
# GAME_URL defaults to the server's /jogo/ (the browser build of the game); FOLDER to
# build/posters. Open a page in a browser and print it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
answer_help "$@"

game_url="$site_url/jogo/"
if [ "${1:-}" = "--url" ]; then
  [ $# -ge 2 ] || die "usage: eventserver/posters.sh [--url GAME_URL] [FOLDER]"
  game_url="$2"
  shift 2
fi
[ $# -le 1 ] || die "usage: eventserver/posters.sh [--url GAME_URL] [FOLDER]"
[[ "$game_url" =~ ^https?://[^[:space:]\"\'\<\>]+$ ]] || die "$game_url is not an http(s) address"
folder="${1:-$repo_root/build/posters}"
command -v qrencode >/dev/null || die "qrencode is missing: run eventserver/install.sh"

destinations="$(every_page "$api_url/destinosravok?per_page=100")" ||
  die "cannot read the destinations from $api_url: start the server with eventserver/start.sh"
mkdir -p "$folder"
picture_file="$(mktemp)"
trap 'rm -f "$picture_file"' EXIT

# The destination's banner, or else its picture, as a data: address (empty when it has none or
# it cannot be fetched: the poster goes without).
poster_picture() {
  local url kind
  url="$(jq -r '[.destinos_ravok_banner, .better_featured_image.source_url?] | map(select(. != null and . != "")) | .[0] // ""' <<<"$1")"
  [ -n "$url" ] || return 0
  if ! curl -sf --proto '=http,https' --max-time 30 --max-filesize 16000000 -o "$picture_file" "$url"; then
    say "no picture on the poster of destination $2: cannot fetch $url" >&2
    return 0
  fi
  case "$(head -c 4 "$picture_file" | od -An -tx1 | tr -d ' \n')" in
    ffd8ff*) kind=image/jpeg ;;
    89504e47) kind=image/png ;;
    *) say "no picture on the poster of destination $2: $url is no JPEG or PNG" >&2 && return 0 ;;
  esac
  printf 'data:%s;base64,%s' "$kind" "$(base64 -w 0 "$picture_file")"
}

separator="?"
[[ "$game_url" == *\?* ]] && separator="&"
count=0
while IFS= read -r destination; do
  id="$(jq -r '.id' <<<"$destination")"
  [[ "$id" =~ ^[0-9]+$ ]] || die "a destination of $api_url has the id \"$id\""
  link="$game_url${separator}centro=$id"
  qr="$(qrencode -t SVG --inline -m 2 -s 10 -l M -o - "$link")"
  picture="$(poster_picture "$destination" "$id")"
  # The title comes as WordPress's HTML (its "&" already "&amp;", quotes made curly as
  # "&#8220;"): it is made plain text first, so that @html escapes every text once.
  jq -r --arg qr "$qr" --arg url "$link" --arg picture "$picture" '
    def codes: (.destinos_ravok_use_passwords | ascii_downcase) as $u | ($u == "1" or $u == "on");
    def hex: ascii_downcase | explode | reduce .[] as $c (0; . * 16 + (if $c >= 97 then $c - 87 else $c - 48 end));
    def plain: gsub("<[^>]*>"; "")
      | gsub("&#(?<n>[0-9]{1,7});"; [.n | tonumber] | implode)
      | gsub("&#[xX](?<n>[0-9a-fA-F]{1,6});"; [.n | hex] | implode)
      | gsub("&lt;"; "<") | gsub("&gt;"; ">") | gsub("&quot;"; "\"") | gsub("&apos;"; "\u0027")
      | gsub("&nbsp;"; "\u00a0") | gsub("&amp;"; "&");
    "<!DOCTYPE html>
<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>Ravok: \(.title.rendered | plain | @html)</title>
<style>
  @page { size: A4; margin: 15mm; }
  body { font-family: sans-serif; text-align: center; color: #111; }
  h1 { font-size: 34pt; margin: 10mm 0 4mm; }
  h2 { font-size: 22pt; font-weight: normal; margin: 0 0 8mm; }
  .qr svg { width: 120mm; height: 120mm; }
  .picture { display: block; max-width: 100%; max-height: 60mm; margin: 0 auto; }
  p { font-size: 16pt; margin: 4mm 0; }
  .url { font-family: monospace; font-size: 14pt; }
</style></head><body>
\(if $picture == "" then "" else "<img class=\"picture\" alt=\"\" src=\"\($picture)\">" end)
<h1>Caça aos vilões Ravok</h1>
<h2>\(.title.rendered | plain | @html)</h2>
<p>De \(.destinos_ravok_initial_date | @html) a \(.destinos_ravok_final_date | @html)</p>
<div class=\"qr\">\($qr)</div>
<p>Aponte a câmera do celular para o código e jogue aqui no shopping.</p>
<p class=\"url\">\($url | @html)</p>
\(if codes then "<p>Peça o seu código do evento aos responsáveis.</p>" else "" end)
</body></html>"' <<<"$destination" >"$folder/destino-$id.html"
  count=$((count + 1))
done < <(jq -c . <<<"$destinations")
say "wrote $count posters to $folder (each QR code opens ${game_url}${separator}centro=ID)"
# And the cave's image targets, each on a sheet of its printed size.
"$server_dir/target-sheets.sh" "$folder"
