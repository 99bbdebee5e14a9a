#!/usr/bin/env bash
# Sets the machine up, starts the local event server, builds the release configuration and
# runs the game: in a window when there is a display, otherwise a headless demo scenario with
# its trace and screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
eventserver/start.sh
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
