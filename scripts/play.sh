#!/usr/bin/env bash
# Sets the machine up, builds the release configuration, starts the local event server and
# runs the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
if [ -x eventserver/start.sh ]; then
  eventserver/start.sh
fi
exec build/release/bin/ravok-play "$@"
