#!/usr/bin/env bash
# The workshop under planted faults: each must fail within its deadline, say
# what it waited for, and leave no process behind.
#   tests/workshop/planted-faults.sh
# - An Xvfb that never reports its display: the X session's start gives up,
#   names what it waited for, and stops that Xvfb.
# - A stage that hangs, with a helper that left its process group: the test
#   command stops it at its deadline, says so, stops the helper, and still
#   runs the next stages; one that takes a failed stage's outputs is skipped.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh
source tests/workshop/planting.sh

# A stand-in Xvfb that starts and never answers.
plant_never_ready Xvfb "stand-in Xvfb: never ready" 1001
xvfb_output=$work/xvfb.out
run_planted "$xvfb_output" bash tests/desktop/x-session.sh start "$work/session"
check "an Xvfb that never starts fails the X session's start" [ "$planted_status" -ne 0 ]
check "within its deadline ($planted_seconds s)" [ "$planted_seconds" -le 20 ]
check "saying what it waited for" grep -q "gave up after .* waiting for" "$xvfb_output"
check "and showing that Xvfb's log" grep -q "stand-in Xvfb: never ready" "$xvfb_output"
check "leaving no Xvfb behind" no_process "sleep 1001"

runner_output=$work/runner.out
started=$SECONDS
DOSIVANE_STAGE_DIR=$PWD/tests/workshop/hanging-stage bash tools/test.sh hangs fails after >"$runner_output" 2>&1 &&
  runner_status=0 || runner_status=$?
runner_time=$((SECONDS - started))
cat "$runner_output"
check "a hanging stage fails the test command" [ "$runner_status" -ne 0 ]
check "within its deadline ($runner_time s)" [ "$runner_time" -le 30 ]
check "saying which stage passed its deadline and what it was doing" \
  sh -c "grep -q 'stage hangs: stopped at its deadline' '$runner_output' &&
         grep -q 'waiting for a server that never answers' '$runner_output'"
check "naming and stopping the helper that left its group" grep -q "stage hangs left a process running, now stopped: .*sleep 1000" "$runner_output"
check "leaving no process of the stage behind" no_process "sleep 1000"
check "the stages after it still run" grep -qE '^fails +FAILED' "$runner_output"
check "and those that take a failed stage's outputs are skipped" grep -qE '^after +skipped \(needs fails\)' "$runner_output"
check "the table ends with the count of stages" grep -qx 'stages: 0 passed, 3 failed' "$runner_output"
check_summary "planted faults"
