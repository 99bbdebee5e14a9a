#!/usr/bin/env bash
# The players' CSV export of the running event server, from the script and from wp-admin: a
# player with quotes, accents and formula-like fields comes out as spreadsheet programs read it
# and runs no formula. The player it registers is deleted again at the end.
set -euo pipefail
source "$(dirname "$0")/../../scripts/help.sh"
source "$(dirname "$0")/server-test-lib.sh"
marker="EXPORT-$$-$RANDOM"

curl -s --max-time 15 -u "$RAVOK_SERVER_USER:$RAVOK_SERVER_PASSWORD" -o "$work/player" "$url/clientesravok" \
  --data-urlencode "clientes_ravok_name==HYPERLINK(\"http://example.com\";\"Zoë\") | $marker" \
  --data-urlencode 'clientes_ravok_email=zoe.aspas@example.com' \
  --data-urlencode 'clientes_ravok_phone=+55 (11) 98765-4321' \
  --data-urlencode 'clientes_ravok_shopping=101' \
  --data-urlencode "clientes_ravok_uniqueID=@$marker"
player_id="$(jq -r '.id // empty' "$work/player")"
delete_at_exit clientesravok "$player_id"
check "a player is registered" test -n "$player_id"

expected_row="\"'=HYPERLINK(\"\"http://example.com\"\";\"\"Zoë\"\") | $marker\",\"zoe.aspas@example.com\",\"'+55 (11) 98765-4321\",\"Shopping Centro São Paulo\",\"101\",\"'@$marker\","
header=$'\xEF\xBB\xBF"Nome","E-mail","Telefone","Shopping","Id do shopping","Aparelho","Data do cadastro"\r'
csv_holds_the_player() {
  local file="$1"
  [ "$(head -n 1 "$file")" = "$header" ] &&
    [ "$(grep -c "^\"'=HYPERLINK" "$file")" -ge 1 ] &&
    grep -qF -- "$expected_row" "$file" &&
    grep -F -- "$marker" "$file" | grep -qE ',"[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}"'$'\r''$' &&
    iconv -f UTF-8 -t UTF-8 "$file" >/dev/null
}

"$server_dir/export-players.sh" "$work/script.csv" >"$work/out"
check "the script says how many players it wrote" grep -q '^eventserver: wrote [0-9]* players to ' "$work/out"
check "the script's CSV: BOM and header row, quoted fields, formulas made plain text" csv_holds_the_player "$work/script.csv"

# wp-admin: signed in as the operator, the export link of the players' list downloads the same.
jar="$work/cookies"
curl -s -c "$jar" -b "$jar" -o /dev/null "$site_url/wp-login.php"
curl -s -c "$jar" -b "$jar" -o /dev/null --data-urlencode "log=$operator_user" \
  --data-urlencode "pwd=$(cat "$secrets_dir/$operator_user-password")" -d testcookie=1 "$site_url/wp-login.php"
link="$(curl -s -b "$jar" "$site_url/wp-admin/edit.php?post_type=clientesravok" |
  grep -o 'href="[^"]*action=ravok_export_players[^"]*"' | head -n 1 | sed 's/^href="//; s/"$//; s/&#038;/\&/g')"
check "the players' list has the export link" test -n "$link"
curl -s -b "$jar" -o "$work/admin.csv" -D "$work/headers" "$link"
check "wp-admin sends a CSV attachment" grep -qi '^content-disposition: attachment; filename="jogadores-' "$work/headers"
check "wp-admin's CSV: the same format" csv_holds_the_player "$work/admin.csv"
status="$(curl -s -b "$jar" -o /dev/null -w '%{http_code}' "$site_url/wp-admin/admin-post.php?action=ravok_export_players")"
check "the export without the page's nonce is refused" test "$status" -ge 400

[ "$failed" -eq 0 ]
