# The portable zip's checks (tests/windows/packages.sh).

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
