# Waiting for a helper process to be ready, and the logs of such helpers.

# Every program the scripts start in the background (a display, a window
# manager, a server) writes to a log of its own under build/logs, which a
# wait that gives up shows (DOSIVANE_LOGS: another folder, for the
# workshop's own tests).
export DOSIVANE_LOGS=${DOSIVANE_LOGS:-$DOSIVANE_ROOT/build/logs}

# A new, empty log file under build/logs, NAME.log or NAME.2.log and so on
# when that is taken; prints its path.
new_log() { # name
  mkdir -p "$DOSIVANE_LOGS"
  local path=$DOSIVANE_LOGS/$1.log count=1
  while [ -e "$path" ]; do
    count=$((count + 1))
    path=$DOSIVANE_LOGS/$1.$count.log
  done
  : >"$path"
  echo "$path"
}

# Every wait's deadline is multiplied by DOSIVANE_WAIT_SCALE (by default 1),
# the one setting for a machine slower than a loaded 2-core one; the web
# tests read it too.
export DOSIVANE_WAIT_SCALE=${DOSIVANE_WAIT_SCALE:-1}

# The given seconds times DOSIVANE_WAIT_SCALE, rounded to whole seconds.
scaled_seconds() { # seconds
  awk -v s="$1" -v k="$DOSIVANE_WAIT_SCALE" 'BEGIN { printf "%d", s * k + 0.5 }'
}

# Retries a command every tenth of a second until it succeeds, for at most
# the given seconds times DOSIVANE_WAIT_SCALE. When the time runs out it says
# what it waited for and for how long, shows the last lines of the log named
# with --log (that of the program it waited on), and fails.
within() { # [--log FILE] seconds, then a command retried until it succeeds
  local log=
  if [ "$1" = --log ]; then
    log=$2
    shift 2
  fi
  local seconds
  seconds=$(scaled_seconds "$1")
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "gave up after $seconds s waiting for: $*" >&2
      show_log_tail "$log"
      return 1
    fi
    sleep 0.1
  done
}

# The last lines of a helper's log, indented, on standard error.
show_log_tail() { # [file]
  [ -n "${1:-}" ] || return 0
  echo "the last lines of $1:" >&2
  tail -n 20 "$1" 2>/dev/null | sed 's/^/  /' >&2 || true
}

# Runs a command that may hang (on the network, say) for at most the given
# seconds times DOSIVANE_WAIT_SCALE; when the time runs out it says what it
# waited for, and for how long, and fails with timeout's status, 124.
bounded() { # seconds, then the command
  local seconds status=0
  seconds=$(scaled_seconds "$1")
  shift
  timeout "$seconds" "$@" || status=$?
  [ "$status" -ne 124 ] || echo "gave up after $seconds s waiting for: $*" >&2
  return "$status"
}
