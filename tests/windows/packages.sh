#!/usr/bin/env bash
# Tests the Windows packages that tools/packaging/package-windows.sh built, under wine
# in a prefix of their own (build/wine-packages, made anew each run) and a
# virtual X display:
# - the portable zip holds exactly the program, LISEZMOI.txt and the licence
#   files, as texts that Notepad shows with their accents, which say where
#   the source of this Dosivane and of its Qt is;
# - the program's version record is the version, and the MSI installs it as
#   a file of that version;
# - the MSI installs silently: the program and the licence files in
#   C:\Program Files\Dosivane, a Start-menu shortcut, an entry in the list of
#   programs with the project's address and contact; the shortcut starts the
#   program, whose main window shows and closes;
# - it uninstalls silently and leaves nothing of it behind;
# - a later build with the same first three version fields replaces it, and
#   is replaced by it in turn; a later version in the first three fields
#   refuses the older one (1603);
# - the installation guide's commands, as written there, run by wine's cmd,
#   and the codes it lists are the MSI's.
# Prints one "ok - " or "FAILED - " line a check, then the counts; exits
# with 1 when a check failed.
#
# Usage: tests/windows/packages.sh OUT-DIR CAPTION
#   OUT-DIR holds Dosivane-VERSION-x64.msi and Dosivane-VERSION-portable-x64.zip
#   (VERSION as tools/packaging/package-windows.sh takes it); CAPTION is the caption of
#   the program's main window.
set -euo pipefail

fail() { echo "test-windows-packages: $*" >&2; exit 1; }

[ $# -eq 2 ] || { sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0" >&2; exit 2; }
out=$1 caption=$2
[[ $out = /* ]] || out=$PWD/$out
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh
install_missing wine64 xvfb xauth xdotool msitools unzip python3 python3-pefile ||
  fail "the packages needed to test the Windows packages could not be installed"

version=${DOSIVANE_VERSION:-$(dosivane_version)}
msi=$out/Dosivane-$version-x64.msi
zip=$out/Dosivane-$version-portable-x64.zip
for file in "$msi" "$zip"; do
  [ -f "$file" ] || fail "$file: no such file; build it with tools/packaging/package-windows.sh"
done

wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
[ -x "$wine" ] || wine=$(command -v wine64) || fail "wine64 not found"
[ -x "$wineserver" ] || wineserver=$(command -v wineserver) || fail "wineserver not found"

work=$PWD/build/wine-packages
rm -rf "$work"
mkdir -p "$work/prefix"
# No menu entries for the desktop outside the prefix, no offer to download
# Mono or Gecko.
export WINEPREFIX=$work/prefix WINEDEBUG=-all \
  WINEDLLOVERRIDES='winemenubuilder.exe=d;mscoree=;mshtml='
# French regional settings, as on the schools' computers, when the system
# has them.
if locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then export LC_ALL=fr_FR.UTF-8; else export LC_ALL=C.UTF-8; fi

passed=0 failed=0
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

# --- The portable zip -------------------------------------------------------

zip_holds_exactly_the_program_and_its_texts() {
  local expected
  expected=$(printf '%s\n' Dosivane/LISEZMOI.txt Dosivane/dosivane.exe Dosivane/licences/COPYING.txt \
                            Dosivane/licences/NOTICES-tiers.txt Dosivane/licences/Qt-LGPL-3.0.txt \
                            Dosivane/licences/SOURCES.txt)
  [ "$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)" = "$expected" ]
}

# Notepad of older Windows shows a text right when its lines end with CRLF
# and, when it is not ASCII, when it starts with UTF-8's byte order mark.
texts_open_right_in_notepad() {
  python3 - "$@" <<'PY'
import sys
bad = []
for name in sys.argv[1:]:
    data = open(name, "rb").read()
    if data.replace(b"\r\n", b"").find(b"\n") >= 0 or data.replace(b"\r\n", b"").find(b"\r") >= 0:
        bad.append(f"{name}: line ends other than CRLF")
    if not data.isascii():
        if not data.startswith(b"\xef\xbb\xbf"):
            bad.append(f"{name}: not ASCII and no UTF-8 byte order mark")
        try:
            data.decode("utf-8")
        except UnicodeDecodeError:
            bad.append(f"{name}: not UTF-8")
for line in bad:
    print("  " + line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
}

# The GPL-3.0, the LGPL-3.0, and the notices of the libraries bundled in the
# static Qt (zlib, libpng, PCRE2, FreeType, HarfBuzz, double-conversion), of
# none of the platforms or features it leaves out.
licences_cover_the_static_qt() {
  local dir=$1 library
  grep -q 'GNU GENERAL PUBLIC LICENSE' "$dir/COPYING.txt" && grep -q 'Version 3, 29 June 2007' "$dir/COPYING.txt" &&
    grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$dir/Qt-LGPL-3.0.txt" || return 1
  for library in zlib libpng pcre2 freetype harfbuzz-ng double-conversion; do
    grep -q "src/3rdparty/$library"$'\r$' "$dir/NOTICES-tiers.txt" ||
      { echo "  no notice of $library" >&2; return 1; }
  done
  for library in libjpeg xcb android wasm forkfd; do
    ! grep -q "src/3rdparty/$library"$'\r$' "$dir/NOTICES-tiers.txt" ||
      { echo "  a notice of $library, which this Qt leaves out" >&2; return 1; }
  done
}

# Where the source of this version and of its Qt is: the source archive of
# the version, and the Debian source package of the host's Qt, which the
# program was built with, with the options of its build.
texts_say_where_the_source_is() {
  local qt_source text
  qt_source=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
  for text in "$portable/LISEZMOI.txt" "$portable/licences/SOURCES.txt"; do
    grep -qF "dosivane-$version-source.tar.xz" "$text" && grep -qF "apt-get source qt6-base=$qt_source" "$text" &&
      grep -qF "https://snapshot.debian.org/package/qt6-base/${qt_source//+/%2B}/" "$text" ||
      { echo "  $(basename "$text") does not name both sources" >&2; return 1; }
  done
  grep -qF -- "-DBUILD_SHARED_LIBS=OFF"$'\r' "$portable/licences/SOURCES.txt" &&
    grep -qF -- "-DFEATURE_network=OFF"$'\r' "$portable/licences/SOURCES.txt" ||
    { echo "  SOURCES.txt does not give Qt's configure options" >&2; return 1; }
  grep -qF "msiexec /i Dosivane-$version-x64.msi /qn /norestart" "$portable/LISEZMOI.txt" ||
    { echo "  LISEZMOI.txt does not give the silent install of this version" >&2; return 1; }
}

# The version record's file version and texts, French, as Explorer shows
# them; the MSI's File table gives the same version and language, so that
# Windows Installer treats the program as the versioned file it is.
program_is_of_the_version() {
  local record file_row
  record=$(/usr/bin/python3 tools/packaging/pe-version.py "$portable/dosivane.exe") &&
    file_row=$(msiinfo export "$msi" File | tr -d '\r' | awk -F '\t' '$1 == "dosivane.exe" { print $5 "\t" $6 }') &&
    [ "$record" = "$version"$'\t'"$version"$'\t'"$version"$'\t'1036 ] && [ "$file_row" = "$version"$'\t'1036 ] ||
    { echo "  version record: ${record:-none}; the MSI's File table: ${file_row:-nothing}" >&2; return 1; }
}

unzip -q "$zip" -d "$work/zip"
portable=$work/zip/Dosivane
check "the zip holds exactly Dosivane/dosivane.exe, LISEZMOI.txt and licences/{COPYING,Qt-LGPL-3.0,NOTICES-tiers,SOURCES}.txt" \
  zip_holds_exactly_the_program_and_its_texts
check "the zip's texts have CRLF line ends, and a UTF-8 byte order mark where not ASCII" \
  texts_open_right_in_notepad "$portable/LISEZMOI.txt" "$portable"/licences/*.txt
check "the licence files hold the GPL-3.0, the LGPL-3.0 and the notices of the libraries in the static Qt only" \
  licences_cover_the_static_qt "$portable/licences"
check "LISEZMOI.txt and licences/SOURCES.txt say where the source of Dosivane $version and of its Qt is, and Qt's options" \
  texts_say_where_the_source_is
check "dosivane.exe's version record is $version, French, and the MSI installs it as a file of version $version" \
  program_is_of_the_version

# --- Wine: a display, one server, a new prefix ------------------------------

xvfb_pid="" program_pid="" server_started=""
cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "$server_started" ]; then "$wineserver" --kill 2>/dev/null || true; "$wineserver" --wait 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Xvfb on a display number picked at random, with an authorization cookie;
# another number when that one is taken. -noreset: see start_display in
# tools/lib/packages.sh.
export XAUTHORITY=$work/Xauthority
xvfb_log=$(new_log xvfb)
for _ in 1 2 3 4 5; do
  display=$((200 + RANDOM % 800))
  [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ] && continue
  : >"$XAUTHORITY"
  xauth -q -f "$XAUTHORITY" add ":$display" . "$(mcookie)"
  Xvfb ":$display" -auth "$XAUTHORITY" -screen 0 1280x1024x24 -nolisten tcp -noreset >>"$xvfb_log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:$display
  within --log "$xvfb_log" 10 sh -c "xdotool getdisplaygeometry >/dev/null 2>&1 || ! kill -0 $xvfb_pid" || true
  kill -0 "$xvfb_pid" 2>/dev/null && xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || fail "Xvfb did not start (see $xvfb_log)"

# One wine server for the whole test: by default it exits a few seconds after
# each program, and a program starting just then loses its connection.
"$wineserver" --persistent >>"$(new_log wineserver)" 2>&1 || fail "wineserver did not start"
server_started=yes
"$wine" wineboot --init >"$work/wineboot.log" 2>&1 || fail "wine could not make its prefix (see $work/wineboot.log)"

# --- Install ----------------------------------------------------------------

install_dir=$WINEPREFIX/drive_c/Program\ Files/Dosivane
property() { msiinfo export "$1" Property | tr -d '\r' | awk -F '\t' -v name="$2" '$1 == name { print $2 }'; }

# The Start-menu shortcuts named Dosivane. Windows puts a per-machine one
# among all users' programs; wine's msi puts it in the user's own Start menu,
# whatever ALLUSERS says: either counts.
shortcuts() {
  local lnk
  for lnk in "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Dosivane.lnk" \
             "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Dosivane.lnk; do
    [ -f "$lnk" ] && echo "$lnk"
  done
  return 0
}
one_shortcut_to_the_program() {
  local found
  found=$(shortcuts)
  [ -n "$found" ] && [ "$(echo "$found" | wc -l)" -eq 1 ] &&
    grep -qaF 'C:\Program Files\Dosivane\dosivane.exe' "$found"
}

# The entries of the list of programs named Dosivane, one a line: product
# code, DisplayName, DisplayVersion, Publisher, Comments, URLInfoAbout,
# HelpLink and Contact, tab-separated.
programs_list() {
  local reg=$work/uninstall.reg
  rm -f "$reg"
  "$wine" reg export 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' "$(windows_path "$reg")" /y \
    >/dev/null 2>&1 || return 0
  python3 - "$reg" <<'PY'
import re, sys
entries, key = {}, None
for line in open(sys.argv[1], encoding="utf-16").read().splitlines():
    if line.startswith("["):
        key = line.strip("[]").rsplit("\\", 1)[-1]
        entries[key] = {}
    elif key and (m := re.match(r'"((?:[^"\\]|\\.)*)"="((?:[^"\\]|\\.)*)"$', line)):
        entries[key][m[1]] = re.sub(r"\\(.)", r"\1", m[2])
for code, values in entries.items():
    if values.get("DisplayName") == "Dosivane":
        print("\t".join([code] + [values.get(name, "") for name in
                                  ("DisplayName", "DisplayVersion", "Publisher", "Comments",
                                   "URLInfoAbout", "HelpLink", "Contact")]))
PY
}
# The project's address and contact, as the MSI carries them: the address
# of project() in CMakeLists.txt.
homepage=$(property "$msi" ARPURLINFOABOUT)
contact=$(property "$msi" ARPCONTACT)
check "the MSI names the project's address, $homepage, and its contact, $contact" \
  test "$homepage" = "$(dosivane_homepage)" -a -n "$contact"
listed_as() { # product code, version: the one entry, with its publisher, French comment, address and contact
  local entries expected
  entries=$(programs_list)
  expected=$(printf '%s\t%s\t%s\t%s\t' "$1" Dosivane "$2" Dosivane)
  [ "$(echo "$entries" | grep -c .)" -eq 1 ] && [[ $entries == "$expected"* ]] &&
    [[ $entries == *"préparation de solutions"* ]] &&
    [[ $entries == *$'\t'"$homepage"$'\t'"$homepage"$'\t'"$contact" ]] ||
    { echo "  list of programs: ${entries:-nothing}" >&2; return 1; }
}
licences_installed() {
  local file
  for file in COPYING.txt Qt-LGPL-3.0.txt NOTICES-tiers.txt SOURCES.txt; do
    cmp -s "$install_dir/licences/$file" "$portable/licences/$file" || return 1
  done
}
# Each run keeps a verbose log, of its own unless the command names one. A
# run refused with 1618, another installation still running (the one before,
# ending), is tried again for up to a minute, as deployment tools do; one
# that fails says its exit status and shows the end of its log. Wine hands
# a program's exit status to bash in its low 8 bits only: 1618 arrives as 82,
# 1603 as 67.
msiexec_runs=0
msiexec() {
  local own_log=$work/msiexec.$((msiexec_runs += 1)).log log status arguments=("$@") i tries=0
  log=$own_log
  for ((i = 0; i + 1 < $#; i++)); do
    [[ ${arguments[i],,} != /l* ]] || log=${arguments[i + 1]}
  done
  [ "$log" != "$own_log" ] || arguments+=(/l*v "$(windows_path "$own_log")")
  while status=0; "$wine" msiexec "${arguments[@]}" >>"$work/msiexec.log" 2>&1 || status=$?
        [ "$status" -eq $((1618 % 256)) ] && [ $((tries += 1)) -le 30 ]; do
    sleep 2
  done
  [ "$status" -eq 0 ] && return 0
  echo "  msiexec $* exited with $status; the end of $log:" >&2
  tail -n 15 "$log" 2>/dev/null | iconv -f CP1252 -t UTF-8 | sed 's/^/    /' >&2
  return "$status"
}
# Windows commands as a batch file run by wine's cmd, which end by echoing
# %ERRORLEVEL%, msiexec's whole exit status through start /wait: the batch's
# output must end with the expected one. A run refused with 1618 is tried
# again, as msiexec() does.
batch_ends_with_status() { # name, commands, expected exit status
  local status tries=0
  printf '%s\r\n' "$2" >"$work/$1.bat"
  while "$wine" cmd /c "$(windows_path "$work/$1.bat")" >"$work/$1.out" 2>&1
        status=$(tr -d '\r' <"$work/$1.out" | grep -E '^[0-9]+$' | tail -n 1)
        [ "$status" = 1618 ] && [ $((tries += 1)) -le 30 ]; do
    sleep 2
  done
  [ "$status" = "$3" ] || { echo "  the commands printed the exit status '${status:-none}':" >&2
                            tr -d '\r' <"$work/$1.out" | tail -n 10 | sed 's/^/    /' >&2; return 1; }
}
# The installation guide's Windows commands, as written there; the guide's
# MSI folder, C:\Dosivane, holds the MSI (and the log the install writes).
# The guide's PowerShell commands (Get-AuthenticodeSignature, Get-FileHash,
# Get-WinEvent) and its group-policy steps are not run: wine has no
# PowerShell, no Application event log that Windows Installer writes to and
# no Active Directory.
guide_folder=$WINEPREFIX/drive_c/Dosivane
mkdir -p "$guide_folder"
cp "$msi" "$guide_folder/"
guide_commands() { # name of the guide's block, expected exit status
  local commands
  commands=$(doc_block docs/guide-installation.md "$1") || return 1
  batch_ends_with_status "$1" "$commands" "$2"
}
installation_logged() { [ -s "$guide_folder/dosivane-installation.log" ]; }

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
  "$wine" start /unix "${launcher:-$install_dir/dosivane.exe}" >"$work/program.log" 2>&1 &&
    within 60 window_shows
}
check "the Start-menu shortcut starts the program, whose window \"$caption\" shows within 60 s" \
  starts_and_shows_its_window
check "the program ends when its window is closed with Alt+F4" closes_with_alt_f4
# A program still running would keep its files from being removed: end it,
# whatever the checks above found, so that those below test the uninstall.
if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then kill "$program_pid" 2>/dev/null || true; fi
"$wine" taskkill /f /im dosivane.exe >/dev/null 2>&1 || true

# --- Uninstall --------------------------------------------------------------

nothing_left() {
  local left=""
  [ -e "$install_dir" ] && left+=" C:\\Program Files\\Dosivane;"
  [ -n "$(shortcuts)" ] && left+=" the shortcut;"
  [ -n "$(programs_list)" ] && left+=" the entry in the list of programs;"
  "$wine" reg query 'HKLM\Software\Dosivane' >/dev/null 2>&1 && left+=" HKLM\\Software\\Dosivane;"
  [ -z "$left" ] || { echo "  left behind:$left" >&2; return 1; }
}
check "the installation guide's cd, start /wait msiexec /x $(basename "$msi") /qn /norestart print the exit status 0" \
  guide_commands guide-msi-remove 0
check "the uninstall removes the program's folder, the shortcut and the entry in the list of programs" nothing_left

# --- Upgrade ----------------------------------------------------------------

# Packages of other versions, 1.0.0.1 and 1.0.1.0 after 1.0.0.0: the same
# package with a new product code, a new package code and that version in the
# properties and the upgrade rules, as tools/packaging/package-windows.sh makes it.
# Its product code goes to $work/code-VERSION.
next=${version%.*}.$((${version##*.} + 1))
later=$(echo "$version" | awk -F. '{ print $1 "." $2 "." $3 + 1 "." $4 }')
make_package() { # version
  local code package file=$work/Dosivane-$1-x64.msi
  code="{$(tr a-f A-F </proc/sys/kernel/random/uuid)}"
  package="{$(tr a-f A-F </proc/sys/kernel/random/uuid)}"
  cp "$msi" "$file"
  msiinfo export "$file" Property |
    awk -v code="$code" -v other_version="$1" 'BEGIN { FS = OFS = "\t" }
      $1 == "ProductCode" { $2 = code "\r" } $1 == "ProductVersion" { $2 = other_version "\r" } { print }' \
    >"$work/Property.idt"
  msiinfo export "$file" Upgrade | sed "s/\t${version//./\\.}\t/\t$1\t/" >"$work/Upgrade.idt"
  (cd "$work" && msibuild "$file" -i Property.idt -i Upgrade.idt -s "Dosivane $1" Dosivane "x64;1036" "$package") &&
    [ "$(property "$file" ProductVersion)" = "$1" ] && echo "$code" >"$work/code-$1"
}
make_packages() { make_package "$next" && make_package "$later"; }
check "packages of $next and $later can be made from this one" make_packages
next_code=$(cat "$work/code-$next" 2>/dev/null || true)
later_code=$(cat "$work/code-$later" 2>/dev/null || true)
install_over() { # installed package, then the package installed over it
  msiexec /i "$(windows_path "$1")" /qn /norestart && msiexec /i "$(windows_path "$2")" /qn /norestart
}
only_listed() { # product code, version: the one entry, and the program installed
  listed_as "$1" "$2" && [ -f "$install_dir/dosivane.exe" ] && one_shortcut_to_the_program
}
check "installing $next over $version exits with 0" install_over "$msi" "$work/Dosivane-$next-x64.msi"
check "$next replaces $version: one entry in the list of programs, $next's, and the program installed" \
  only_listed "$next_code" "$next"
# Windows Installer compares the first three fields of versions only: the
# guide says that a package differing in the fourth field alone replaces the
# installed one both ways.
check "installing $version over $next exits with 0" msiexec /i "$(windows_path "$msi")" /qn /norestart
check "$version replaces $next, the fourth field being ignored: one entry, $version's" \
  only_listed "$product_code" "$version"
check "the installation guide's start /wait msiexec /x {product code} /qn /norestart prints the exit status 0" \
  guide_commands guide-msi-remove-product-code 0
check "and leaves nothing of $version or $next behind" nothing_left

# An older version than the installed one, in the first three fields, is
# refused with 1603: the installed version is found as a newer one and the
# launch condition stops the install. Windows shows and logs the condition's
# message, which the guide quotes; wine does neither, so the package's own
# condition is read.
refused_as_older() {
  batch_ends_with_status refused "start /wait msiexec /i $(windows_path "$msi") /qn /norestart /l*v $(windows_path "$work/refused.log")
echo %ERRORLEVEL%" 1603 &&
    grep -qaF "WIX_DOWNGRADE_DETECTED = $later_code" "$work/refused.log" &&
    msiinfo export "$msi" LaunchCondition | tr -d '\r' |
      grep -qxF "NOT WIX_DOWNGRADE_DETECTED"$'\t'"Une version plus récente de Dosivane est déjà installée." &&
    grep -qF "« Une version plus récente de Dosivane est déjà installée »" docs/guide-installation.md
}
check "installing $later over $version exits with 0" install_over "$msi" "$work/Dosivane-$later-x64.msi"
check "installing $version over $later exits with 1603, stopped by the launch condition whose message the guide quotes" \
  refused_as_older
check "$later stays installed" only_listed "$later_code" "$later"
uninstall_leaves_nothing() { msiexec /x "$(windows_path "$work/Dosivane-$later-x64.msi")" /qn /norestart && nothing_left; }
check "uninstalling $later leaves nothing behind" uninstall_leaves_nothing

echo "windows packages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
