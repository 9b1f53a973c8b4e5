# An X display of the scripts' own, a window manager on it, and a wine
# session. Each start that fails stops what it started; each stop is safe to
# call whatever was started.

# An Xvfb display, 1280x1024, as DISPLAY; Xvfb picks a free display number
# itself and reports it (-displayfd). What it prints goes to a log of its own
# (DOSIVANE_XVFB_LOG). stop_display stops it.
#
# -noreset: by default an X server resets itself whenever its last client
# disconnects, and refuses the clients that connect while it does. The wait
# below is such a client, so the program started next (a window manager, wine)
# could find the display refusing it and end at once ("Failed to open the
# display"): one start in twenty did so on a loaded machine.
start_display() {
  local number
  number=$(mktemp)
  DOSIVANE_XVFB_LOG=$(new_log xvfb)
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$number" 2>"$DOSIVANE_XVFB_LOG" &
  DOSIVANE_XVFB_PID=$!
  if ! within --log "$DOSIVANE_XVFB_LOG" 60 test -s "$number"; then
    rm -f "$number"
    echo "Xvfb (process $DOSIVANE_XVFB_PID) did not report a display number" >&2
    stop_display
    return 1
  fi
  export DISPLAY=:$(head -n 1 "$number")
  rm -f "$number"
  within --log "$DOSIVANE_XVFB_LOG" 60 xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 || { stop_display; return 1; }
}
stop_display() {
  [ -z "${DOSIVANE_XVFB_PID:-}" ] || kill "$DOSIVANE_XVFB_PID" 2>/dev/null || true
  DOSIVANE_XVFB_PID=
}

# openbox on DISPLAY, ready for the windows mapped next. openbox claims the
# screen (_NET_SUPPORTING_WM_CHECK) first of all, and only then loads its
# configuration and theme, which takes seconds on a loaded machine whose font
# caches are cold. A window mapped meanwhile has its map request read among
# openbox's start-up replies, and openbox does not look at it until some
# other event comes: the window stays unmapped. So this returns once openbox
# runs its start-up command, just before it waits for events.
start_window_manager() {
  local log started
  log=$(new_log openbox)
  started=$(mktemp -u)
  openbox --startup "touch $started" >"$log" 2>&1 &
  DOSIVANE_OPENBOX_PID=$!
  if ! within --log "$log" 60 test -e "$started"; then
    stop_window_manager
    return 1
  fi
  rm -f "$started"
}
stop_window_manager() {
  [ -z "${DOSIVANE_OPENBOX_PID:-}" ] || kill "$DOSIVANE_OPENBOX_PID" 2>/dev/null || true
  DOSIVANE_OPENBOX_PID=
}

# A wine session of the scripts' own: the prefix $1, one persistent wine
# server (by default it exits a few seconds after each program, and a program
# starting just then loses its connection, or is timed starting a new one) and
# an Xvfb display; exports WINEPREFIX, WINEDEBUG and DISPLAY, and makes the
# prefix before anything runs in it. stop_wine_session stops the server and
# the display; callers trap it on EXIT.
DOSIVANE_WINE=/usr/lib/wine/wine64
DOSIVANE_WINESERVER=/usr/lib/wine/wineserver
start_wine_session() {
  export WINEPREFIX=$1 WINEDEBUG=-all
  mkdir -p "$WINEPREFIX"
  "$DOSIVANE_WINESERVER" --persistent >>"$(new_log wineserver)" 2>&1 || { stop_wine_session; return 1; }
  start_display || { stop_wine_session; return 1; }
  LC_ALL=C.UTF-8 "$DOSIVANE_WINE" wineboot --init >/dev/null 2>&1 || { stop_wine_session; return 1; }
}
stop_wine_session() {
  [ -z "${WINEPREFIX:-}" ] || "$DOSIVANE_WINESERVER" --kill 2>/dev/null || true
  stop_display
}
