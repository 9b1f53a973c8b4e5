#!/usr/bin/env bash
# The web site's size and start-up, beside another site when one is given:
#   bench/web.sh [LOADS [OTHER_SITE]]   (default 15 loads of each, at least 10)
# builds the site (tools/web/site.sh) and gives
#   - its size: every file gzip -9, with and without the source archive, the
#     latter beside its budget of 300 kB;
#   - in headless chromium, each load in a fresh browser context (nothing
#     from the cache), the pages taking turns: the first contentful paint,
#     the time until the core is ready, and the time from a click on
#     " valider les données" to the updated log (bench/web/first-paint.mjs);
#   - the same on an emulated phone beside the floor, the page without its
#     scripts and so without the core: first paint and core ready, and their
#     ratios to the floor's first paint (bench/web/phone-start-up.mjs);
#   - Lighthouse's scores, failing audits and paint metrics, as a phone and
#     as a desktop (bench/web/lighthouse.mjs; Lighthouse from npm, at the
#     version of bench/web/package-lock.json, a benchmark tool only).
# OTHER_SITE, a site folder made by an earlier version (the Qt page that drew
# the desktop program into a canvas, say), is measured alike: its first frame.
# Lighthouse's reports go to build/wasm/bench-reports.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/workshop.sh

loads=${1:-15}
other=${2:-}
[ "$loads" -ge 10 ] || { echo "at least 10 loads" >&2; exit 2; }
[ -z "$other" ] || [ -f "$other/index.html" ] || { echo "$other: no index.html there" >&2; exit 2; }
install_missing "${DOSIVANE_WEB_TEST_PACKAGES[@]}"
command -v npm >/dev/null || install_missing npm
bash tools/web/site.sh
# puppeteer-core and Lighthouse without their install scripts, which would
# download a browser.
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
(cd bench/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)

# Sizes in bytes: raw, and each file gzip -9.
raw_bytes() { # folder, then find's extra tests
  local folder=$1; shift
  find "$folder" -type f "$@" -printf '%s\n' | awk '{ s += $1 } END { print s }'
}
gzip_bytes() { # folder, then find's extra tests
  local folder=$1; shift
  find "$folder" -type f "$@" -exec sh -c 'gzip -9 -c "$1" | wc -c' sh {} \; | awk '{ s += $1 } END { print s }'
}
sizes() { # folder, then find's extra tests
  echo "$(raw_bytes "$@") bytes raw, $(gzip_bytes "$@") bytes with every file gzip -9"
}
report_sizes() { # name, folder
  echo "$1: $(find "$2" -type f | wc -l) files"
  find "$2" -type f -printf '%s %P\n' | sort -rn | head -n 5 | awk '{ printf "  %-40s %10d bytes\n", $2, $1 }'
  echo "  whole site: $(sizes "$2")"
  echo "  without the source archive: $(sizes "$2" ! -name '*-source.tar.*')"
}
site=build/wasm/site
report_sizes "the page" "$site"
budget=300000
served=$(gzip_bytes "$site" ! -name '*-source.tar.*')
echo "  budget: at most $budget bytes gzip without the source archive:" \
     "$([ "$served" -le "$budget" ] && echo "within it, $((budget - served)) bytes to spare" || echo "OVER it by $((served - budget)) bytes")"
[ -z "$other" ] || report_sizes "the other site" "$other"

# Both sites on one local server, the other one in a folder of its own.
bench=build/wasm/bench-site
rm -rf "$bench"
cp -r "$site" "$bench"
[ -z "$other" ] || cp -r "$other" "$bench/other"
# The floor: the page without its scripts, inline or not, nor what preloads
# them, so without the core; the same style, windows and pictures.
perl -0pe 's{<script\b[^>]*>.*?</script>\s*}{}gs; s{<link\b[^>]*\brel="?(?:module)?preload"?[^>]*>\s*}{}g' \
  "$site/index.html" >"$bench/floor.html"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$bench" >build/wasm/bench-server.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
within 10 grep -q 'port' build/wasm/bench-server.log
port=$(grep -o 'port [0-9]*' build/wasm/bench-server.log | cut -d' ' -f2)
pages=("page=http://127.0.0.1:$port/index.html")
[ -z "$other" ] || pages+=("other=http://127.0.0.1:$port/other/index.html")
node bench/web/first-paint.mjs "$loads" "${pages[@]}"
node bench/web/phone-start-up.mjs "$loads" "http://127.0.0.1:$port/index.html" "http://127.0.0.1:$port/floor.html"
reports=build/wasm/bench-reports
rm -rf "$reports"
mkdir -p "$reports"
node bench/web/lighthouse.mjs "http://127.0.0.1:$port/index.html" "$reports"
