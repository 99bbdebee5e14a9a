#!/usr/bin/env bash
# Sets the machine up, builds the debug (sanitizer) configuration, starts an event server of
# the tests' own (its own state folder, port and game config, so an operator's server and data
# are never touched), runs every test (the browser build's suite in Chromium too) and stops that
# server again; then the thread suite under ThreadSanitizer.
#   RAVOK_TEST_EVENTSERVER_DIR  the tests' server state (build/test-eventserver)
#   RAVOK_EVENTSERVER_PORT      its port (8099)
set -euo pipefail
source "$(dirname "$0")/help.sh"
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh debug
# The browser build the web suite plays (its libraries are cached outside the clone).
scripts/build.sh web
if [ -x eventserver/start.sh ]; then
  export RAVOK_EVENTSERVER_DIR="${RAVOK_TEST_EVENTSERVER_DIR:-$PWD/build/test-eventserver}"
  export RAVOK_EVENTSERVER_PORT="${RAVOK_EVENTSERVER_PORT:-8099}"
  export XDG_CONFIG_HOME="$RAVOK_EVENTSERVER_DIR/config"
  eventserver/start.sh --reset --delete-players --unuse-codes
  trap 'eventserver/stop.sh' EXIT
fi
ctest --preset debug
# The suites that run code on several threads, under ThreadSanitizer.
scripts/build.sh tsan
ctest --preset tsan
# Every fuzz target over its seeds and the hostile inputs kept as regressions, then for 20
# seconds of new inputs (scripts/fuzz.sh runs them longer by hand).
scripts/fuzz.sh 20
