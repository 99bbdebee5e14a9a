#!/usr/bin/env bash
# Builds the C libraries of the browser build (SDL2, SDL2_image with libpng/zlib/libjpeg,
# SDL2_ttf with FreeType, SQLite, PCRE2, utf8proc, pugixml) with emscripten from Debian's source
# packages, the same versions the desktop build links against.
#
# The result lands in a cache outside the clone, one folder per set of versions:
#   ${RAVOK_WEB_CACHE:-$HOME/.cache/ravok-web}/libs-<key>/{include,lib}
# A second run with the same versions only prints that folder. The source packages come
# through a private apt configuration inside the cache, so the system's apt setup is not
# touched.
#
# Usage: scripts/web-libs.sh            build when missing, print the folder
#        scripts/web-libs.sh --print    print the folder the current versions map to
set -euo pipefail
source "$(dirname "$0")/help.sh"

cache_root="${RAVOK_WEB_CACHE:-$HOME/.cache/ravok-web}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Bump when the way the libraries are built changes, so older caches are not reused.
recipe=4

# Runtime package of each library -> its source package and version, as installed for the
# desktop build.
runtime_packages=(libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 libpcre2-8-0
  libutf8proc2 libpugixml1v5 libpng16-16 zlib1g libjpeg62-turbo libfreetype6)
declare -A version
sources=()
for p in "${runtime_packages[@]}"; do
  line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$p" 2>/dev/null) ||
    { echo "web-libs: $p is not installed (run scripts/setup.sh)" >&2; exit 1; }
  src=${line% *}
  version[$src]=${line#* }
  sources+=("$src")
done

emcc_version=$(emcc --version | head -1)
key=$( { echo "recipe $recipe"; echo "$emcc_version"; for s in "${sources[@]}"; do echo "$s ${version[$s]}"; done; } |
  sha256sum | cut -c1-16)
prefix="$cache_root/libs-$key"
if [ "${1:-}" = "--print" ] || [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9
[ -f "$prefix/.complete" ] && { echo "$prefix"; exit 0; }

# An interrupted run resumes: finished steps leave a mark in the work folder.
work="$cache_root/work-$key"
mkdir -p "$work/logs" "$prefix.partial/include/SDL2" "$prefix.partial/lib"
out="$prefix.partial"

# --- Source packages through a private apt configuration -----------------------------------
apt_dir="$cache_root/apt"
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
rm -f "$apt_dir/sources/"*
# deb-src twins of the system's own Debian entries (deb822 files and one-line lists).
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -e 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n -e 's/^deb \(.*\)/deb-src \1/p' "$f" > "$apt_dir/sources/$(basename "$f")"
done
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
if [ ! -f "$work/src/.unpacked" ]; then
echo "web-libs: fetching Debian source packages into $work"
rm -rf "$work/src"
apt-get "${apt_opts[@]}" update -qq
# Fetches one source package at the installed version; when the archive no longer holds that
# exact revision (security pools drop older ones), the newest other Debian revision of the same
# upstream release is taken instead.
fetch_source() { # fetch_source PACKAGE VERSION
  local s=$1 v=$2 upstream candidate
  apt-get "${apt_opts[@]}" source -qq --download-only "$s=$v" >/dev/null 2>&1 && return 0
  upstream=${v#*:}; upstream=${upstream%-*}
  for candidate in $(apt-cache "${apt_opts[@]}" showsrc "$s" | sed -n 's/^Version: //p' | sort -rV | uniq); do
    [ "$candidate" != "$v" ] || continue
    local cu=${candidate#*:}; cu=${cu%-*}
    [ "$cu" = "$upstream" ] || continue
    if apt-get "${apt_opts[@]}" source -qq --download-only "$s=$candidate" >/dev/null 2>&1; then
      echo "web-libs: $s $v is not downloadable, using $candidate (same upstream release)"
      return 0
    fi
  done
  echo "web-libs: cannot fetch the source of $s $v" >&2
  return 1
}
mkdir -p "$work/src"
(
  cd "$work/src"
  for s in "${sources[@]}"; do
    fetch_source "$s" "${version[$s]}"
  done
  for dsc in *.dsc; do
    dpkg-source --no-check -x "$dsc" >/dev/null
  done
  touch .unpacked
)
fi
srcdir() { # the unpacked tree of a source package
  local d
  d=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1)
  [ -n "$d" ] || { echo "web-libs: no unpacked source for $1" >&2; exit 1; }
  echo "$d"
}

cflags=(-O2 -I"$out/include")
# Several libraries build side by side, each with this many compilers; the machine is shared.
jobs="${RAVOK_WEB_JOBS:-3}"

# Compiles every listed C/C++ file into one static library, in parallel.
archive() { # archive NAME DIR FLAGS... -- FILES...
  local name=$1 dir=$2; shift 2
  local flags=() files=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done; shift
  files=("$@")
  rm -rf "$work/obj/$name"
  mkdir -p "$work/obj/$name"
  printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
    'f="$1"; shift; o="$0/$(echo "$f" | tr / _).o"; case "$f" in *.cpp) c=em++;; *) c=emcc;; esac; $c "$@" -c "$f" -o "$o"' \
    "$work/obj/$name" {} "${cflags[@]}" "${flags[@]}" -I"$dir"
  emar rcs "$out/lib/lib$name.a" "$work/obj/$name"/*.o
}

cmake_build() { # cmake_build NAME SRCDIR CMAKE-OPTIONS...
  local name=$1 dir=$2; shift 2
  rm -rf "$work/build/$name"
  emcmake cmake -S "$dir" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_PREFIX_PATH="$out" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$work/build/$name" -j "$jobs"
  cmake --install "$work/build/$name"
}

build_zlib() {
  local d; d=$(srcdir zlib)
  # The gz* files read and write through unistd.h, which only zlib's own configure would enable.
  archive z "$d" -DHAVE_UNISTD_H -- "$d"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$d/zlib.h" "$d/zconf.h" "$out/include/"
}

build_png() {
  local d; d=$(srcdir libpng1.6)
  cp "$d/scripts/pnglibconf.h.prebuilt" "$d/pnglibconf.h"
  archive png16 "$d" -- "$d"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
  cp "$d/png.h" "$d/pngconf.h" "$d/pnglibconf.h" "$out/include/"
}

build_jpeg() {
  cmake_build jpeg "$(srcdir libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 -DCMAKE_INSTALL_LIBDIR="$out/lib" -DCMAKE_INSTALL_INCLUDEDIR="$out/include"
}

# FreeType links against the zlib built above: its own bundled copy would clash with libz at the
# game's link.
build_freetype() {
  cmake_build freetype "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$out/lib/libz.a" -DZLIB_INCLUDE_DIR="$out/include" -DCMAKE_INSTALL_LIBDIR=lib
}

build_sdl() {
  cmake_build sdl "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DCMAKE_INSTALL_LIBDIR=lib
}

build_sdl_image() {
  local d; d=$(srcdir libsdl2-image)
  local files=()
  for f in "$d"/IMG*.c; do
    case "$f" in *WIC*) ;; *) files+=("$f") ;; esac
  done
  archive SDL2_image "$d" -I"$out/include/SDL2" -DLOAD_PNG -DLOAD_JPG -- "${files[@]}"
  cp "$d/SDL_image.h" "$out/include/SDL2/"
}

build_sdl_ttf() {
  local d; d=$(srcdir libsdl2-ttf)
  archive SDL2_ttf "$d" -I"$out/include/SDL2" -I"$out/include/freetype2" -DTTF_USE_HARFBUZZ=0 -- "$d/SDL_ttf.c"
  cp "$d/SDL_ttf.h" "$out/include/SDL2/"
}

build_sqlite() {
  local d; d=$(srcdir sqlite3)
  local amalgamation="$d/sqlite3.c"
  if [ ! -f "$amalgamation" ]; then
    # The source package holds the full tree; its own build makes the one-file form.
    mkdir -p "$work/build/sqlite-gen"
    (cd "$work/build/sqlite-gen" && "$d/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
    amalgamation="$work/build/sqlite-gen/sqlite3.c"
    cp "$work/build/sqlite-gen/sqlite3.h" "$out/include/"
  else
    cp "$d/sqlite3.h" "$out/include/"
  fi
  archive sqlite3 "$(dirname "$amalgamation")" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -- "$amalgamation"
}

build_pcre2() {
  cmake_build pcre2 "$(srcdir pcre2)" -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_TESTS=OFF \
    -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_SUPPORT_JIT=OFF -DCMAKE_INSTALL_LIBDIR=lib
}

build_utf8proc() {
  local d; d=$(srcdir utf8proc)
  archive utf8proc "$d" -DUTF8PROC_STATIC -- "$d/utf8proc.c"
  cp "$d/utf8proc.h" "$out/include/"
}

build_pugixml() {
  local d; d=$(srcdir pugixml)
  archive pugixml "$d/src" -- "$d/src/pugixml.cpp"
  cp "$d/src/pugixml.hpp" "$d/src/pugiconfig.hpp" "$out/include/"
}

# The library each step leaves.
declare -A made=([zlib]=libz.a [png]=libpng16.a [jpeg]=libjpeg.a [freetype]=libfreetype.a
  [sdl]=libSDL2.a [sdl_image]=libSDL2_image.a [sdl_ttf]=libSDL2_ttf.a [sqlite]=libsqlite3.a
  [pcre2]=libpcre2-8.a [utf8proc]=libutf8proc.a [pugixml]=libpugixml.a)

# Runs one builder in a shell of its own with errexit on. Called inside `if` (or an && list),
# bash ignores errexit in every function below it, so a failed compile would go on to archive
# what is left and count as done.
run_builder() { # run_builder NAME
  bash -c "set -euo pipefail; $(declare -p out work jobs cflags version sources); $(declare -f); build_$1"
}

# Runs one step with its log; on failure shows the log's end.
step() {
  local name=$1
  if [ -f "$work/logs/$name.ok" ] && { [ -z "${made[$name]:-}" ] || [ -f "$out/lib/${made[$name]}" ]; }; then
    return 0
  fi
  if ! run_builder "$name" >"$work/logs/$name.log" 2>&1; then
    echo "web-libs: $name failed, log $work/logs/$name.log" >&2
    tail -30 "$work/logs/$name.log" >&2
    return 1
  fi
  touch "$work/logs/$name.ok"
  echo "web-libs: $name done"
}

# Independent libraries build side by side; the SDL add-ons wait for what they link against.
pids=()
{ step zlib && { step png & p=$!; step freetype && wait "$p"; }; } & pids+=($!)
step jpeg & pids+=($!)
step sdl & pids+=($!)
step sqlite & pids+=($!)
step pcre2 & pids+=($!)
step utf8proc & pids+=($!)
step pugixml & pids+=($!)
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ "$failed" = 0 ] || exit 1
step sdl_image & a=$!
step sdl_ttf & b=$!
wait "$a" || failed=1
wait "$b" || failed=1
[ "$failed" = 0 ] || exit 1

# Every step must have left its library; a step marked done by an interrupted run may not have.
for lib in libz.a libpng16.a libjpeg.a libfreetype.a libSDL2.a libSDL2_image.a libSDL2_ttf.a \
  libsqlite3.a libpcre2-8.a libutf8proc.a libpugixml.a; do
  [ -f "$out/lib/$lib" ] || { echo "web-libs: $lib is missing; run again to rebuild it" >&2; exit 1; }
done
touch "$out/.complete"
rm -rf "$prefix"
mv "$out" "$prefix"
rm -rf "$work"
echo "$prefix"
