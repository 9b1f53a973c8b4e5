# The speech session of the speech tests, sourced by them after
# tools/lib/display.sh: an Xvfb display, a D-Bus session bus with the
# accessibility bus, speech-dispatcher whose output module writes what it
# would say to a file, and Orca with its debug log, all with a HOME and XDG
# folders of their own under one temporary folder. start_speech_session
# starts them in that order, each waited for; stop_speech_session stops
# every process they started, by its process id, and never fails.
#
# start_speech_session NAME keeps, at stop_speech_session, the session's
# logs in build/logs as NAME-orca-debug.log (Orca's whole debug log),
# NAME-said.txt (what the speech output module was given to say, after
# speech-dispatcher's own handling of punctuation and numbers) and
# NAME-phonemes.txt (how espeak-ng's French voice pronounces it).
# speech_drive drives the program by a table of steps (drive.py) and keeps
# the transcript as build/logs/NAME-transcript.txt.
#
# After start_speech_session:
#   SPEECH_ORCA_LOG   Orca's debug log, whose "SPEECH OUTPUT" and "SAY ALL" lines are the transcript
#   SPEECH_SAID       what the output module was given to say, one utterance a line
#   SPEECH_PHONEMES   how espeak-ng's French voice pronounces it, in its phoneme mnemonics
#   SPEECH_WORK       the session's folder (HOME, XDG folders, configurations)

SPEECH_PIDS=()

# The process and all its descendants, children first.
speech_descendants() { # pid
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    speech_descendants "$child"
  done
  echo "$1"
}

stop_speech_session() {
  local pid index all=()
  for ((index = ${#SPEECH_PIDS[@]} - 1; index >= 0; index--)); do
    pid=${SPEECH_PIDS[index]}
    mapfile -t -O "${#all[@]}" all < <(speech_descendants "$pid")
  done
  [ ${#all[@]} -eq 0 ] || kill "${all[@]}" 2>/dev/null || true
  stop_display
  SPEECH_PIDS=()
  if [ -n "${SPEECH_WORK:-}" ]; then
    local name=${SPEECH_NAME:-speech}
    [ -z "${SPEECH_ORCA_LOG:-}" ] || cp "$SPEECH_ORCA_LOG" "$DOSIVANE_LOGS/$name-orca-debug.log" 2>/dev/null || true
    [ -z "${SPEECH_SAID:-}" ] || cp "$SPEECH_SAID" "$DOSIVANE_LOGS/$name-said.txt" 2>/dev/null || true
    [ -z "${SPEECH_PHONEMES:-}" ] || cp "$SPEECH_PHONEMES" "$DOSIVANE_LOGS/$name-phonemes.txt" 2>/dev/null || true
    rm -rf "$SPEECH_WORK"
    SPEECH_WORK=
  fi
  return 0
}

# Stops one process of the session, and its descendants, by their ids, and
# waits (20 s) until it has ended; never fails.
speech_stop() { # pid
  local all
  mapfile -t all < <(speech_descendants "$1")
  kill "${all[@]}" 2>/dev/null || true
  within 20 sh -c "! kill -0 $1 2>/dev/null" 2>/dev/null || true
}

# After a failure (a status other than 0), the last lines that a program
# of the test printed into its log.
speech_show_failure_log() { # status, what printed it, log
  [ "$1" -ne 0 ] && [ -n "$3" ] && [ -s "$3" ] || return 0
  echo "the last lines the $2 printed ($3):"
  tail -n 20 "$3" | sed "s/^/  $2: /"
}

# Fails, naming the missing command and how to install it, unless the
# session's commands and the given ones are installed.
speech_require() { # command...
  local command
  for command in orca speech-dispatcher espeak-ng dbus-daemon xdotool Xvfb openbox python3 "$@"; do
    command -v "$command" >/dev/null ||
      { echo "$command is missing: bash tools/setup.sh speech" >&2; return 1; }
  done
}

# Drives the program by the table of steps STEPS with drive.py, the first
# step's speech beginning at byte OFFSET of Orca's log, and adds its counts
# to `passed` and `failed`; with VARIANT, the expectations of that variant
# too. The transcript is build/logs/NAME-transcript.txt.
speech_drive() { # name, steps, offset, [variant]
  local counts=$SPEECH_WORK/counts step_passed step_failed
  python3 tests/speech/drive.py ${4:+--only "$4"} "$2" "$SPEECH_ORCA_LOG" \
    "$DOSIVANE_LOGS/$1-transcript.txt" "$counts" "$3"
  read -r step_passed step_failed <"$counts"
  passed=$((passed + step_passed)) failed=$((failed + step_failed))
}

# A process started in the background by the session: remembered for
# stop_speech_session.
speech_started() {
  SPEECH_PIDS+=("$1")
}

# Waits, with `within`, until the command succeeds or the process has ended;
# fails, saying what it waited for, when the process ended first or the time
# ran out. `within` shows the end of the process's log when the time runs out.
speech_wait_for() { # what, pid, log, seconds, then the command
  local what=$1 pid=$2 log=$3 seconds=$4
  shift 4
  if within --log "$log" "$seconds" speech_ready_or_ended "$pid" "$@" && kill -0 "$pid" 2>/dev/null; then
    return 0
  fi
  echo "gave up waiting for $what" >&2
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "it ended; the last lines of $log:" >&2
    tail -n 20 "$log" | sed 's/^/  /' >&2
  fi
  return 1
}
speech_ready_or_ended() { # pid, then the command
  local pid=$1
  shift
  "$@" || ! kill -0 "$pid" 2>/dev/null
}

# Waits until the D-Bus name answers on the bus, whose address is $1.
speech_name_answers() { # bus address, name
  dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetNameOwner "string:$2" >/dev/null 2>&1
}

start_speech_session() { # name of the kept logs
  local started=$SECONDS
  SPEECH_NAME=$1
  SPEECH_WORK=$(mktemp -d /tmp/dosivane-speech.XXXXXX)
  export HOME=$SPEECH_WORK/home XDG_CONFIG_HOME=$SPEECH_WORK/config XDG_DATA_HOME=$SPEECH_WORK/data \
         XDG_CACHE_HOME=$SPEECH_WORK/cache XDG_STATE_HOME=$SPEECH_WORK/state XDG_RUNTIME_DIR=$SPEECH_WORK/run
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # Settings in memory only (no dconf of the user's), no session manager.
  export GSETTINGS_BACKEND=memory
  unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS
  start_display || return 1
  # A window manager, which gives the focus to the window the program shows,
  # as a desktop does: Qt, and so Orca, learn of the active window only from
  # it. It is ready once openbox runs its start-up command.
  start_window_manager || return 1
  speech_started "$DOSIVANE_OPENBOX_PID"

  local log
  log=$(new_log speech-dbus)
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
  dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" >"$log" 2>&1 &
  speech_started $!
  speech_wait_for "the D-Bus session bus to answer" $! "$log" 60 \
    speech_name_answers "$DBUS_SESSION_BUS_ADDRESS" org.freedesktop.DBus || return 1

  log=$(new_log speech-at-spi)
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$log" 2>&1 &
  speech_started $!
  speech_wait_for "the accessibility bus launcher to take its name" $! "$log" 60 \
    speech_name_answers "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus || return 1

  # speech-dispatcher with a configuration of its own: French, and one output
  # module, the generic one, whose command appends what it is given to say,
  # after speech-dispatcher's own handling of symbols and punctuation, to
  # SPEECH_SAID, and has espeak-ng's French voice say that line silently,
  # writing the phonemes it would pronounce to SPEECH_PHONEMES (the module
  # puts the text in place of the first $DATA only).
  local speechd=$SPEECH_WORK/speech-dispatcher
  SPEECH_SAID=$SPEECH_WORK/said.txt SPEECH_PHONEMES=$SPEECH_WORK/phonemes.txt
  mkdir -p "$speechd/modules" "$XDG_RUNTIME_DIR/speech-dispatcher"
  # The module opens a sound output all the same: libao's null one.
  echo default_driver=null >"$HOME/.libao"
  : >"$SPEECH_SAID"
  : >"$SPEECH_PHONEMES"
  cat >"$speechd/speechd.conf" <<CONF
LogLevel 3
LogDir "$speechd"
AudioOutputMethod "libao"
DefaultModule said
DefaultLanguage "fr"
DefaultVoiceType "MALE1"
SymbolsPreproc "char"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
AddModule "said" "sd_generic" "said.conf"
CONF
  cat >"$speechd/modules/said.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$VOICE|\$DATA\\' >> '$SPEECH_SAID'; tail -n 1 '$SPEECH_SAID' | cut -d '|' -f 2- | espeak-ng -v fr -q -x --stdin >> '$SPEECH_PHONEMES'"
GenericPunctNone ""
GenericPunctSome "some"
GenericPunctMost "most"
GenericPunctAll "all"
GenericLanguage "fr" "fr" "utf-8"
AddVoice "fr" "MALE1" "fr"
CONF
  export SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
  log=$(new_log speech-dispatcher)
  speech-dispatcher --run-single --timeout 0 --config-dir "$speechd" \
    --communication-method unix_socket --socket-path "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" \
    --pid-file "$speechd/pid" >"$log" 2>&1 &
  speech_started $!
  speech_wait_for "speech-dispatcher to open its socket" $! "$log" 60 \
    test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" || return 1

  # Orca in French with its own preferences: the customizations file gives
  # libatspi's calls 5 s on a loaded machine, turns Orca's 10 s hang
  # watchdog off, which would end Orca when the machine is slow, and has the
  # debug log written line by line.
  local prefs=$SPEECH_WORK/orca
  mkdir -p "$prefs"
  cat >"$prefs/orca-customizations.py" <<'PY'
import orca.debug
import orca.settings
orca.settings.timeoutTime = 0
# Each line of the debug log written as it comes, so that its end is now.
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
Atspi.set_timeout(5000, 60000)
PY
  SPEECH_ORCA_LOG=$SPEECH_WORK/orca-debug.log
  log=$(new_log speech-orca)
  # Orca refuses to start beside another Orca of the same user.
  local other
  if other=$(pgrep -u "$(id -u)" -x orca); then
    echo "another Orca runs for this user (process $other), beside which Orca does not start" >&2
    return 1
  fi
  : >"$SPEECH_ORCA_LOG"
  LANG=fr_FR.UTF-8 LANGUAGE=fr LC_ALL=fr_FR.UTF-8 orca --user-prefs "$prefs" --debug-file "$SPEECH_ORCA_LOG" >"$log" 2>&1 &
  speech_started $!
  # Once Orca starts listening to the accessibility events, it is ready. It
  # once took 83 s on a loaded machine.
  if ! speech_wait_for "Orca to start listening" $! "$log" 150 grep -q "ORCA: Starting ATSPI registry" "$SPEECH_ORCA_LOG"; then
    echo "the end of Orca's debug log:" >&2
    tail -n 20 "$SPEECH_ORCA_LOG" | sed 's/^/  /' >&2
    return 1
  fi
  echo "Orca, speech-dispatcher and the display started in $((SECONDS - started)) s"
}
