#!/usr/bin/env bash
# Sets the machine up, builds the release configuration and the browser build, starts the
# local event server (which serves the browser build), prints the game's address and runs the
# game: in a window when there is a display, otherwise a headless demo scenario with its trace
# and screenshots.
set -euo pipefail
source "$(dirname "$0")/help.sh"
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
# The browser build too (its libraries are built once into a cache outside the clone), served
# by the event server at /jogo/.
scripts/build.sh web
eventserver/start.sh
port="$(cat "${RAVOK_EVENTSERVER_DIR:-build/eventserver}/port")"
echo "play: the game in a browser at http://127.0.0.1:$port/jogo/ (phones: eventserver/README.md)"
if [ -n "${DISPLAY:-}" ]; then
  exec build/release/bin/ravok-desktop "$@"
fi
out=build/demo
mkdir -p "$out/screens"
status=0
build/release/bin/ravok-sim tests/scenarios/demo.json --trace "$out/trace.jsonl" \
  --screens "$out/screens" "$@" || status=$?
echo "demo: trace in $out/trace.jsonl, screenshots in $out/screens/"
exit "$status"
