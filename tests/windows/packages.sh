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
# The checks are in tests/windows/packages/, a file a job: the zip's, the
# helpers that drive the MSI under wine, the install's, the upgrades'.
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
install_missing wine64 xvfb x11-utils xdotool msitools unzip python3 python3-pefile ||
  fail "the packages needed to test the Windows packages could not be installed"

version=${DOSIVANE_VERSION:-$(dosivane_version)}
msi=$out/Dosivane-$version-x64.msi
zip=$out/Dosivane-$version-portable-x64.zip
for file in "$msi" "$zip"; do
  [ -f "$file" ] || fail "$file: no such file; build it with tools/packaging/package-windows.sh"
done

work=$PWD/build/wine-packages
rm -rf "$work"
mkdir -p "$work"
# French regional settings, as on the schools' computers, when the system
# has them.
if locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then export LC_ALL=fr_FR.UTF-8; else export LC_ALL=C.UTF-8; fi

source tests/windows/packages/zip.sh

# Wine in a new prefix, with one server and a display of its own. No menu
# entries for the desktop outside the prefix, no offer to download Mono or
# Gecko. The program the checks start is ended too, whatever happens.
export WINEDLLOVERRIDES='winemenubuilder.exe=d;mscoree=;mshtml='
program_pid=""
cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then kill "$program_pid" 2>/dev/null || true; fi
  stop_wine_session
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
start_wine_session "$work/prefix" || fail "wine could not start in a new prefix, with its server and an Xvfb display"

source tests/windows/packages/msi.sh
source tests/windows/packages/install.sh
source tests/windows/packages/upgrade.sh

check_summary "windows packages"
