#!/usr/bin/env bash
# The Windows stage of the test command: builds the program and its two
# packages (tools/windows-packages.sh, which builds Qt for Windows the first
# time), cross-builds the tests with the `windows` preset, and runs them under
# wine: the core's suite in English and French regional settings, the window
# tests on the offscreen platform, the Windows-only window tests on the
# windows platform on an Xvfb display, the fuzz targets' property checks on
# their seeds; then tests both packages under wine.
#   tools/test-windows.sh
# Everything runs in a wine prefix of its own under build/, with one wine
# server and one display that are stopped at the end, whatever happens.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

bash tools/windows-packages.sh
DOSIVANE_WINDOWS_QT=$(tools/build-qt-windows.sh | tail -n 1)
export DOSIVANE_WINDOWS_QT
cmake --build --preset windows

wine=$DOSIVANE_WINE
rm -rf build/windows/wine-prefix
trap stop_wine_session EXIT
start_wine_session "$PWD/build/windows/wine-prefix"

ctest --preset windows

for target in text_to_integer real_to_text molar_mass solution calculator; do
  inputs=("fuzz/corpus/$target")
  [ -d "build/fuzz/corpus/$target" ] && inputs+=("build/fuzz/corpus/$target")
  echo "== $target property checks under wine"
  "$wine" "build/windows/fuzz/${target}_fuzzer.exe" "${inputs[@]}"
done
stop_wine_session
trap - EXIT

tools/test-windows-packages.sh build/windows/packages "préparation d'une solution de concentration donnée"
