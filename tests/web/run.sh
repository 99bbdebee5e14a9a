#!/usr/bin/env bash
# Runs the browser suite against the tests' event server: installs the locked node modules
# when they are missing or older than the lock, then plays the game in Chromium.
#   RAVOK_EVENTSERVER_DIR, RAVOK_EVENTSERVER_PORT  the running test server (scripts/test.sh)
# Arguments go to Playwright (a test file, --grep ...); --perf runs the benchmark (perf.mjs)
# instead.
set -euo pipefail
source "$(dirname "$0")/../../scripts/help.sh"
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
cd "$here"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  # The browser is Debian's chromium-headless-shell: nothing to download.
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
# No site: nothing to test (CTest counts it as skipped; scripts/test.sh always builds one).
[ -f "$repo/build/web/site/index.html" ] || { echo "web tests: no site, build it with scripts/build.sh web" >&2; exit 77; }
server_dir="${RAVOK_EVENTSERVER_DIR:-$repo/build/test-eventserver}"
port="${RAVOK_EVENTSERVER_PORT:-$(cat "$server_dir/port" 2>/dev/null || echo 8099)}"
export RAVOK_EVENTSERVER_ENV="${RAVOK_EVENTSERVER_ENV:-$server_dir/env}"
[ -f "$RAVOK_EVENTSERVER_ENV" ] || { echo "web tests: no event server env at $RAVOK_EVENTSERVER_ENV (eventserver/start.sh)" >&2; exit 1; }
# A test of another install (tests/eventserver/production-test.sh) names its own address.
export RAVOK_WEB_URL="${RAVOK_WEB_URL:-http://127.0.0.1:$port/jogo/}"
if [ "${1:-}" = --perf ]; then RAVOK_WEB_SITE="$repo/build/web/site" exec node perf.mjs; fi
exec node node_modules/@playwright/test/cli.js test "$@"
