#!/usr/bin/env bash
# Serves the web site with the example nginx configuration of the installation
# guide (docs/guide-installation.md), as written there but for the two lines
# the guide says to adapt, the address and the folder, and checks what it
# promises: the page, the WebAssembly type, compression, revalidation.
#   tests/web/server.sh [SITE]   (default build/wasm/site, made by tools/web/site.sh)
#
# nginx runs from Debian's own package, unpacked into the cache rather than
# installed, so that no system service is started or left behind; it runs on
# a free port of 127.0.0.1 and is stopped by its process id. Then the guide's
# way of trying the page on a computer, python3 -m http.server 8000, as written.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

site=$(cd "${1:-build/wasm/site}" && pwd)
[ -f "$site/index.html" ] || { echo "test-web-server: $site has no index.html" >&2; exit 2; }

# nginx and its configuration files, at the version apt offers.
version=$(apt-cache policy nginx | awk '/Candidate:/ { print $2 }')
nginx_root=$(dosivane_cache_dir)/nginx-$version
if [ ! -x "$nginx_root/usr/sbin/nginx" ]; then
  download=$(mktemp -d)
  (cd "$download" && apt-get download -q -o APT::Sandbox::User=root nginx="$version" nginx-common="$version" >/dev/null)
  rm -rf "$nginx_root.part"
  for deb in "$download"/*.deb; do dpkg-deb -x "$deb" "$nginx_root.part"; done
  rm -rf "$download" "$nginx_root"
  mv "$nginx_root.part" "$nginx_root"
fi

work=$(mktemp -d)
log=$(new_log nginx)
nginx_pid=
stop() {
  [ -z "$nginx_pid" ] || kill "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# The guide's server block inside the http block of a whole configuration.
server=$(doc_block docs/guide-installation.md guide-nginx |
  sed -e "s|^\( *\)listen .*;|\1listen 127.0.0.1:$port;|" -e "s|^\( *\)root .*;|\1root $site;|")
mkdir -p "$work/temp"
cat >"$work/nginx.conf" <<EOF
daemon off;
worker_processes 1;
pid $work/nginx.pid;
error_log $log;
events {}
http {
    include $nginx_root/etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
    client_body_temp_path $work/temp/body;
    proxy_temp_path $work/temp/proxy;
    fastcgi_temp_path $work/temp/fastcgi;
    uwsgi_temp_path $work/temp/uwsgi;
    scgi_temp_path $work/temp/scgi;
$server
}
EOF
"$nginx_root/usr/sbin/nginx" -p "$work" -e "$log" -c "$work/nginx.conf" &
nginx_pid=$!
within --log "$log" 10 curl -sf -o /dev/null "http://127.0.0.1:$port/"

passed=0 failed=0
# The value of a response header (lower-case name) for a path, asking for gzip.
header() { # path, header
  curl -s -o /dev/null -D - -H 'Accept-Encoding: gzip' "http://127.0.0.1:$port/$1" |
    tr -d '\r' | awk -v name="$2" 'tolower($1) == name ":" { $1 = ""; sub(/^ /, ""); print }'
}
unpacked_equals() { # path: what is served, unpacked, is the file itself
  curl -s --compressed "http://127.0.0.1:$port/$1" | cmp -s - "$site/$1"
}
check "the page is served at the folder's address" \
  sh -c "curl -sf 'http://127.0.0.1:$port/' | cmp -s - '$site/index.html'"
check "dosivane.wasm is served as application/wasm" [ "$(header dosivane.wasm content-type)" = application/wasm ]
for file in index.html view.js dosivane.js dosivane.wasm dosivane.svg; do
  check "$file is compressed" [ "$(header "$file" content-encoding)" = gzip ]
  check "$file unpacks to its own bytes" unpacked_equals "$file"
done
for file in index.html service-worker.js dosivane.wasm; do
  check "browsers revalidate $file" [ "$(header "$file" cache-control)" = no-cache ]
done

# The guide's way of trying the page on a computer, as written there, in the
# site's folder: Python's own server on port 8000 serves the page and its
# guide. It runs in the background, stopped by its process id.
try_server_pid=
stop_try_server() { [ -z "$try_server_pid" ] || kill "$try_server_pid" 2>/dev/null || true; }
trap 'stop_try_server; stop' EXIT
try_log=$(new_log guide-http-server)
try_commands=$(doc_block docs/guide-installation.md guide-http-server)
(cd "$site" && exec bash -c "exec $try_commands") >"$try_log" 2>&1 &
try_server_pid=$!
serves_the_page() {
  curl -sf http://localhost:8000/ | cmp -s - "$site/index.html" &&
    curl -sf http://localhost:8000/guide-installation.html | cmp -s - "$site/guide-installation.html"
}
check "the guide's python3 -m http.server 8000 serves the page and the guide at http://localhost:8000/" \
  within --log "$try_log" 20 serves_the_page
stop_try_server
echo "web server test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
