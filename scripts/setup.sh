#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Safe to run again: packages already present are skipped.
set -euo pipefail
source "$(dirname "$0")/help.sh"
here="$(cd "$(dirname "$0")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev sqlite3 libcurl4-openssl-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpng-dev fonts-dejavu-core
  libglm-dev libpcre2-dev libutf8proc-dev libpugixml-dev libv4l-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev python3 clang-format
  # The browser build (scripts/build.sh web): the compiler, what scripts/web-libs.sh needs to
  # unpack Debian's sources and make SQLite's one-file form, and the browser its tests drive.
  emscripten dpkg-dev tcl gzip libjpeg-dev libfreetype-dev chromium-headless-shell
  # brotli: the site's .br files, and the size the tracker adds to the download is measured
  # compressed.
  brotli
  # The page's QR code of the device identifier (copied into the site).
  node-qrcode-generator
  # The fuzzing build (scripts/fuzz.sh): clang and its sanitizer runtimes.
  clang-14 libclang-rt-14-dev
)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

# The local event server has its own packages and start-up rules.
if [ -x "$here/eventserver/install.sh" ]; then
  "$here/eventserver/install.sh"
fi
