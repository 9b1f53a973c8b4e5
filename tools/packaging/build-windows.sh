#!/usr/bin/env bash
# Builds Dosivane for Windows and its two packages, on Debian:
#   build/windows/app/dosivane.exe
#   build/windows/packages/Dosivane-VERSION-x64.msi
#   build/windows/packages/Dosivane-VERSION-portable-x64.zip
# Installs what is missing, takes Qt for Windows from the cache (building it
# the first time, tools/qt-windows/build.sh) and cross-builds the program with
# the `windows` preset.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh
source tools/qt-windows/lib.sh

install_missing "${DOSIVANE_WINDOWS_PACKAGES[@]}"
DOSIVANE_WINDOWS_QT=$(tools/qt-windows/build.sh | tail -n 1)
export DOSIVANE_WINDOWS_QT
configure_with_qt windows "$DOSIVANE_WINDOWS_QT"
cmake --build --preset windows --target dosivane
tools/packaging/package-windows.sh build/windows/app/dosivane.exe "$DOSIVANE_WINDOWS_QT" build/windows/packages
