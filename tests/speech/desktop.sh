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
# Orca's whole debug log in speech-orca-debug.log, and what the speech output
# module was given to say (after speech-dispatcher's own handling of
# punctuation and numbers) in speech-said.txt, with how espeak-ng's French
# voice pronounces it in speech-phonemes.txt.
# tests/speech/plant.sh builds the program with faults planted that this
# test must catch.
set -euo pipefail
program=$(realpath "${1:-build/ci/app/dosivane}")
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh
source tests/speech/session.sh

for command in orca speech-dispatcher espeak-ng dbus-daemon xdotool Xvfb openbox python3; do
  command -v "$command" >/dev/null ||
    { echo "$command is missing: bash tools/setup.sh speech" >&2; exit 1; }
done
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
# Orca's messages and role names in French.
ensure_french_locale

passed=0 failed=0
program_log=
# Stops everything the test started; after a failure, shows what the
# program printed.
finish() {
  local status=$1
  stop_speech_session
  if [ "$status" -ne 0 ] && [ -n "$program_log" ] && [ -s "$program_log" ]; then
    echo "the last lines the program printed ($program_log):"
    tail -n 20 "$program_log" | sed 's/^/  program: /'
  fi
  if [ -n "${SPEECH_WORK:-}" ]; then
    [ -z "${SPEECH_ORCA_LOG:-}" ] || cp "$SPEECH_ORCA_LOG" "$DOSIVANE_LOGS/speech-orca-debug.log" 2>/dev/null || true
    rm -rf "$SPEECH_WORK"
  fi
}
trap 'finish $?' EXIT

started=$SECONDS
start_speech_session
echo "Orca, speech-dispatcher and the display started in $((SECONDS - started)) s"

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

counts=$SPEECH_WORK/counts
python3 tests/speech/drive.py tests/speech/desktop-steps.txt "$SPEECH_ORCA_LOG" \
  "$DOSIVANE_LOGS/speech-transcript.txt" "$counts" "$before_program"
read -r step_passed step_failed <"$counts"
passed=$((passed + step_passed)) failed=$((failed + step_failed))
cp "$SPEECH_SAID" "$DOSIVANE_LOGS/speech-said.txt"
cp "$SPEECH_PHONEMES" "$DOSIVANE_LOGS/speech-phonemes.txt"

# The last step closes the program with its quit button.
status=0
within 30 sh -c "! kill -0 $program_pid 2>/dev/null" || true
kill -0 "$program_pid" 2>/dev/null && status=running || wait "$program_pid" || status=$?
check "the quit button ends the program with code 0" [ "$status" = 0 ]
echo "speech test took $((SECONDS - started)) s"
echo "speech: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
