#!/usr/bin/env bash
# Builds Qt 6 for WebAssembly (the browser) as static libraries, compiled with
# Debian's emscripten from Debian's own qt6-base source package, at the version
# of the host's Qt tools (moc, rcc, uic), which the cross build runs, with
# one change: tools/qt-wasm-without-bundled-fonts.patch.
#
# Qt finds emscripten through an emsdk folder (the EMSDK variable), which
# Debian's package does not have; the script lays one out in the cache: a
# `.emscripten` configuration, Debian's own with EMSCRIPTEN_ROOT where Qt looks
# for it, and links to Debian's em* tools and emscripten's CMake files.
#
# The result goes into a cache outside the checkout, one folder per key (the
# Qt version, the configure options and the versions of emscripten and of the
# compiler it runs), so later runs reuse it. The build happens aside and is
# moved into place only when it has installed completely: a folder in the
# cache is always a whole Qt.
#
# A program is built against it with the environment this script sets up:
#   export EMSDK=PREFIX/emsdk EM_CONFIG=PREFIX/emsdk/.emscripten
#   export EMSCRIPTEN=/usr/share/emscripten NODE_PATH=/usr/share/nodejs
#   PREFIX/bin/qt-cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
# (NODE_PATH only where node is not Debian's, which finds Debian's node
# modules by itself.)
#
# Prints the Qt prefix as its last line. Usage: tools/build-qt-wasm.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

fail() { echo "build-qt-wasm: $*" >&2; exit 1; }

install_missing "${DOSIVANE_WASM_QT_PACKAGES[@]}" ||
  fail "the packages needed to build Qt for WebAssembly could not be installed"

version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
upstream=${version%%+*}

# Debian's emscripten, whatever else the environment names: its own tools
# first on PATH, no configuration, cache or extra flags of another emscripten.
emroot=/usr/share/emscripten
unset EM_CONFIG EM_CACHE EMCC_CFLAGS EMCC_FORCE_STDLIBS EMMAKEN_CFLAGS
while read -r name; do unset "$name"; done < <(compgen -e | grep -E '^EM_' || true)
emversion=$(<"$emroot/emscripten-version.txt")
# The compiler and archiver emscripten runs (clang-N and llvm-N of its
# dependencies) change what it makes as much as emscripten does.
mapfile -t compilers < <(dpkg-query -W -f='${Depends}\n' emscripten | grep -oE '\b(clang|llvm)-[0-9]+\b' | sort -u)
toolchain=$(dpkg-query -W emscripten "${compilers[@]}")

# Emscripten's tools run part of their work in node with Debian's node
# modules (acorn); a node from elsewhere does not look in Debian's folder.
if ! node -e 'require("acorn")' >/dev/null 2>&1; then
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  node -e 'require("acorn")' >/dev/null 2>&1 || fail "node does not find Debian's acorn module"
fi
export EMSCRIPTEN=$emroot

cache=${DOSIVANE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/dosivane}
mkdir -p "$cache"
# A build that was killed outright leaves its folder behind; none lasts a day.
find "$cache" -maxdepth 1 \( -name '.qt-build.*' -o -name '.emsdk.*' \) -mmin +1440 -exec rm -rf {} +

# The emsdk folder, one per emscripten: Qt reads EMSCRIPTEN_ROOT from
# $EMSDK/.emscripten (the quoted part, taken as a path under $EMSDK), runs
# emcc --version there and takes cmake/Modules/Platform/Emscripten.cmake as
# its toolchain file; the Qt built here remembers that file's path for the
# programs built against it, so the folder stays in the cache. The rest of
# the configuration is Debian's, so emcc behaves the same with it or without.
emsdk=$cache/emsdk-$emversion-$( { echo "$toolchain"; cat "$emroot/.emscripten"; } | sha256sum | cut -c1-12)
if [ ! -x "$emsdk/upstream/emscripten/emcc" ] || [ ! -f "$emsdk/.emscripten" ]; then
  layout=$(mktemp -d "$cache/.emsdk.XXXXXX")
  mkdir -p "$layout/upstream/emscripten"
  { printf "# Debian's emscripten %s laid out as an emsdk folder for Qt.\n" "$emversion"
    printf "emsdk_path = '%s'\n" "$emsdk"
    printf "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'\n\n"
    grep -v '^EMSCRIPTEN_ROOT' "$emroot/.emscripten"
  } >"$layout/.emscripten"
  # Debian's em* commands are one wrapper that runs the Python script of the
  # name it was called by; a link keeps the name.
  dpkg -L emscripten | grep '^/usr/bin/em' | while read -r tool; do
    ln -s "$tool" "$layout/upstream/emscripten/${tool##*/}"
  done
  ln -s "$emroot/cmake" "$layout/upstream/emscripten/cmake"
  ln -s "$emroot/emscripten-version.txt" "$layout/upstream/emscripten/emscripten-version.txt"
  rm -rf "$emsdk"
  mv -T "$layout" "$emsdk" 2>/dev/null || rm -rf "$layout"
fi
export EMSDK=$emsdk EM_CONFIG=$emsdk/.emscripten
export PATH=$emsdk/upstream/emscripten:$PATH
emcc --version >/dev/null 2>&1 || fail "Debian's emcc does not run from $emsdk"

# Core, Gui and Widgets with the wasm platform, single-threaded (threads in
# the browser need cross-origin isolation from the server), without the
# features the program does not use (tools/qt-features-off.txt) and without
# Test. OpenGL stays on: the wasm platform draws windows through WebGL.
#
# The MIME database stays on here, although the program does not use it:
# the wasm platform plugin always compiles its drag-and-drop code
# (qwasmdrag.cpp), which includes QMimeDatabase.
mapfile -t lean < <(qt_features_off_options | grep -vxF -- -DFEATURE_mimetype=OFF)
options=(
  -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_thread=OFF
  -DFEATURE_testlib=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
  "${lean[@]}"
)

# The one change made to Qt's source (the patch says why).
patch_file=tools/qt-wasm-without-bundled-fonts.patch

key=$( { echo "$version"; printf '%s\n' "${options[@]}"; echo "$toolchain"; cat "$EM_CONFIG" "$patch_file"; } |
  sha256sum | cut -c1-12)
prefix=$cache/qt-$upstream-wasm-$key

if [ -f "$prefix/.complete" ]; then
  echo "Qt $upstream for WebAssembly: cached in $prefix" >&2
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache/.qt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "Qt $upstream for WebAssembly: fetching the source of qt6-base $version" >&2
fetch_qt_source "$work" "$version" || fail "no source to build"
patch -d "$work/src" -p1 --quiet --forward <"$patch_file" ||
  fail "$patch_file does not apply to qt6-base $version"

echo "Qt $upstream for WebAssembly: configuring with emscripten $emversion" >&2
cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$emsdk/upstream/emscripten/cmake/Modules/Platform/Emscripten.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
  "${options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; fail "configuring Qt failed (see above)"; }

echo "Qt $upstream for WebAssembly: building (about 800 steps, every 100th shown)" >&2
build_qt "$work" || fail "the build failed"
stage_qt "$work" "$prefix" || fail "the build could not be installed"
# The emsdk folder that programs built against this Qt set EMSDK to.
ln -s "$emsdk" "$work/stage$prefix/emsdk"
publish_qt "$work" "$prefix"
echo "Qt $upstream for WebAssembly: installed in $prefix" >&2
echo "$prefix"
