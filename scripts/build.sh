#!/usr/bin/env bash
# Configures and builds one preset: debug (sanitizers, what the tests run), release, or web
# (the browser build into build/web/site, see shell/web).
set -euo pipefail
source "$(dirname "$0")/help.sh"
cd "$(dirname "$0")/.."
preset="${1:-debug}"
if [ "$preset" = web ]; then
  # The WebAssembly libraries (cached outside the clone), and the drawn art and the cave's
  # reference pictures of a desktop build, whose tools run on this machine.
  libs="$(scripts/web-libs.sh | tail -1)"
  host="${RAVOK_HOST_BUILD:-}"
  if [ -z "$host" ]; then
    for candidate in build/release build/debug; do
      if [ -f "$candidate/build.ninja" ]; then host="$PWD/$candidate"; break; fi
    done
  fi
  if [ -z "$host" ]; then
    cmake --preset release >/dev/null
    host="$PWD/build/release"
  fi
  cmake --build "$host" --target art app_icons resource_index image_targets
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  cmake --preset web -DRAVOK_WEB_LIBS="$libs" -DRAVOK_HOST_BUILD="$host" >/dev/null
  cmake --build --preset web ${RAVOK_JOBS:+-j "$RAVOK_JOBS"}
  exit
fi
[ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
