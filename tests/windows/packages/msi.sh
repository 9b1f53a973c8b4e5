# The helpers of the Windows packages' test (tests/windows/packages.sh) that
# install, look at and remove the MSI under wine.

# A Unix path as wine's Z: drive shows it.
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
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
  "$DOSIVANE_WINE" reg export 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' "$(windows_path "$reg")" /y \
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
  while status=0; "$DOSIVANE_WINE" msiexec "${arguments[@]}" >>"$work/msiexec.log" 2>&1 || status=$?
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
  while "$DOSIVANE_WINE" cmd /c "$(windows_path "$work/$1.bat")" >"$work/$1.out" 2>&1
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
guide_commands() { # name of the guide's block, expected exit status
  local commands
  commands=$(doc_block docs/guide-installation.md "$1") || return 1
  batch_ends_with_status "$1" "$commands" "$2"
}
installation_logged() { [ -s "$guide_folder/dosivane-installation.log" ]; }

# Nothing of an uninstalled Dosivane left: the folder, the shortcut, the
# entry in the list of programs, the registry key.
nothing_left() {
  local left=""
  [ -e "$install_dir" ] && left+=" C:\\Program Files\\Dosivane;"
  [ -n "$(shortcuts)" ] && left+=" the shortcut;"
  [ -n "$(programs_list)" ] && left+=" the entry in the list of programs;"
  "$DOSIVANE_WINE" reg query 'HKLM\Software\Dosivane' >/dev/null 2>&1 && left+=" HKLM\\Software\\Dosivane;"
  [ -z "$left" ] || { echo "  left behind:$left" >&2; return 1; }
}
