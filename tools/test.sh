#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# the whole test suite. Needs no display: the window tests use Qt's offscreen
# platform.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

install_missing "${DOSIVANE_BUILD_PACKAGES[@]}" "${DOSIVANE_TEST_PACKAGES[@]}"
ensure_french_locale

cmake --preset ci
cmake --build --preset ci
ctest --preset ci

# Each libFuzzer target of the core runs a bounded number of executions from
# its committed seeds; any property violation or sanitizer report fails.
fuzz_briefly() {
  tools/fuzz.sh --runs 50000
}

# The core and its Windows-only code cross-compiled with mingw-w64, then the
# property checks of the fuzz targets replayed under wine on the seeds and on
# whatever the fuzzing stage found, so Windows must compute the same texts.
windows_cross_build() (
  cmake --preset mingw
  cmake --build --preset mingw -j2
  # The calculator launcher's Windows branch needs no Qt: compile and link it.
  printf '#include "ui/calculator_launcher.h"\nint main() { dosivane::LaunchCalculator(); }\n' |
    x86_64-w64-mingw32-g++-posix -std=c++20 -I. -static -Werror \
      -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow \
      ui/calculator_launcher.cpp -x c++ - -o build/mingw/calculator_launcher.exe
  local wine=/usr/lib/wine/wine64 target inputs
  [ -x "$wine" ] || wine=$(command -v wine64)
  export WINEPREFIX="$PWD/build/wine-prefix" WINEDEBUG=-all
  for target in text_to_integer real_to_text molar_mass solution; do
    inputs=("fuzz/corpus/$target")
    [ -d "build/fuzz/corpus/$target" ] && inputs+=("build/fuzz/corpus/$target")
    echo "== $target under wine"
    "$wine" "build/mingw/fuzz/${target}_fuzzer.exe" "${inputs[@]}"
  done
)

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
windows_cross_build
desktop_packaging
