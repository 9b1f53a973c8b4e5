#!/usr/bin/env bash
# The Windows tests: takes Qt for Windows (built in the background by the
# test command, or here), builds the program and its two packages
# (tools/packaging/build-windows.sh), cross-builds the tests with the `windows` preset, and runs them under
# wine: the core's suite in English and French regional settings, the window
# tests on the offscreen platform, the Windows-only window tests on the
# windows platform on an Xvfb display, the fuzz targets' seeds (all of
# CTest's suites); then tests both packages under wine.
#   tests/windows/run.sh
# Everything runs in a wine prefix of its own under build/, with one wine
# server and one display that are stopped at the end, whatever happens.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh
source tools/qt-windows/lib.sh

DOSIVANE_WINDOWS_QT=$(wait_for_qt_windows | tail -n 1)
export DOSIVANE_WINDOWS_QT
bash tools/packaging/build-windows.sh
cmake --build --preset windows

rm -rf build/windows/wine-prefix
trap stop_wine_session EXIT
start_wine_session "$PWD/build/windows/wine-prefix"

ctest --preset windows

stop_wine_session
trap - EXIT

tests/windows/packages.sh build/windows/packages "préparation d'une solution de concentration donnée"
