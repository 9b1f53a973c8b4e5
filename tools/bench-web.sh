#!/usr/bin/env bash
# The web site's size and start-up: the site's total size, raw and gzip -9,
# and the time from the page request to the first painted frame in headless
# chromium, beside a bare Qt for WebAssembly program with as many widgets
# (bench/startup/bare_widgets.cpp), built and served the same way:
#   tools/bench-web.sh [LOADS]      (default 15 loads of each, at least 10)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

loads=${1:-15}
[ "$loads" -ge 10 ] || { echo "at least 10 loads" >&2; exit 2; }
install_missing "${DOSIVANE_WEB_TEST_PACKAGES[@]}"
command -v npm >/dev/null || install_missing npm
bash tools/web-site.sh
DOSIVANE_WASM_QT=$(tools/build-qt-wasm.sh | tail -n 1)
export DOSIVANE_WASM_QT
configure_with_qt wasm "$DOSIVANE_WASM_QT" -DDOSIVANE_BUILD_BENCH=ON >/dev/null
cmake --build --preset wasm --target bare_widgets
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)

site=build/wasm/site
echo "The site: $(find "$site" -type f | wc -l) files"
find "$site" -type f -printf '%s %p\n' | sort -rn | head -n 4 | awk '{printf "  %-45s %10d bytes\n", $2, $1}'
raw=$(find "$site" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
gzipped=$(find "$site" -type f -exec sh -c 'gzip -9 -c "$1" | wc -c' sh {} \; | awk '{s += $1} END {print s}')
echo "  total $raw bytes raw, $gzipped bytes with every file gzip -9" \
     "(zip: $(stat -c %s build/wasm/Dosivane-*-web.zip) bytes)"

# The bare program beside the site, on the same page and loader.
bench=build/wasm/bench-site
rm -rf "$bench"
cp -r "$site" "$bench"
cp build/wasm/bench/startup/bare_widgets.js build/wasm/bench/startup/bare_widgets.wasm "$bench/"
sed 's/loadEmscriptenModule("dosivane")/loadEmscriptenModule("bare_widgets")/' "$site/index.html" >"$bench/bare.html"
grep -q bare_widgets "$bench/bare.html" || { echo "the page does not load the bare program" >&2; exit 1; }

python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$bench" >build/wasm/bench-server.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q 'port' build/wasm/bench-server.log && break; sleep 0.1; done
port=$(grep -o 'port [0-9]*' build/wasm/bench-server.log | cut -d' ' -f2)
node bench/web/first-paint.mjs "$loads" "bare=http://127.0.0.1:$port/bare.html" "Dosivane=http://127.0.0.1:$port/index.html"
