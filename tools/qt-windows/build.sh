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
# Nothing of the builder's machine goes into the libraries: Qt is configured
# for a fixed prefix (the one QtCore records as qt_prfxpath, which a static
# program never reads) and staged, then moved into the cache, and the
# compiler writes the source and build folders under fixed names in place of
# their real ones. So two builders, whatever their home folder, make the same
# Qt, and a program linked with it holds no path of theirs.
#
# Prints the Qt prefix as its last line. Usage: tools/qt-windows/build.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh
source tools/qt-windows/lib.sh

fail() { echo "build-qt-windows: $*" >&2; exit 1; }

install_missing "${DOSIVANE_WINDOWS_QT_PACKAGES[@]}" ||
  fail "the packages needed to build Qt for Windows could not be installed"

version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
upstream=${version%%+*}

mapfile -t options < <(qt_windows_options)

# The prefix Qt is configured for, and the names its source and build folders
# take in what the compiler writes.
fixed_prefix=/qt-$upstream-windows
fixed_source=/qt6-base-$upstream/src
fixed_build=/qt6-base-$upstream/build

key=$( { echo "$version"; printf '%s\n' "${options[@]}"; cat cmake/mingw-w64.cmake
         echo "$fixed_prefix $fixed_source $fixed_build"; } |
  sha256sum | cut -c1-12)
cache=$(dosivane_cache_dir)
prefix=$cache/qt-$upstream-windows-$key

if [ -f "$prefix/.complete" ]; then
  echo "Qt $upstream for Windows: cached in $prefix" >&2
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# One build folder a key, of a fixed name, which one builder at a time holds:
# a build that was killed outright leaves it behind, and the next one starts
# it afresh.
work=$cache/.qt-build-windows-$key
exec 9>"$work.lock"
flock -n 9 || { echo "Qt $upstream for Windows: waiting for another build of it" >&2; flock 9; }
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

echo "Qt $upstream for Windows: fetching the source of qt6-base $version" >&2
fetch_qt_source "$work" "$version" || fail "no source to build"

echo "Qt $upstream for Windows: configuring" >&2
cp cmake/mingw-w64.cmake "$work/toolchain.cmake"
path_maps="-ffile-prefix-map=$work/src=$fixed_source -ffile-prefix-map=$work/build=$fixed_build"
cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DCMAKE_INSTALL_PREFIX="$fixed_prefix" \
  -DCMAKE_C_FLAGS="$path_maps" -DCMAKE_CXX_FLAGS="$path_maps" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
  "${options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; fail "configuring Qt failed (see above)"; }

echo "Qt $upstream for Windows: building (about 900 steps, every 100th shown)" >&2
build_qt "$work" || fail "the build failed"
stage_qt "$work" "$fixed_prefix" || fail "the build could not be installed"
publish_qt "$work" "$fixed_prefix" "$prefix"
echo "Qt $upstream for Windows: installed in $prefix" >&2
echo "$prefix"
