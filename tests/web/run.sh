#!/usr/bin/env bash
# Tests the web site (build/wasm/site, which tools/web/site.sh makes: the
# web stage's build) in three engines:
# Debian's chromium, headless, then Debian's firefox-esr on an Xvfb display of
# its own: every tests/web/*.test.mjs, with puppeteer-core; then WebKit, the
# engine of every iPhone and iPad browser, as WebKitGTK's MiniBrowser on the
# same display: every tests/web/webkit/*.test.mjs, with selenium-webdriver
# and Debian's WebKitWebDriver. All run by node's test runner, the npm
# packages at the versions of tests/web/package-lock.json. The tests serve
# the site themselves and stop their servers, drivers and browsers; their
# screenshots go to build/wasm/test-artifacts/BROWSER. First, the site served
# by the installation guide's example nginx configuration.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

[ -f build/wasm/site/index.html ] || { echo "no site in build/wasm/site: bash tools/test.sh web makes it" >&2; exit 1; }
bash tests/web/server.sh

# Debian's npm where no npm is installed (another node's npm serves as well);
# puppeteer-core only: its install scripts would download a browser.
command -v npm >/dev/null || install_missing npm
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)

artifacts=$PWD/build/wasm/test-artifacts
rm -rf "$artifacts"
# Each test file, and each test, has a deadline, after which node's test
# runner fails it and ends its process: 30 minutes, times the tests' wait
# scale (DOSIVANE_WAIT_SCALE, 1 by default), so that nothing can hang.
deadline_ms=$(awk -v scale="${DOSIVANE_WAIT_SCALE:-1}" 'BEGIN { if (scale <= 0) scale = 1; printf "%d", 1800000 * scale }')
# Every engine runs, whatever an earlier one gave; the script fails at the
# end, naming the engines that failed.
failed_engines=()
run_tests() { # browser, test files
  local browser=$1
  shift
  mkdir -p "$artifacts/$browser"
  echo "The web site in $browser:"
  DOSIVANE_BROWSER=$browser DOSIVANE_SITE=$PWD/build/wasm/site DOSIVANE_ARTIFACTS=$artifacts/$browser \
    node --test --test-reporter=spec --test-timeout="$deadline_ms" "$@" || failed_engines+=("$browser")
}
run_tests chromium tests/web/*.test.mjs
start_display
trap stop_display EXIT
run_tests firefox tests/web/*.test.mjs
# WebKitGTK takes its language from LANG: the French one needs its locale.
run_tests webkit tests/web/webkit/*.test.mjs
[ ${#failed_engines[@]} -eq 0 ] || { echo "the web tests failed in: ${failed_engines[*]}" >&2; exit 1; }
