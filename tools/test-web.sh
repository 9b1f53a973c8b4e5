#!/usr/bin/env bash
# Builds the web site (tools/web-site.sh) and tests it in two browsers:
# Debian's chromium, headless, then Debian's firefox-esr on an Xvfb display of
# its own: every tests/web/*.test.mjs, run by node's test runner, with
# puppeteer-core at the version of tests/web/package-lock.json. The tests
# serve the site themselves and stop their servers and browsers; their
# screenshots go to build/wasm/test-artifacts/BROWSER.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

install_missing "${DOSIVANE_WEB_TEST_PACKAGES[@]}"
command -v npm >/dev/null || install_missing npm
bash tools/web-site.sh

# puppeteer-core only: its install scripts would download a browser.
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)

artifacts=$PWD/build/wasm/test-artifacts
rm -rf "$artifacts"
run_tests() { # browser
  mkdir -p "$artifacts/$1"
  echo "The web site in $1:"
  DOSIVANE_BROWSER=$1 DOSIVANE_SITE=$PWD/build/wasm/site DOSIVANE_ARTIFACTS=$artifacts/$1 \
    node --test --test-reporter=spec tests/web/*.test.mjs
}
run_tests chromium
start_display
trap stop_display EXIT
run_tests firefox
