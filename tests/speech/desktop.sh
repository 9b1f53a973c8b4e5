#!/usr/bin/env bash
# The desktop program as a blind pupil hears it: Debian's Orca reads it in
# French through speech-dispatcher on a display of the test's own, and the
# program is driven by keyboard alone (xdotool). Orca's debug log, whose
# "SPEECH OUTPUT" lines are everything it speaks and whose "SAY ALL" lines
# are each line Say All speaks, is the transcript; desktop-steps.txt says, step by step, what must be spoken:
# each field's caption, role and unit once, the worked example of both
# windows with its result announced right after validating, the log read
# line by line and by Say All, every box's title, kind and whole text, the
# credits.
#   bash tests/speech/desktop.sh [PROGRAM]   (default build/ci/app/dosivane)
# Prints "ok - " or "FAILED - " for each expectation, the speech of a step
# that failed, and "speech: N passed, M failed"; exits non-zero on a failure.
# The transcript is kept in build/logs/speech-transcript.txt, step by step,
# beside speech-orca-debug.log, speech-said.txt and speech-phonemes.txt
# (see session.sh).
# tests/speech/plant.sh builds the program with faults planted that this
# test must catch.
set -euo pipefail
program=$(realpath "${1:-build/ci/app/dosivane}")
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh
source tests/speech/session.sh

speech_require
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
# Orca's messages and role names in French.
ensure_french_locale

passed=0 failed=0
program_log=
# Stops everything the test started; after a failure, shows what the
# program printed.
finish() {
  stop_speech_session
  speech_show_failure_log "$1" program "$program_log"
}
trap 'finish $?' EXIT

started=$SECONDS
start_speech_session speech

# The program as a pupil's desktop starts it, with the decimal point of the
# worked example, its accessibility bridge on whether or not Orca's
# announcement that a screen reader runs has reached it.
program_log=$(new_log speech-program)
before_program=$(stat -c %s "$SPEECH_ORCA_LOG")
LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$program_log" 2>&1 &
program_pid=$!
speech_started "$program_pid"
if ! speech_wait_for "the program's main window" "$program_pid" "$program_log" 60 \
     sh -c "xdotool search --onlyvisible --class '^Dosivane\$' >/dev/null 2>&1"; then
  echo "FAILED - the program shows its main window"
  echo "speech: $passed passed, 1 failed"
  exit 1
fi
check "the program shows its main window" true

speech_drive speech tests/speech/desktop-steps.txt "$before_program"

# The last step closes the program with its quit button.
status=0
within 30 sh -c "! kill -0 $program_pid 2>/dev/null" || true
kill -0 "$program_pid" 2>/dev/null && status=running || wait "$program_pid" || status=$?
check "the quit button ends the program with code 0" [ "$status" = 0 ]
echo "speech test took $((SECONDS - started)) s"
echo "speech: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
