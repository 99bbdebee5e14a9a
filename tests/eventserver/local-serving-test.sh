#!/usr/bin/env bash
# The local server's answers (PHP's built-in server with eventserver/php/router.php, as
# start.sh runs it) are a production install's: the game's page and files with the same
# headers, encodings and caching, a file without a precompressed copy compressed on the fly,
# the same shut doors. It runs a web server of its own on the running test server's WordPress
# and database, serving a copy of the game with probe files.
#   RAVOK_LOCAL_SERVING_TEST_PORT  its port (8402)
set -euo pipefail
source "$(dirname "$0")/../../scripts/help.sh"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/server-test-lib.sh"
source "$here/server-answers.sh"
[ -f "$repo_root/build/web/site/index.html" ] || { echo "skipped: no browser build (scripts/build.sh web)"; exit 77; }
test_port="${RAVOK_LOCAL_SERVING_TEST_PORT:-8402}"

make_probe_site "$repo_root/build/web/site" "$work/site"
RAVOK_GAME_SITE="$work/site" RAVOK_GAME_CONFIG="$game_config" RAVOK_WP_ROOT="$wp_root" \
  php -S "127.0.0.1:$test_port" -t "$wp_root" "$server_dir/php/router.php" >"$work/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid"; clean_up' EXIT
get() { curl -s --max-time 20 "$@"; }
for _ in $(seq 1 50); do [ "$(status "http://127.0.0.1:$test_port/jogo/")" = 200 ] && break; sleep 0.1; done

check_game_serving "http://127.0.0.1:$test_port" "$work/site"
on_the_fly() {
  headers fly "http://127.0.0.1:$test_port/jogo/plain.js" -H "Accept-Encoding: gzip"
  has fly "content-encoding: gzip" && gunzip -c "$work/fly" | cmp -s - "$work/site/plain.js"
}
check "a file without a copy goes compressed here" on_the_fly
check_shut_doors "http://127.0.0.1:$test_port"

[ "$failed" -eq 0 ]
