#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# the whole test suite. Needs no display: the window tests use Qt's offscreen
# platform.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

install_missing "${DOSIVANE_BUILD_PACKAGES[@]}" "${DOSIVANE_TEST_PACKAGES[@]}" "${DOSIVANE_WINDOWS_PACKAGES[@]}" \
  "${DOSIVANE_WEB_PACKAGES[@]}" "${DOSIVANE_WEB_TEST_PACKAGES[@]}" "${DOSIVANE_DEBIAN_CHECK_PACKAGES[@]}" \
  "${DOSIVANE_RELEASE_TEST_PACKAGES[@]}"
install_arm64_packages "${DOSIVANE_ARM64_PACKAGES[@]}"
ensure_french_locale

# Qt for Windows is built from source the first time (then cached): it builds
# in the background while the host's, arm64's and the web page's stages run,
# and the Windows stage, last, waits for it.
rm -rf build/logs
start_qt_builds windows
trap stop_qt_builds EXIT

cmake --preset ci
cmake --build --preset ci
ctest --preset ci
bash tests/speech/desktop.sh build/ci/app/dosivane

# Each libFuzzer target of the core runs a bounded number of executions from
# its committed seeds; any property violation or sanitizer report fails.
fuzz_briefly() {
  tools/fuzz.sh --runs 50000
}

# The whole suite, window tests included, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; the test preset makes every report fatal. Then
# the program itself in a real X session, where Qt loads system libraries
# whose own lifelong allocations tools/lsan-suppressions.txt names.
sanitizers() {
  cmake --preset asan
  cmake --build --preset asan -j2
  ctest --preset asan -j2
  ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt" \
    bash tools/test-window-manager.sh build/asan/app/dosivane
}

# The desktop entry and the AppStream metadata pass their validators, the
# install tree holds them in their standard places with the program and its
# icon, and CPack builds a .deb whose declared dependencies apt can satisfy.
desktop_packaging() {
  local build=${1:-build/ci} stage=build/package
  desktop-file-validate packaging/fr.dosivane.Dosivane.desktop
  appstreamcli validate --no-net packaging/fr.dosivane.Dosivane.metainfo.xml
  rm -rf "$stage"
  cmake --install "$build" --prefix "$stage/root"
  local file
  for file in bin/dosivane share/applications/fr.dosivane.Dosivane.desktop \
              share/metainfo/fr.dosivane.Dosivane.metainfo.xml \
              share/icons/hicolor/scalable/apps/fr.dosivane.Dosivane.svg; do
    [ -f "$stage/root/$file" ] || { echo "not installed: $file" >&2; return 1; }
  done
  appstreamcli validate-tree --no-net "$stage/root"
  cpack --config "$build/CPackConfig.cmake" -B "$stage"
  local deb
  deb=$(echo "$stage"/dosivane_*.deb)
  dpkg-deb --field "$deb" Package Version Depends
  dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' ||
    { echo "the package does not declare the Qt libraries" >&2; return 1; }
  apt-get install --simulate --no-install-recommends "$PWD/$deb" >/dev/null
}

fuzz_briefly
sanitizers
bash tools/test-window-manager.sh
bash tools/test-arm64.sh
desktop_packaging
bash tools/check-debian-packages.sh build/package/dosivane_*_amd64.deb build/arm64/package/dosivane_*_arm64.deb
bash tools/test-web.sh
bash tools/test-apt-repository.sh build/package/dosivane_*_amd64.deb build/arm64/package/dosivane_*_arm64.deb
wait_for_qt_build windows
bash tools/test-windows.sh
# The release command with throw-away keys, twice in two folders: every
# package signed, verified and compared byte for byte.
bash tools/test-release.sh
