#!/usr/bin/env bash
# Builds the web site (tools/web-site.sh) and tests it in Debian's chromium,
# headless: tests/web/site.test.mjs, run by node's test runner, with
# puppeteer-core at the version of tests/web/package-lock.json. The tests
# serve the site themselves and stop their servers and browsers; their
# screenshots go to build/wasm/test-artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

install_missing "${DOSIVANE_WEB_TEST_PACKAGES[@]}"
command -v npm >/dev/null || install_missing npm
bash tools/web-site.sh

# puppeteer-core only: its install scripts would download a browser.
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)

artifacts=build/wasm/test-artifacts
rm -rf "$artifacts"
mkdir -p "$artifacts"
DOSIVANE_SITE=$PWD/build/wasm/site DOSIVANE_ARTIFACTS=$PWD/$artifacts DOSIVANE_CHROMIUM=/usr/bin/chromium \
  node --test --test-reporter=spec tests/web/site.test.mjs
