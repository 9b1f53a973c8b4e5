#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows as static libraries, cross-compiled with
# Debian's mingw-w64 from Debian's own qt6-base source package, at the version
# of the host's Qt tools (moc, rcc, uic), which the cross build runs.
#
# The result goes into a cache outside the checkout, one folder per key (the
# Qt version, the configure options and the toolchain file), so later runs
# reuse it. The build happens aside and is moved into place only when it has
# installed completely: a folder in the cache is always a whole Qt.
#
# Prints the Qt prefix as its last line. Usage: tools/build-qt-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

fail() { echo "build-qt-windows: $*" >&2; exit 1; }

install_missing "${DOSIVANE_WINDOWS_QT_PACKAGES[@]}" ||
  fail "the packages needed to build Qt for Windows could not be installed"

version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
upstream=${version%%+*}

# Core, Gui, Widgets and Test with the windows and offscreen platforms and
# the Windows styles, without the features the program does not use
# (tools/qt-features-off.txt). Debian's source leaves out the Wacom tablet
# code, so tablet events are off; the windows platform plugin of this version
# needs OpenGL, which stays on as dynamic OpenGL (loaded at run time if ever
# used, nothing linked). Direct 2D stays on too, since the DirectWrite font
# database that the windows platform takes is compiled only with it; its own
# platform plugin (Direct 2D 1.1) is left out. FreeType stays, for the
# offscreen platform that the tests run on draws text with it.
mapfile -t lean < <(qt_features_off_options)
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DINPUT_opengl=dynamic
  -DFEATURE_direct2d1_1=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
  "${lean[@]}"
)

key=$( { echo "$version"; printf '%s\n' "${options[@]}"; cat cmake/mingw-w64.cmake; } |
  sha256sum | cut -c1-12)
cache=${DOSIVANE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/dosivane}
prefix=$cache/qt-$upstream-windows-$key

if [ -f "$prefix/.complete" ]; then
  echo "Qt $upstream for Windows: cached in $prefix" >&2
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# A build that was killed outright leaves its folder behind; none lasts a day.
find "$cache" -maxdepth 1 -name '.qt-build.*' -mmin +1440 -exec rm -rf {} +
work=$(mktemp -d "$cache/.qt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT

# apt-get source needs a deb-src entry; add one for the mirror the system
# already uses when there is none.
if ! apt-get source --print-uris qt6-base="$version" >/dev/null 2>&1; then
  mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
           grep -oE '(URIs:|^deb) *[a-z]+://[^ ]*/debian/?( |$)' | grep -oE '[a-z]+://[^ ]+' | head -n 1 || true)
  [ -n "$mirror" ] || fail "no Debian mirror found in the apt sources to fetch qt6-base's source from"
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "Adding a source entry for $mirror $suite" >&2
  printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$mirror" "$suite" "$suite" | as_root tee /etc/apt/sources.list.d/dosivane-deb-src.sources >/dev/null
  as_root apt-get update -q >/dev/null || fail "apt-get update failed after adding the source entry"
fi

echo "Qt $upstream for Windows: fetching the source of qt6-base $version" >&2
# apt checks every file against the signed archive index; dpkg-source checks
# the checksums of the .dsc again while unpacking and applies Debian's patches.
(cd "$work" && apt-get source --download-only -q qt6-base="$version" >/dev/null 2>&1) ||
  fail "the source of qt6-base $version could not be downloaded"
(cd "$work" && dpkg-source -x -q qt6-base_*.dsc src 2>&1 >/dev/null | { grep -v '^gpgv:' || true; } >&2) ||
  fail "the source of qt6-base $version failed its checks"

echo "Qt $upstream for Windows: configuring" >&2
cp cmake/mingw-w64.cmake "$work/toolchain.cmake"
cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
  "${options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; fail "configuring Qt failed (see above)"; }

echo "Qt $upstream for Windows: building (about 900 steps, every 100th shown)" >&2
# Ninja prints one status line a step; show every 100th and everything else.
# It goes on past a failing step, so that one run shows every failure.
if ! cmake --build "$work/build" -j "$(nproc)" -- -k 0 2>&1 |
     awk '/^\[[0-9]+\/[0-9]+\]/ { gsub(/[][]/, "", $1); split($1, step, "/")
            if (step[1] % 100 == 0 || step[1] == step[2]) print "  step " step[1] " of " step[2] > "/dev/stderr"
            next }
          { print > "/dev/stderr" }'; then
  fail "building Qt failed (see above)"
fi

DESTDIR="$work/stage" cmake --install "$work/build" >/dev/null ||
  fail "installing Qt into the staging folder failed"
# The licence texts and third-party notices that a program linking this Qt
# statically must carry; the source is thrown away below.
mkdir -p "$work/stage$prefix/licenses"
cp -r "$work/src/LICENSES" "$work/stage$prefix/licenses/"
(cd "$work/src" && find src -name qt_attribution.json -printf '%h\n' | while read -r dir; do
   mkdir -p "$work/stage$prefix/licenses/$dir"
   find "$dir" -maxdepth 1 -type f \( -name qt_attribution.json -o -iname '*licen[cs]e*' -o -iname 'copying*' \
        -o -iname 'notice*' -o -iname 'readme*' \) -exec cp {} "$work/stage$prefix/licenses/$dir/" \;
 done)
touch "$work/stage$prefix/.complete"
mv "$work/stage$prefix" "$prefix"
echo "Qt $upstream for Windows: installed in $prefix" >&2
echo "$prefix"
