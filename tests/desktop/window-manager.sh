#!/usr/bin/env bash
# The program under Xvfb with a real window manager (openbox), checked through
# what the window manager sees: the main window maximized with its restored
# geometry centred, the molar-mass window modal above it and transient for it
# while the main window takes no click, both windows of class "Dosivane" with
# exactly their captions, and a clean exit when the main window is closed.
#   tests/desktop/window-manager.sh PROGRAM SESSION LAYOUTS
# SESSION is the folder of the X session that tests/desktop/x-session.sh
# started (CTest's fixture: ctest --preset ci -L wm); LAYOUTS the windows'
# layouts as tools/web/layouts.py reads them.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

program=$1 layouts=$3
DISPLAY=$(sed -n 's/^DISPLAY=//p' "$2/session.env")
export DISPLAY LC_ALL=C.UTF-8
property() { xprop -id "$1" "$2" | sed 's/^[^=]*= //'; }
visible_windows() { xdotool search --onlyvisible --class '^Dosivane$' 2>/dev/null || true; }
# The centre of the control NAME of the layout FORM ("form2"), relative to
# the window: its place inside the group boxes around it.
centre_of() { # form, name
  python3 - "$layouts" "$1" "$2" <<'PY'
import json, sys
widgets = {widget["name"]: widget for widget in json.load(open(sys.argv[1], encoding="utf-8"))[sys.argv[2]]["widgets"]}
widget = widgets[sys.argv[3]]
x, y = widget["geometry"]["width"] // 2, widget["geometry"]["height"] // 2
while widget:
    x, y = x + widget["geometry"]["x"], y + widget["geometry"]["y"]
    widget = widgets.get(widget["parent"])
print(x, y)
PY
}
snapshot() { xwd -silent -id "$1" | md5sum; }

program_log=$(new_log dosivane)
"$program" >"$program_log" 2>&1 & program_pid=$!
# What the program printed (a sanitizer's report among it) is shown at the end.
trap 'kill "$program_pid" 2>/dev/null || true; [ ! -s "$program_log" ] || sed "s/^/  program: /" "$program_log"' EXIT
within --log "$program_log" 60 sh -c "[ -n \"\$(xdotool search --onlyvisible --class '^Dosivane\$' 2>/dev/null)\" ] ||
  ! kill -0 $program_pid"
kill -0 "$program_pid" || { echo "the program ended before it showed a window" >&2; exit 1; }
form2=$(visible_windows | head -n 1)
check "Form2 has the class Dosivane" [ "$(property "$form2" WM_CLASS)" = '"dosivane", "Dosivane"' ]
check "Form2 has its caption" \
  [ "$(property "$form2" _NET_WM_NAME)" = "\"préparation d'une solution de concentration donnée\"" ]
check "Form2 is maximized" sh -c "xprop -id $form2 _NET_WM_STATE | grep -q MAXIMIZED_VERT.*MAXIMIZED_HORZ"

wmctrl -i -r "$form2" -b remove,maximized_vert,maximized_horz
within 60 sh -c "! xprop -id $form2 _NET_WM_STATE | grep -q MAXIMIZED"
sleep 0.3
read -r x y width height < <(xwininfo -id "$form2" |
  awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}')
IFS=', ' read -r left right top bottom < <(property "$form2" _NET_FRAME_EXTENTS)
centre_x=$((x - left + (width + left + right) / 2)) centre_y=$((y - top + (height + top + bottom) / 2))
check "Form2's restored geometry is centred ($centre_x,$centre_y)" \
  [ $((centre_x - 640)) -ge -8 -a $((centre_x - 640)) -le 8 -a $((centre_y - 512)) -ge -8 -a $((centre_y - 512)) -le 8 ]

xdotool mousemove --window "$form2" $(centre_of form2 Button21) click 1
within 60 sh -c "[ \$(xdotool search --onlyvisible --class '^Dosivane\$' | wc -l) -ge 2 ]" || true
form1=$(visible_windows | grep -vx "$form2" | head -n 1)
check "Form1 opens" [ -n "$form1" ]
if [ -n "$form1" ]; then
  check "Form1 has the class Dosivane" [ "$(property "$form1" WM_CLASS)" = '"dosivane", "Dosivane"' ]
  check "Form1 has its caption" [ "$(property "$form1" _NET_WM_NAME)" = "\"calcul d'une masse molaire  \"" ]
  check "Form1 is modal" sh -c "xprop -id $form1 _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL"
  check "Form1 is transient for Form2" \
    sh -c "xprop -id $form1 WM_TRANSIENT_FOR | grep -qi 'window id # $(printf '0x%x' "$form2")\$'"
  check "Form1 is above Form2" sh -c "xprop -root _NET_CLIENT_LIST_STACKING |
    grep -qi '$(printf '0x%x' "$form2").*$(printf '0x%x' "$form1")'"
  before=$(snapshot "$form2")
  xdotool mousemove --window "$form2" $(centre_of form2 Button25) click 1
  sleep 0.7
  check "Form2 takes no click while Form1 is shown" [ "$(snapshot "$form2")" = "$before" ]
  wmctrl -i -c "$form1"
  within 60 sh -c "! xdotool search --onlyvisible --class '^Dosivane\$' | grep -qx $form1"
  before=$(snapshot "$form2")
  xdotool mousemove --window "$form2" $(centre_of form2 Button25) click 1
  sleep 0.7
  check "Form2 takes the same click once Form1 is closed" [ "$(snapshot "$form2")" != "$before" ]
fi
wmctrl -i -c "$form2"
status=0
within 60 sh -c "! kill -0 $program_pid 2>/dev/null" || true
wait "$program_pid" || status=$?
check "closing Form2 ends the program with code 0" [ "$status" -eq 0 ]
check_summary "window manager smoke test"
