#!/usr/bin/env bash
# Sets the machine up, builds the debug (sanitizer) configuration, starts the local event
# server the integration tests talk to, and runs every test; then the thread suite under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh debug
if [ -x eventserver/start.sh ]; then
  eventserver/start.sh --reset
  trap 'eventserver/stop.sh' EXIT
fi
ctest --preset debug
# The suites that run code on several threads, under ThreadSanitizer.
scripts/build.sh tsan
ctest --preset tsan
