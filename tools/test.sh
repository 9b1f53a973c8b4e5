#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# the whole test suite. Needs no display: the window tests use Qt's offscreen
# platform.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

install_missing "${DOSIVANE_BUILD_PACKAGES[@]}" "${DOSIVANE_TEST_PACKAGES[@]}" "${DOSIVANE_WINDOWS_PACKAGES[@]}" \
  "${DOSIVANE_WEB_PACKAGES[@]}" "${DOSIVANE_WEB_TEST_PACKAGES[@]}"
install_arm64_packages "${DOSIVANE_ARM64_PACKAGES[@]}"
ensure_french_locale

# Qt for Windows is built from source the first time (then cached): it builds
# in the background while the host's, arm64's and the web page's stages run,
# and the Windows stage, last, waits for it.
start_qt_builds windows
trap stop_qt_builds EXIT

cmake --preset ci
cmake --build --preset ci
ctest --preset ci

# Each libFuzzer target of the core runs a bounded number of executions from
# its committed seeds; any property violation or sanitizer report fails.
fuzz_briefly() {
  tools/fuzz.sh --runs 50000
}

# The whole suite, window tests included, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; the test preset makes every report fatal. Then
# the program itself in a real X session, where Qt loads system libraries
# whose own lifelong allocations tools/lsan-suppressions.txt names.
sanitizers() {
  cmake --preset asan
  cmake --build --preset asan -j2
  ctest --preset asan -j2
  ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt" \
    window_manager_smoke build/asan/app/dosivane
}

# The desktop entry and the AppStream metadata pass their validators, the
# install tree holds them in their standard places with the program and its
# icon, and CPack builds a .deb whose declared dependencies apt can satisfy.
desktop_packaging() {
  local build=${1:-build/ci} stage=build/package
  desktop-file-validate packaging/fr.dosivane.Dosivane.desktop
  appstreamcli validate --no-net packaging/fr.dosivane.Dosivane.metainfo.xml
  rm -rf "$stage"
  cmake --install "$build" --prefix "$stage/root"
  local file
  for file in bin/dosivane share/applications/fr.dosivane.Dosivane.desktop \
              share/metainfo/fr.dosivane.Dosivane.metainfo.xml \
              share/icons/hicolor/scalable/apps/fr.dosivane.Dosivane.svg; do
    [ -f "$stage/root/$file" ] || { echo "not installed: $file" >&2; return 1; }
  done
  appstreamcli validate-tree --no-net "$stage/root"
  cpack --config "$build/CPackConfig.cmake" -B "$stage"
  local deb
  deb=$(echo "$stage"/dosivane_*.deb)
  dpkg-deb --field "$deb" Package Version Depends
  dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' ||
    { echo "the package does not declare the Qt libraries" >&2; return 1; }
  apt-get install --simulate --no-install-recommends "$PWD/$deb" >/dev/null
}

# The program under Xvfb with a real window manager (openbox), checked through
# what the window manager sees: the main window maximized with its restored
# geometry centred, the molar-mass window modal above it and transient for it
# while the main window takes no click, both windows of class "Dosivane" with
# exactly their captions, and a clean exit when the main window is closed.
window_manager_smoke() (
  local program=${1:-build/ci/app/dosivane}
  export LC_ALL=C.UTF-8
  local pids=() passed=0 failed=0
  trap 'kill "${pids[@]}" 2>/dev/null || true; stop_display' EXIT
  property() { xprop -id "$1" "$2" | sed 's/^[^=]*= //'; }
  visible_windows() { xdotool search --onlyvisible --class '^Dosivane$' 2>/dev/null || true; }
  # The centre of a button of a Designer form, relative to the window.
  centre_of() {
    python3 - "$1" "$2" <<'PY'
import sys, xml.etree.ElementTree as ET
def find(widget, name, x, y):
    for child in widget.findall("widget"):
        rect = child.find("property[@name='geometry']/rect")
        cx, cy = x + int(rect.findtext("x")), y + int(rect.findtext("y"))
        if child.get("name") == name:
            return cx + int(rect.findtext("width")) // 2, cy + int(rect.findtext("height")) // 2
        found = find(child, name, cx, cy)
        if found:
            return found
print(*find(ET.parse(sys.argv[1]).getroot().find("widget"), sys.argv[2], 0, 0))
PY
  }
  snapshot() { xwd -silent -id "$1" | md5sum; }

  start_display
  openbox >/dev/null 2>&1 & pids+=($!)
  within 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
  "$program" & local program_pid=$!
  pids+=("$program_pid")
  within 20 sh -c '[ -n "$(xdotool search --onlyvisible --class "^Dosivane\$" 2>/dev/null)" ]'
  local form2 form1=""
  form2=$(visible_windows | head -n 1)
  check "Form2 has the class Dosivane" [ "$(property "$form2" WM_CLASS)" = '"dosivane", "Dosivane"' ]
  check "Form2 has its caption" \
    [ "$(property "$form2" _NET_WM_NAME)" = "\"préparation d'une solution de concentration donnée\"" ]
  check "Form2 is maximized" sh -c "xprop -id $form2 _NET_WM_STATE | grep -q MAXIMIZED_VERT.*MAXIMIZED_HORZ"

  wmctrl -i -r "$form2" -b remove,maximized_vert,maximized_horz
  within 5 sh -c "! xprop -id $form2 _NET_WM_STATE | grep -q MAXIMIZED"
  sleep 0.3
  local x y width height left right top bottom
  read -r x y width height < <(xwininfo -id "$form2" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}')
  IFS=', ' read -r left right top bottom < <(property "$form2" _NET_FRAME_EXTENTS)
  local centre_x=$((x - left + (width + left + right) / 2)) centre_y=$((y - top + (height + top + bottom) / 2))
  check "Form2's restored geometry is centred ($centre_x,$centre_y)" \
    [ $((centre_x - 640)) -ge -8 -a $((centre_x - 640)) -le 8 -a $((centre_y - 512)) -ge -8 -a $((centre_y - 512)) -le 8 ]

  xdotool mousemove --window "$form2" $(centre_of ui/form2.ui Button21) click 1
  within 10 sh -c "[ \$(xdotool search --onlyvisible --class '^Dosivane\$' | wc -l) -ge 2 ]" || true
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
    local before
    before=$(snapshot "$form2")
    xdotool mousemove --window "$form2" $(centre_of ui/form2.ui Button25) click 1
    sleep 0.7
    check "Form2 takes no click while Form1 is shown" [ "$(snapshot "$form2")" = "$before" ]
    wmctrl -i -c "$form1"
    within 10 sh -c "! xdotool search --onlyvisible --class '^Dosivane\$' | grep -qx $form1"
    before=$(snapshot "$form2")
    xdotool mousemove --window "$form2" $(centre_of ui/form2.ui Button25) click 1
    sleep 0.7
    check "Form2 takes the same click once Form1 is closed" [ "$(snapshot "$form2")" != "$before" ]
  fi
  wmctrl -i -c "$form2"
  local status=0
  within 10 sh -c "! kill -0 $program_pid 2>/dev/null" || true
  wait "$program_pid" || status=$?
  check "closing Form2 ends the program with code 0" [ "$status" -eq 0 ]
  echo "window manager smoke test: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
)

fuzz_briefly
sanitizers
window_manager_smoke
bash tools/test-arm64.sh
desktop_packaging
bash tools/check-debian-packages.sh build/package/dosivane_*_amd64.deb build/arm64/package/dosivane_*_arm64.deb
bash tools/test-web.sh
bash tools/test-apt-repository.sh build/package/dosivane_*_amd64.deb build/arm64/package/dosivane_*_arm64.deb
wait_for_qt_build windows
bash tools/test-windows.sh
# The release command with throw-away keys, twice in two folders: every
# package signed, verified and compared byte for byte.
bash tools/test-release.sh
