# What the planted-fault tests share, sourced after tools/lib/workshop.sh: a
# scratch folder `work`, removed at exit, whose logs they keep and whose
# deadlines are a tenth of the usual; stand-in programs that start and never
# become ready; and a run of a command with them first on PATH.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DOSIVANE_WAIT_SCALE=0.1 DOSIVANE_LOGS=$work/logs
mkdir "$work/bin"

# A stand-in for PROGRAM that says MESSAGE on its standard error and then
# sleeps as `sleep TAG` for good (TAG: a number no other process sleeps, to
# find it by).
plant_never_ready() { # program, message, tag
  printf '#!/bin/sh\necho "%s" >&2\nexec sleep %s\n' "$2" "$3" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}

# Runs a command with the stand-ins first on PATH, its output kept in FILE
# and shown; sets planted_status and planted_seconds.
run_planted() { # file, command...
  local output=$1 started=$SECONDS
  shift
  PATH=$work/bin:$PATH "$@" >"$output" 2>&1 && planted_status=0 || planted_status=$?
  planted_seconds=$((SECONDS - started))
  cat "$output"
}

no_process() { # command line
  ! pgrep -fx "$1" >/dev/null
}
