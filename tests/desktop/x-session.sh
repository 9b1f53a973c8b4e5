#!/usr/bin/env bash
# An X session for the desktop tests, started and stopped as a CTest fixture:
#   tests/desktop/x-session.sh start FOLDER   Xvfb and openbox, ready for windows
#   tests/desktop/x-session.sh stop FOLDER    both stopped by their process ids
# FOLDER/session.env holds the DISPLAY and the process ids in between. The
# start returns once openbox is ready, and stops what it started when it
# is not.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

action=$1 folder=$2
case $action in
  start)
    mkdir -p "$folder"
    start_display
    start_window_manager || { stop_display; exit 1; }
    printf 'DISPLAY=%s\nXVFB_PID=%s\nOPENBOX_PID=%s\n' "$DISPLAY" "$DOSIVANE_XVFB_PID" "$DOSIVANE_OPENBOX_PID" \
      >"$folder/session.env"
    echo "X session on $DISPLAY (Xvfb $DOSIVANE_XVFB_PID, openbox $DOSIVANE_OPENBOX_PID)"
    ;;
  stop)
    [ -f "$folder/session.env" ] || exit 0
    DOSIVANE_OPENBOX_PID=$(sed -n 's/^OPENBOX_PID=//p' "$folder/session.env")
    DOSIVANE_XVFB_PID=$(sed -n 's/^XVFB_PID=//p' "$folder/session.env")
    stop_window_manager
    stop_display
    rm -f "$folder/session.env"
    ;;
  *) echo "usage: tests/desktop/x-session.sh start|stop FOLDER" >&2; exit 2 ;;
esac
