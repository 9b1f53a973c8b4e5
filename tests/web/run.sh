#!/usr/bin/env bash
# Tests the web site in three engines, as CTest runs them in the `wasm` build
# (tests/web/CMakeLists.txt): Debian's chromium, headless, and Debian's
# firefox-esr, with puppeteer-core, and WebKit, the engine of every iPhone
# and iPad browser, as WebKitGTK's MiniBrowser with selenium-webdriver and
# Debian's WebKitWebDriver: every tests/web/*.test.mjs in each, by node's
# test runner, the npm packages at the versions of tests/web/package-lock.json.
# Also the site served by the installation guide's example nginx
# configuration (server.sh). Every engine runs, whatever an earlier one gave.
# The tests serve the site themselves and stop their servers, drivers and
# browsers; their screenshots go to build/wasm/test-artifacts/ENGINE.
#   tests/web/run.sh [CTEST OPTIONS]   e.g. -L webkit, --rerun-failed
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

# Debian's npm where no npm is installed (another node's npm serves as well);
# puppeteer-core only: its install scripts would download a browser.
command -v npm >/dev/null || install_missing npm
cmake --preset wasm >/dev/null
rm -rf build/wasm/test-artifacts
ctest --preset wasm -L web "$@"
