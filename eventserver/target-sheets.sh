#!/usr/bin/env bash
# Writes a printable sheet (an HTML page) for each image target of the cave: the target's art
# at its printed size, with crop marks at its corners and its name and size in the margin, so
# that a print shop prints it at the size the tracker expects. The art is the build's
# (ravok-artgen writes it into build/<preset>/ImageTargets); the sizes come from the dataset's
# description.
#   eventserver/target-sheets.sh [--prints DIR] [FOLDER]
# DIR defaults to the first of build/release/ImageTargets and build/debug/ImageTargets that
# exists; FOLDER to build/posters. The sheets are FOLDER/alvo-<target>.html, their art beside
# them in FOLDER/alvos/. Open a sheet in a browser and print it at 100 % (no fitting to page).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

usage="usage: eventserver/target-sheets.sh [--prints DIR] [FOLDER]"
case "${1:-}" in
  -h | --help) sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
esac
prints=""
if [ "${1:-}" = "--prints" ]; then
  [ $# -ge 2 ] || die "$usage"
  prints="$2"
  shift 2
fi
[ $# -le 1 ] || die "$usage"
folder="${1:-$repo_root/build/posters}"
if [ -z "$prints" ]; then
  for candidate in "$repo_root/build/release/ImageTargets" "$repo_root/build/debug/ImageTargets"; do
    [ -d "$candidate" ] && { prints="$candidate"; break; }
  done
  [ -n "$prints" ] || die "no printable targets: build the game first (scripts/build.sh release)"
fi
description="$repo_root/content/StreamingAssets/ARDataset/RavokDatabase.xml"

margin=15 # millimetres of paper around the print, for the marks and the caption
mkdir -p "$folder/alvos"
count=0
while IFS=$'\t' read -r name width height; do
  [ -f "$prints/$name.png" ] || die "$prints/$name.png is missing: build the game again"
  cp "$prints/$name.png" "$folder/alvos/$name.png"
  # Metres to whole millimetres, and the page around them.
  w=$(awk -v m="$width" 'BEGIN { printf "%d", m * 1000 + 0.5 }')
  h=$(awk -v m="$height" 'BEGIN { printf "%d", m * 1000 + 0.5 }')
  cat >"$folder/alvo-$name.html" <<HTML
<!DOCTYPE html>
<html lang="pt-BR"><head><meta charset="utf-8"><title>Ravok: alvo $name ($w × $h mm)</title>
<style>
  @page { size: $((w + 2 * margin))mm $((h + 2 * margin))mm; margin: 0; }
  html, body { margin: 0; font-family: sans-serif; color: #111; }
  .sheet { position: relative; width: $((w + 2 * margin))mm; height: $((h + 2 * margin))mm; }
  .art { position: absolute; left: ${margin}mm; top: ${margin}mm; width: ${w}mm; height: ${h}mm; }
  .mark { position: absolute; background: #000; }
  .caption { position: absolute; left: $((margin + 10))mm; bottom: 4mm; font-size: 9pt; }
</style></head><body><div class="sheet">
<img class="art" src="alvos/$name.png" alt="$name">
$(for x in $margin $((margin + w)); do for y in $margin $((margin + h)); do
  echo "<div class=\"mark\" style=\"left: $((x - 8))mm; top: ${y}mm; width: 6mm; height: 0.2mm\"></div>"
  echo "<div class=\"mark\" style=\"left: $((x + 2))mm; top: ${y}mm; width: 6mm; height: 0.2mm\"></div>"
  echo "<div class=\"mark\" style=\"left: ${x}mm; top: $((y - 8))mm; width: 0.2mm; height: 6mm\"></div>"
  echo "<div class=\"mark\" style=\"left: ${x}mm; top: $((y + 2))mm; width: 0.2mm; height: 6mm\"></div>"
done; done)
<p class="caption">Alvo da caverna <b>$name</b>: $w × $h mm. Imprima em tamanho real (100 %, sem ajustar à página) e corte nas marcas.</p>
</div></body></html>
HTML
  count=$((count + 1))
done < <(sed -n 's/.*<ImageTarget name="\([A-Za-z0-9_]*\)" width="\([0-9.]*\)" height="\([0-9.]*\)".*/\1\t\2\t\3/p' "$description")
[ "$count" -gt 0 ] || die "no image target in $description"
say "wrote $count target sheets to $folder (art from $prints)"
