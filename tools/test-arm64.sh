#!/usr/bin/env bash
# The arm64 stage of the test command: installs the arm64 packages beside the
# host's (tools/setup.sh, install_arm64_packages), cross-builds the whole
# program, its tests and the fuzz replays with the `arm64` preset, and runs
# them under qemu's user emulation: the core's suite in C and French locales,
# the differential tests against MPFR, the window tests on the offscreen
# platform, the start-up failure without a display, the fuzz targets'
# property checks on their seeds. Then builds the arm64 .deb and checks its
# architecture, its dependencies on the arm64 libraries, its program, and
# that apt would install it here.
#   tools/test-arm64.sh
# The build takes as many jobs as CMAKE_BUILD_PARALLEL_LEVEL says, when set.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

install_arm64_packages "${DOSIVANE_ARM64_PACKAGES[@]}"
ensure_french_locale

build=build/arm64
emulator=(qemu-aarch64 -L /)
cmake --preset arm64
cmake --build --preset arm64
ctest --preset arm64

for target in text_to_integer text_to_real real_to_text molar_mass solution calculator; do
  inputs=("fuzz/corpus/$target")
  [ -d "build/fuzz/corpus/$target" ] && inputs+=("build/fuzz/corpus/$target")
  echo "== $target property checks under qemu"
  "${emulator[@]}" "$build/fuzz/${target}_fuzzer" "${inputs[@]}"
done

# The package: of arm64, depending on the arm64 Qt and C++ libraries that
# dpkg-shlibdeps found for the program, with the program that CPack stripped
# still starting; apt, with arm64 enabled, resolves its dependencies.
stage=$build/package
rm -rf "$stage"
cpack --config "$build/CPackConfig.cmake" -B "$stage"
deb=$(echo "$stage"/dosivane_*_arm64.deb)
[ -f "$deb" ] || { echo "no arm64 package in $stage" >&2; exit 1; }
dpkg-deb --field "$deb" Package Version Architecture Depends
passed=0 failed=0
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
echo "arm64 package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
