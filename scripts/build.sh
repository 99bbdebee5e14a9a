#!/usr/bin/env bash
# Configures and builds one preset: debug (sanitizers, what the tests run) or release.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
[ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
