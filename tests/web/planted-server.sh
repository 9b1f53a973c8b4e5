#!/usr/bin/env bash
# The web tests under a planted fault: a web server that starts and never
# answers. serve() (processes.mjs) must give up within its deadline, say what
# it waited for, show the server's log, and leave no server behind.
#   tests/web/planted-server.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DOSIVANE_WAIT_SCALE=0.1 DOSIVANE_LOGS=$work/logs

# A stand-in python3, first on PATH, that starts and never tells its port.
mkdir "$work/bin"
printf '#!/bin/sh\necho "stand-in web server: never ready" >&2\nexec sleep 1003\n' >"$work/bin/python3"
chmod +x "$work/bin/python3"
output=$work/serve.out
started=$SECONDS
PATH=$work/bin:$PATH node --input-type=module \
  -e "await (await import('$PWD/tests/web/processes.mjs')).serve('$work')" >"$output" 2>&1 &&
  status=0 || status=$?
elapsed=$((SECONDS - started))
cat "$output"
check "a web server that never answers fails the tests' start" [ "$status" -ne 0 ]
check "within its deadline ($elapsed s)" [ "$elapsed" -le 30 ]
check "saying what it waited for" grep -q "for python's web server (process [0-9]*) to print \"port N\"" "$output"
check "and showing the server's log" grep -q "stand-in web server: never ready" "$output"
check "leaving no server behind" sh -c '! pgrep -fx "sleep 1003" >/dev/null'
check_summary "planted web server fault"
