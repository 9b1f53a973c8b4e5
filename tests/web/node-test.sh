#!/usr/bin/env bash
# One web test file in one browser, as CTest runs it (tests/web/CMakeLists.txt):
#   tests/web/node-test.sh ENGINE SESSION FILE
# ENGINE is chromium, firefox or webkit; firefox and WebKit draw on the X
# display of the session that tests/desktop/x-session.sh started in the
# folder SESSION. The site is build/wasm/site; screenshots go to
# build/wasm/test-artifacts/ENGINE. Node's test runner fails the file, and
# each test, after 30 minutes times the wait scale (DOSIVANE_WAIT_SCALE, 1
# by default), so that nothing can hang.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

engine=$1 session=$2 file=$3
if [ "$engine" != chromium ]; then
  DISPLAY=$(sed -n 's/^DISPLAY=//p' "$session/session.env")
  export DISPLAY
fi
# The browsers need no session bus; without an address, libdbus would start
# one of its own (dbus-launch), which outlives the browser.
export DBUS_SESSION_BUS_ADDRESS=disabled:
artifacts=$PWD/build/wasm/test-artifacts/$engine
mkdir -p "$artifacts"
deadline_ms=$(($(scaled_seconds 1800) * 1000))
DOSIVANE_BROWSER=$engine DOSIVANE_SITE=$PWD/build/wasm/site DOSIVANE_ARTIFACTS=$artifacts \
  exec node --test --test-reporter=spec --test-timeout="$deadline_ms" "$file"
