#!/usr/bin/env bash
# Builds the two Windows packages of Dosivane from the static dosivane.exe:
#   OUT/Dosivane-VERSION-x64.msi            Windows Installer package, per machine
#   OUT/Dosivane-VERSION-portable-x64.zip   Dosivane/dosivane.exe, Dosivane/LISEZMOI.txt
#                                           and Dosivane/licences/
# Both carry the licence texts in a licences folder beside the program:
# COPYING.txt (GPL-3.0), Qt-LGPL-3.0.txt and NOTICES-tiers.txt, written by
# tools/packaging/qt-notices.py from the licences of the static Qt, and SOURCES.txt,
# where to get the source of this Dosivane and of its Qt (Debian's qt6-base
# source package, and the options Qt was configured with), which the GPL and
# the LGPL ask for; LISEZMOI.txt says it too. The project's address
# (HOMEPAGE_URL of project() in CMakeLists.txt) and its maintainers' contact
# (DOSIVANE_CONTACT in CMakeLists.txt, the Debian package's too)
# go into these texts and into the MSI's entry in the list of programs.
#
# Reproducible: the same program and version give the same bytes. The MSI's
# product and package codes are derived from the version, its dates and its
# files' dates are SOURCE_DATE_EPOCH (by default the commit's time), and the
# zip holds its entries in name order with that time.
#
# Usage: tools/packaging/package-windows.sh DOSIVANE.EXE QT-PREFIX OUT-DIR
#   QT-PREFIX is the static Qt the program was linked with, which
#   tools/qt-windows/build.sh built from the source of the host's qt6-base
#   (its licenses/ folder and its version are read). The version is
#   DOSIVANE_VERSION, by default the one of project() in CMakeLists.txt; the
#   icon is DOSIVANE_ICON, by default app/dosivane.ico.
set -euo pipefail

fail() { echo "package-windows: $*" >&2; exit 1; }

[ $# -eq 3 ] || { sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0" >&2; exit 2; }
absolute() { [[ $1 = /* ]] && echo "$1" || echo "$PWD/$1"; }
exe=$(absolute "$1") qt=$(absolute "$2") out=$(absolute "$3")
cd "$(dirname "$0")/../.."
icon=$(absolute "${DOSIVANE_ICON:-app/dosivane.ico}")

source tools/lib/workshop.sh
source tools/qt-windows/lib.sh
# wixl builds the MSI; msitools' msibuild and msiinfo amend and read it.
install_missing wixl msitools faketime zip python3 python3-pefile ||
  fail "the packages needed to build the Windows packages could not be installed"

version=${DOSIVANE_VERSION:-$(dosivane_version)}
# Windows Installer versions: major and minor below 256, build below 65536.
[[ $version =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)\.([0-9]+)$ ]] &&
  [ "${BASH_REMATCH[1]}" -lt 256 ] && [ "${BASH_REMATCH[2]}" -lt 256 ] && [ "${BASH_REMATCH[3]}" -lt 65536 ] ||
  fail "version '$version' is not of the form A.B.C.D that Windows Installer takes (A, B < 256, C < 65536)"

[ -f "$exe" ] || fail "$exe: no such file"
# A 64-bit Windows program: "MZ", then at the offset stored at 0x3c the PE
# signature and the machine x86-64 (0x8664).
pe_offset=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
[ "$(head -c2 "$exe")" = MZ ] && [ -n "$pe_offset" ] &&
  [ "$(od -An -tx1 -j"$pe_offset" -N6 "$exe" | tr -d ' \n')" = 504500006486 ] ||
  fail "$exe is not a 64-bit Windows program"
[ -d "$qt/licenses" ] || fail "$qt/licenses: no such folder; is $qt the static Qt for Windows?"
[ -f "$icon" ] && [ "$(od -An -tx1 -N4 "$icon" | tr -d ' \n')" = 00000100 ] ||
  fail "$icon: not a Windows icon (.ico); set DOSIVANE_ICON to the program's icon"

# What the texts and the MSI say of the project and of its Qt.
homepage=$(dosivane_homepage)
contact=$(dosivane_contact)
[ -n "$homepage" ] && [ -n "$contact" ] ||
  fail "no HOMEPAGE_URL in project() of CMakeLists.txt, or no DOSIVANE_CONTACT there"
commit=$(git rev-parse HEAD 2>/dev/null) || commit="inconnue (paquet construit hors d'un dépôt git)"
qt_version=$(sed -n 's/^QT_VERSION = //p' "$qt/mkspecs/qconfig.pri" 2>/dev/null)
qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools 2>/dev/null) || true
[ -n "$qt_version" ] && [ "${qt_source_version%%+*}" = "$qt_version" ] ||
  fail "$qt holds Qt '${qt_version:-?}', the host's qt6-base is '${qt_source_version:-not installed}': build Qt for Windows again (tools/qt-windows/build.sh)"
# The options Qt was configured with.
qt_options=$(qt_windows_options | sed 's/^/    /')

# TEMPLATE with each @NAME@ replaced by its value, written as Notepad reads
# it: UTF-8 with a byte order mark, CRLF line ends.
fill_template() { # template, output, NAME=VALUE...
  python3 - "$@" <<'PY'
import re, sys
template, output, *pairs = sys.argv[1:]
text = open(template, encoding="utf-8").read()
for pair in pairs:
    name, value = pair.split("=", 1)
    text = text.replace(f"@{name}@", value)
if left := re.findall(r"@[A-Z_]+@", text):
    sys.exit(f"{template}: no value for {', '.join(sorted(set(left)))}")
open(output, "w", encoding="utf-8-sig", newline="\r\n").write(text)
PY
}

epoch=$(source_date_epoch)
# A command run in UTC at the commit's time, for the tools that write the time
# of their run.
at_commit_time() {
  TZ=UTC faketime -f "@$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" "$@"
}
# Codes derived from the upgrade code and the version (name-based UUIDs):
# each version has its own, and every build of one version the same. The
# upgrade code is written in upper case, as Windows Installer wants its GUIDs.
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' packaging/windows/dosivane.wxs)
[ -n "$upgrade_code" ] || fail "no upper-case UpgradeCode in packaging/windows/dosivane.wxs"
derived_code() { # what
  python3 -c 'import sys, uuid; print("{%s}" % str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
    "$upgrade_code" "$1 $version"
}
product_code=$(derived_code product)
package_code=$(derived_code package)

mkdir -p "$out"
stage=$(mktemp -d "$out/.package-windows.XXXXXX")
trap 'rm -rf "$stage"' EXIT
app=$stage/Dosivane
mkdir -p "$app/licences"
cp "$exe" "$app/dosivane.exe"
python3 tools/packaging/qt-notices.py windows "$qt/licenses" "$app/licences" ||
  fail "the licence files could not be written"
texts=(VERSION="$version" HOMEPAGE="$homepage" COMMIT="$commit" QT_VERSION="$qt_version"
       QT_SOURCE_VERSION="$qt_source_version"
       QT_SOURCE_URL="https://snapshot.debian.org/package/qt6-base/${qt_source_version//+/%2B}/"
       QT_OPTIONS="$qt_options")
fill_template packaging/windows/LISEZMOI.txt.in "$app/LISEZMOI.txt" "${texts[@]}" &&
  fill_template packaging/windows/SOURCES.txt.in "$app/licences/SOURCES.txt" "${texts[@]}" ||
  fail "LISEZMOI.txt or SOURCES.txt could not be written"

msi=$out/Dosivane-$version-x64.msi
zip=$out/Dosivane-$version-portable-x64.zip
rm -f "$msi" "$zip"

echo "package-windows: building $(basename "$msi")" >&2
# wixl finds files by paths relative to the folder it runs in only. It
# reports some faults, an attribute it does not know or a failed check, as
# GLib messages and still exits with 0: any such message is a failure.
# The cabinet keeps each file's date in local time, the summary the time of
# the build: the files get the commit's time, and wixl runs in UTC at it.
cp "$icon" "$stage/dosivane.ico"
chmod -R u+rw,go-w,a+rX "$app"
find "$app" "$stage/dosivane.ico" -exec touch --date="@$epoch" {} +
if ! (cd "$stage" && at_commit_time wixl -a x64 -D Version="$version" -D ProductCode="$product_code" -D SourceDir=Dosivane \
        -D IconFile=dosivane.ico -D HomepageUrl="$homepage" -D Contact="$contact" \
        -o package.msi "$OLDPWD/packaging/windows/dosivane.wxs") 2>"$stage/wixl.log" ||
   grep -qE 'WARNING|CRITICAL|ERROR' "$stage/wixl.log"; then
  cat "$stage/wixl.log" >&2
  fail "wixl could not build the MSI from packaging/windows/dosivane.wxs"
fi

# What wixl 0.101 leaves out of the package, set afterwards:
# - the database's code page: wixl writes the strings in Windows-1252 but
#   marks the database neutral, which Windows would read in the computer's
#   own code page; 1252 makes the accents right everywhere;
# - the upgrade of the same version (IncludeMaximum="yes"), which wixl
#   ignores: without it a build differing in the fourth version field only
#   would install beside the one it should replace;
# - the package's language, French, in the summary's template;
# - the program's file version and language, from its version record, which
#   wixl does not read: without them Windows Installer takes the program for
#   an unversioned file, whose replacement it decides by dates.
printf '\r\n\r\n1252\t_ForceCodepage\r\n' >"$stage/_ForceCodepage.idt"
msiinfo export "$stage/package.msi" Upgrade |
  awk 'BEGIN { FS = OFS = "\t" }
       $7 ~ /^WIX_UPGRADE_DETECTED\r?$/ && int($5 / 512) % 2 == 0 { $5 += 512 } { print }' >"$stage/Upgrade.idt"
IFS=$'\t' read -r file_version _ _ file_languages < <(/usr/bin/python3 tools/packaging/pe-version.py "$app/dosivane.exe") ||
  fail "$exe has no version record"
msiinfo export "$stage/package.msi" File |
  awk -v version="$file_version" -v languages="$file_languages" 'BEGIN { FS = OFS = "\t" }
       $1 == "dosivane.exe" { $5 = version; $6 = languages } { print }' >"$stage/File.idt"
(cd "$stage" && at_commit_time msibuild package.msi -i _ForceCodepage.idt -i Upgrade.idt -i File.idt \
   -s "Dosivane $version" Dosivane "x64;1036" "$package_code") ||
  fail "msibuild could not amend the MSI"
# Each table read whole before it is searched: grep -q stopping early would
# fail msiinfo's writing, and so the pipe. The code page's table ends in a
# NUL byte, which bash would drop with a warning.
table() { msiinfo export "$stage/package.msi" "$1" | tr -d '\0'; }
[[ $(table _ForceCodepage) == *$'\n1252\t'* ]] &&
  [[ $(table Upgrade) == *$'\t768\t\tWIX_UPGRADE_DETECTED'* ]] &&
  [[ $(table File) == *$'\ndosivane.exe\t'*$'\t'"$file_version"$'\t'"$file_languages"$'\t'* ]] ||
  fail "the MSI's code page, upgrade rule or file version did not take"
mv "$stage/package.msi" "$msi"

echo "package-windows: building $(basename "$zip")" >&2
reproducible_zip "$stage" "$zip" Dosivane || fail "zip could not build $zip"

for file in "$msi" "$zip"; do
  printf '%s\t%s bytes\n' "$file" "$(stat -c %s "$file")"
done
