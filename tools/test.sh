#!/usr/bin/env bash
# The test command. Installs what is missing, builds with warnings as errors
# and runs the test stages of tests/stages/, each under its deadline:
#   tools/test.sh              every stage
#   tools/test.sh STAGE...     those stages alone (with the builds they take)
#   tools/test.sh --list       the stages, what each does and what it takes
# A stage that fails does not stop the others; those that take its outputs
# are skipped. Ends with a table of the stages, their results and times, and
# exits non-zero when one did not pass. Needs no display: the stages start
# their own. Each stage's output is also kept in build/logs/stage-NAME.log.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/workshop.sh
source tools/lib/stages.sh
source tools/qt-windows/lib.sh

# Inside a stage's own process (see run_stage below).
if [ "${1:-}" = --in-stage ]; then
  run_stage_here "$2"
  exit
fi

case "${1:-}" in
  --list) list_stages; exit 0 ;;
  -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
selected=("$@")
[ ${#selected[@]} -gt 0 ] || selected=("${DOSIVANE_STAGES[@]}")
for stage in "${selected[@]}"; do
  is_stage "$stage" || { echo "no stage named '$stage'; the stages are:" >&2; list_stages >&2; exit 2; }
done

install_stage_packages "${selected[@]}"
rm -rf "$DOSIVANE_LOGS"
mkdir -p "$DOSIVANE_LOGS"

# Qt for Windows is built from source the first time (then cached): it builds
# in the background while the stages before the one that takes it run.
for stage in $(stages_with_needs "${selected[@]}"); do
  if [ -n "$(stage_declared "$stage" STAGE_QT_WINDOWS)" ]; then
    start_qt_windows_in_background
    trap stop_qt_windows_in_background EXIT
    break
  fi
done

# Runs a stage in a process group of its own under its deadline, its output
# shown and kept; every process of the stage is stopped when it ends, those
# that left its group included (they carry its DOSIVANE_STAGE_RUN mark).
run_stage() { # stage; sets `result`
  local stage=$1 deadline mark log status=0 need
  deadline=$(stage_declared "$stage" STAGE_DEADLINE)
  [ "${deadline:-0}" -gt 0 ] || { echo "stage $stage: no deadline" >&2; result=FAILED; return; }
  # Run alone, a stage first builds what the stages it takes from would have
  # built: their deadlines are added to its own.
  for need in $(stages_with_needs "$stage"); do
    [ "$need" = "$stage" ] || [ -f "$(stage_build_mark "$need")" ] ||
      deadline=$((deadline + $(stage_declared "$need" STAGE_DEADLINE)))
  done
  deadline=$(scaled_seconds "$deadline")
  mark=$stage.$$.$RANDOM
  log=$DOSIVANE_LOGS/stage-$stage.log
  echo "==== stage $stage (deadline $deadline s)"
  # Its output goes to the log, which tail shows as it grows: a helper that
  # outlives the stage while holding its output must not hold the run too.
  : >"$log"
  DOSIVANE_STAGE_RUN=$mark timeout --kill-after=30 "$deadline" bash tools/test.sh --in-stage "$stage" \
    </dev/null >"$log" 2>&1 &
  local pid=$!
  tail -n +1 -f --pid="$pid" "$log" &
  local tail_pid=$!
  # Interrupted, the run stops the stage first (timeout passes the signal on
  # to the stage's whole group).
  trap 'kill -TERM "$pid" 2>/dev/null; wait "$pid"; stop_marked_processes "$mark" "$stage"; exit 130' INT TERM
  wait "$pid" || status=$?
  trap - INT TERM
  wait "$tail_pid" || true
  case $status in
    0) result=passed ;;
    124|137)
      result="TIMED OUT"
      echo "stage $stage: stopped at its deadline of $deadline s; the last lines it printed and its newest helper log:" >&2
      tail -n 30 "$log" | sed 's/^/  /' >&2
      show_log_tail "$(newest_helper_log)" ;;
    *) result=FAILED ;;
  esac
  stop_marked_processes "$mark" "$stage"
}
newest_helper_log() {
  local file newest=
  for file in "$DOSIVANE_LOGS"/*.log; do
    [[ $file != */stage-* && -f $file ]] || continue
    [ -z "$newest" ] || [ "$file" -nt "$newest" ] && newest=$file
  done
  echo "$newest"
}
stop_marked_processes() { # mark, stage
  local pid left=()
  for pid in $(grep -lzx "DOSIVANE_STAGE_RUN=$1" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
    [ "$pid" != $$ ] || continue
    left+=("$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-100)")
    kill -KILL "$pid" 2>/dev/null || true
  done
  [ ${#left[@]} -eq 0 ] || printf 'stage %s left a process running, now stopped: %s\n' "$2" "${left[@]}" >&2
}

declare -A results=() times=()
for stage in $(stages_in_order "${selected[@]}"); do
  blocked=
  for need in $(stage_declared "$stage" STAGE_NEEDS); do
    [ "${results[$need]:-passed}" = passed ] || blocked="$blocked $need"
  done
  if [ -n "$blocked" ]; then
    results[$stage]="skipped (needs$blocked)" times[$stage]=-
    continue
  fi
  started=$SECONDS
  run_stage "$stage"
  results[$stage]=$result times[$stage]=$(((SECONDS - started) / 60))m$(((SECONDS - started) % 60))s
done

echo
printf '%-9s %-28s %s\n' stage result time
passed_count=0 failed_count=0
for stage in $(stages_in_order "${selected[@]}"); do
  printf '%-9s %-28s %s\n' "$stage" "${results[$stage]}" "${times[$stage]}"
  if [ "${results[$stage]}" = passed ]; then passed_count=$((passed_count + 1)); else failed_count=$((failed_count + 1)); fi
done
echo "stages: $passed_count passed, $failed_count failed"
[ "$failed_count" -eq 0 ]
