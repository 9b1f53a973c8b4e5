#!/usr/bin/env bash
# The arm64 tests, on the build and package of the `arm64` preset (the arm64
# stage makes them): under qemu's user emulation, the core's suite in C and
# French locales, the differential tests against MPFR, the window tests on
# the offscreen platform, the start-up failure without a display and the
# fuzz targets' seeds; then the arm64 .deb's architecture, its dependencies
# on the arm64 libraries, its program, and that apt would install it here.
#   tests/arm64/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

build=build/arm64
emulator=(qemu-aarch64 -L /)
ctest --preset arm64

# The package: of arm64, depending on the arm64 Qt and C++ libraries that
# dpkg-shlibdeps found for the program, with the program that CPack stripped
# still starting; apt, with arm64 enabled, resolves its dependencies.
stage=$build/package
deb=$(echo "$stage"/dosivane_*_arm64.deb)
[ -f "$deb" ] || { echo "no arm64 package in $stage" >&2; exit 1; }
dpkg-deb --field "$deb" Package Version Architecture Depends
check "the package is of arm64" [ "$(dpkg-deb --field "$deb" Architecture)" = arm64 ]
# The names the Depends field lists, one a line, without their versions.
depends=$(dpkg-deb --field "$deb" Depends | sed -e 's/([^)]*)//g' -e 's/[[:space:]]//g' -e 's/[,|]/\n/g')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-liberation2; do
  check "the package depends on $library" grep -qxF "$library" <<<"$depends"
done
rm -rf "$stage/root"
dpkg-deb -x "$deb" "$stage/root"
check "the packaged program is an AArch64 executable" \
  sh -c "aarch64-linux-gnu-readelf -h '$stage/root/usr/bin/dosivane' | grep -Eq 'Machine: +AArch64'"
check "the packaged program fails cleanly without a display, under qemu" \
  env QT_QPA_PLATFORM=xcb DISPLAY= WAYLAND_DISPLAY= \
  cmake "-DPROGRAM=$stage/root/usr/bin/dosivane" "-DEMULATOR=$(IFS=';'; echo "${emulator[*]}")" -P tests/ui/startup_failure.cmake
check "apt would install the package as dosivane:arm64" \
  sh -c "apt-get install --simulate --no-install-recommends '$PWD/$deb' | grep -q '^Inst dosivane:arm64 '"
check_summary "arm64 package"
