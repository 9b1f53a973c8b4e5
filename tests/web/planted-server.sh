#!/usr/bin/env bash
# The web tests under a planted fault: a web server that starts and never
# answers. serve() (processes.mjs) must give up within its deadline, say what
# it waited for, show the server's log, and leave no server behind.
#   tests/web/planted-server.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh
source tests/workshop/planting.sh

# A stand-in python3 that starts and never tells its port.
plant_never_ready python3 "stand-in web server: never ready" 1003
output=$work/serve.out
run_planted "$output" node --input-type=module \
  -e "await (await import('$PWD/tests/web/processes.mjs')).serve('$work')"
check "a web server that never answers fails the tests' start" [ "$planted_status" -ne 0 ]
check "within its deadline ($planted_seconds s)" [ "$planted_seconds" -le 30 ]
check "saying what it waited for" grep -q "for python's web server (process [0-9]*) to print \"port N\"" "$output"
check "and showing the server's log" grep -q "stand-in web server: never ready" "$output"
check "leaving no server behind" no_process "sleep 1003"
check_summary "planted web server fault"
