#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/workshop.sh

install_missing "${DOSIVANE_BUILD_PACKAGES[@]}"
cmake --preset release
cmake --build --preset release --target dosivane
exec build/release/app/dosivane
