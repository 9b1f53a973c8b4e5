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
