#!/usr/bin/env bash
# A production install made by eventserver/production.sh --local on its own ports and folder
# (no service of the machine touched): the site over https with its headers, the game's files
# precompressed and kept by phones by their names, the doors that stay shut, a picture
# uploaded in wp-admin, the protocol check and the export; then a phone's browser registers and
# hunts against it, 300 phones register (load-test.py) and fetch the game (download-test.py),
# and a second install keeps the players and the used codes.
#   RAVOK_PRODUCTION_TEST_DIR   the install's folder (build/production-test), made anew each run
#   RAVOK_PRODUCTION_TEST_PORT  its https port (8400; http answers on the next one)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
source "$repo/scripts/help.sh"
dir="${RAVOK_PRODUCTION_TEST_DIR:-$repo/build/production-test}"
https_port="${RAVOK_PRODUCTION_TEST_PORT:-8400}"
production="$repo/eventserver/production.sh"
[ -f "$repo/build/web/site/index.html" ] || { echo "skipped: no browser build (scripts/build.sh web)"; exit 77; }

failed=0
check() {
  local name="$1"
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name" && failed=$((failed + 1)); fi
}
work="$(mktemp -d)"
"$production" --local "$dir" --stop >/dev/null 2>&1 || true
rm -rf "$dir"
trap '"$production" --local "$dir" --stop >/dev/null; rm -rf "$work"' EXIT

source "$here/server-answers.sh"
site="$work/site"
make_probe_site "$repo/build/web/site" "$site"

install() { "$production" --local "$dir" "$@" >"$work/install.log" 2>&1 || { cat "$work/install.log"; return 1; }; }
check "the first install (demo data, self-signed certificate)" \
  install --port "$https_port" --self-signed --data "$repo/eventserver/demo/data.json" --workers 8 --game "$site"
[ "$failed" -eq 0 ] || exit 1
ca="$dir/ssl/self-signed.pem"
source "$repo/eventserver/lib.sh"
base="https://127.0.0.1:$https_port"
env_file="$dir/env"
read_env_file
game="$RAVOK_SERVER_USER:$RAVOK_SERVER_PASSWORD"
operator="$RAVOK_OPERATOR_USER:$RAVOK_OPERATOR_PASSWORD"
get() { curl -s --max-time 20 --cacert "$ca" "$@"; }

headers redirect "http://127.0.0.1:$((https_port + 1))/jogo/"
check "http sends the browser to https" has redirect "location: $base/jogo/"
check_game_serving "$base" "$dir/jogo"
check "... with HSTS" has page "strict-transport-security: max-age="
check "... and nginx's name only" has page "server: nginx"
check "server.json holds the game's password" test "$(jq -r .app_password "$work/account")" = "$RAVOK_SERVER_PASSWORD"

check_shut_doors "$base"
head -c 100000 /dev/zero | tr '\0' a >"$work/big"
check "a 100 kB registration is refused before PHP (413)" \
  test "$(status -u "$game" --data-urlencode "clientes_ravok_name@$work/big" "$base/wp-json/wp/v2/clientesravok")" = 413
check "the site's time zone is America/Sao_Paulo" test "$(get "$base/wp-json/" | jq -r .timezone_string)" = America/Sao_Paulo

# wp-admin as the operator: a picture uploaded to the media library lands, owned by the web server.
jar="$work/cookies"
get -c "$jar" -b "$jar" -o /dev/null "$base/wp-login.php"
get -c "$jar" -b "$jar" -o /dev/null --data-urlencode "log=$RAVOK_OPERATOR_USER" \
  --data-urlencode "pwd=$(cat "$dir/secrets/$RAVOK_OPERATOR_USER-password")" -d testcookie=1 "$base/wp-login.php"
nonce="$(get -b "$jar" "$base/wp-admin/media-new.php" | grep -o '"_wpnonce":"[0-9a-f]*"' | head -n 1 | cut -d'"' -f4)"
php -r 'imagepng(imagecreatetruecolor(64, 48), $argv[1]);' "$work/cartaz.png"
upload="$(get -b "$jar" -F "async-upload=@$work/cartaz.png;type=image/png" -F name=cartaz.png -F short=1 \
  -F post_id=0 -F "_wpnonce=$nonce" "$base/wp-admin/async-upload.php")"
check "a picture uploads in wp-admin" bash -c '[[ "$1" =~ ^[0-9]+$ ]]' _ "$upload"
owner=www-data
[ "$(id -u)" -eq 0 ] || owner="$(id -un)"
check "... into uploads the web server owns" \
  test "$(find "$dir/wordpress/wp-content/uploads" -name cartaz.png -user "$owner" | wc -l)" -eq 1

protocol_check() {
  CURL_CA_BUNDLE="$ca" RAVOK_EVENTSERVER_DIR="$dir" "$repo/eventserver/check.sh" >"$work/check.log" 2>&1 ||
    { grep -v '^ok' "$work/check.log"; return 1; }
}
check "the protocol check passes against the install" protocol_check

spki="$(openssl x509 -pubkey -noout -in "$ca" | openssl pkey -pubin -outform der | openssl dgst -sha256 -binary | base64)"
check "a phone's browser registers and hunts over https" env RAVOK_TLS_SPKI="$spki" RAVOK_WEB_URL="$base/jogo/" \
  RAVOK_EVENTSERVER_ENV="$dir/env" RAVOK_WEB_OUTPUT="$work/web" "$repo/tests/web/run.sh" production.test.mjs
# What a second install must keep: the players, the codes' used marks, the accounts.
# (made before the load test, whose phones use up this address's allowance of registrations)
get -u "$game" -o /dev/null --data-urlencode "clientes_ravok_name=Segunda Instalação | Shopping Centro" \
  --data-urlencode "clientes_ravok_email=segunda.instalacao@exemplo.com.br" --data-urlencode "clientes_ravok_phone=11 97777-0000" \
  --data-urlencode "clientes_ravok_shopping=101" --data-urlencode "clientes_ravok_uniqueID=PRODUCTION-$$" \
  "$base/wp-json/wp/v2/clientesravok"
code="$(get -u "$game" "$base/wp-json/wp/v2/passwordsravok?per_page=100" |
  jq -r '[.[] | select(.password_ravok_used_password == "" and .password_ravok_passwords_shopping == "101")][0].id')"
get -u "$game" -o /dev/null -X PUT -H 'Content-Type: application/json' -d '{"password_ravok_used_password":"on"}' \
  "$base/wp-json/wp/v2/passwordsravok/$code"
players() { get -u "$operator" -o /dev/null -D - "$base/wp-json/wp/v2/clientesravok?per_page=1" | tr -d '\r' | sed -n 's/^x-wp-total: *//Ip'; }
used() { get -u "$game" "$base/wp-json/wp/v2/passwordsravok?per_page=100" | jq -c '[.[] | select(.password_ravok_used_password == "on") | .id] | sort'; }
check "300 phones register in the first minute, none lost" \
  "$repo/eventserver/load-test.py" "$base" --cacert "$ca" --env "$dir/env" --seconds 20
check "300 phones fetch the game, none lost" \
  "$repo/eventserver/download-test.py" "$base" --cacert "$ca" --install "$dir"

players_before="$(players)" used_before="$(used)" env_before="$(cat "$dir/env")"
check "a code was marked used for the second install" bash -c '[[ "$1" == *"$2"* ]]' _ "$used_before" "$code"
check "the second install, with no options" install
check "... keeps the players ($players_before)" test "$(players)" = "$players_before"
check "... keeps the used codes" test "$(used)" = "$used_before"
check "... keeps the accounts and their passwords" test "$(cat "$dir/env")" = "$env_before"
check "... and serves the game as before" test "$(status "$base/jogo/")" = 200
check "the players export of the install" \
  env RAVOK_EVENTSERVER_DIR="$dir" "$repo/eventserver/export-players.sh" "$work/players.csv"
check "... holds the player registered before the second install" grep -q "PRODUCTION-$$" "$work/players.csv"

[ "$failed" -eq 0 ]
