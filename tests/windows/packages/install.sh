# The MSI's checks (tests/windows/packages.sh): its codes, the silent install
# the guide gives, the installed program, the silent uninstall.

# The project's address and contact, as the MSI carries them: the address
# of project() in CMakeLists.txt.
homepage=$(property "$msi" ARPURLINFOABOUT)
contact=$(property "$msi" ARPCONTACT)
check "the MSI names the project's address, $homepage, and its contact, $contact" \
  test "$homepage" = "$(dosivane_homepage)" -a -n "$contact"

guide_folder=$WINEPREFIX/drive_c/Dosivane
mkdir -p "$guide_folder"
cp "$msi" "$guide_folder/"

# The codes the guide gives: the upgrade code, in upper case as Windows
# Installer wants it, is the MSI's property and its Upgrade table's; the
# product code of this version is the MSI's, and the guide's msiinfo command
# prints it.
product_code=$(property "$msi" ProductCode)
upgrade_code=$(property "$msi" UpgradeCode)
upgrade_code_is_upper_case_everywhere() {
  local rows
  rows=$(msiinfo export "$msi" Upgrade | tr -d '\r' | tail -n +4 | cut -f 1 | sort -u)
  [[ $upgrade_code =~ ^\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}$ ]] && [ "$rows" = "$upgrade_code" ] &&
    grep -qF "\`$upgrade_code\`" docs/guide-installation.md ||
    { echo "  UpgradeCode property: $upgrade_code; Upgrade table: $(echo $rows)" >&2; return 1; }
}
check "the UpgradeCode, $upgrade_code, is upper case in the property and the Upgrade table, and the guide's" \
  upgrade_code_is_upper_case_everywhere
check "the guide lists $product_code as the product code of $version" \
  grep -qxF "| $version | \`$product_code\` |" docs/guide-installation.md
check "the guide's msiinfo command prints the MSI's product code" \
  sh -c "cd '$out' && $(doc_block docs/guide-installation.md guide-msi-product-code) | tr -d '\r' | grep -qx 'ProductCode.$product_code'"

check "the installation guide's cd, start /wait msiexec /i $(basename "$msi") /qn /norestart /l*v … print the exit status 0" \
  guide_commands guide-msi-install 0
check "and write the installation's log the guide names" installation_logged
check "C:\\Program Files\\Dosivane\\dosivane.exe is installed, the same as the zip's" \
  cmp -s "$install_dir/dosivane.exe" "$portable/dosivane.exe"
check "the licence files are installed in C:\\Program Files\\Dosivane\\licences" licences_installed
check "one Start-menu shortcut Dosivane.lnk, to C:\\Program Files\\Dosivane\\dosivane.exe" one_shortcut_to_the_program
check "the list of programs holds Dosivane $version by Dosivane, under $product_code, its comment in French, address and contact" \
  listed_as "$product_code" "$version"
check "the list of programs has the program's icon" \
  test -s "$WINEPREFIX/drive_c/windows/Installer/$product_code/dosivane.ico"

# --- The installed program --------------------------------------------------

# The visible window whose name is exactly the caption (xdotool's --name is
# a case-blind regular expression).
main_window() {
  local pattern window
  pattern=$(printf '%s' "$caption" | sed 's/[][\.*^$()+?{}|]/\\&/g')
  for window in $(xdotool search --onlyvisible --name "^$pattern\$" 2>/dev/null); do
    [ "$(xdotool getwindowname "$window")" = "$caption" ] && { echo "$window"; return 0; }
  done
  return 1
}
window_shows() { local w; w=$(main_window) && echo "$w" >"$work/window"; }
# Alt+F4 in the focused window, as a pupil would close it; the program must
# end by itself.
closes_with_alt_f4() {
  local window
  window=$(cat "$work/window" 2>/dev/null) || return 1
  program_pid=$(xdotool getwindowpid "$window") || return 1
  xdotool windowfocus --sync "$window" && xdotool key alt+F4 &&
    within 30 sh -c "! kill -0 $program_pid 2>/dev/null"
}

# Through the shortcut when there is one, so that its target counts too.
starts_and_shows_its_window() {
  local launcher
  launcher=$(shortcuts | head -n 1)
  "$DOSIVANE_WINE" start /unix "${launcher:-$install_dir/dosivane.exe}" >"$work/program.log" 2>&1 &&
    within 60 window_shows
}
check "the Start-menu shortcut starts the program, whose window \"$caption\" shows within 60 s" \
  starts_and_shows_its_window
check "the program ends when its window is closed with Alt+F4" closes_with_alt_f4
# A program still running would keep its files from being removed: end it,
# whatever the checks above found, so that those below test the uninstall.
if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then kill "$program_pid" 2>/dev/null || true; fi
"$DOSIVANE_WINE" taskkill /f /im dosivane.exe >/dev/null 2>&1 || true

check "the installation guide's cd, start /wait msiexec /x $(basename "$msi") /qn /norestart print the exit status 0" \
  guide_commands guide-msi-remove 0
check "the uninstall removes the program's folder, the shortcut and the entry in the list of programs" nothing_left
