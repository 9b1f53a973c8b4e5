#!/usr/bin/env bash
# Checks Debian packages as Debian checks its own:
#   tests/debian/check-packages.sh DEB...
# For each package:
# - lintian --pedantic: an error or a warning fails; the informational and
#   pedantic tags are shown;
# - its copyright file parses as a machine-readable (DEP-5) copyright file,
#   which lintian checks in source packages only;
# - the latest entry of its changelog is the package's version;
# - mandoc -Tlint finds nothing to warn about in its manual pages, dates
#   included, which lintian does not read;
# - hardening-check on every ELF file it installs: position-independent
#   executable, stack protector, _FORTIFY_SOURCE functions, read-only
#   relocations and immediate binding. Control-flow protection
#   (-fcf-protection), which Debian 12's dpkg-buildflags does not give, is
#   not required.
# hardening-check and lintian read the ELF files themselves, so packages of
# any architecture are checked on this one.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

[ $# -gt 0 ] || { echo "usage: tests/debian/check-packages.sh DEB..." >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/dosivane-deb-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0 failed=0

# lintian's tags, all shown; its status fails on an error or a warning. As
# root it says it would rather not be: that line alone is left out.
lintian_clean() { # deb
  lintian --pedantic --display-info --fail-on error,warning "$1" 2> >(grep -v 'running with root privileges' >&2) |
    sed 's/^/    /'
}
# Debian's python3 has python3-debian, whatever python3 comes first on PATH.
copyright_parses() { # copyright file
  /usr/bin/python3 - "$1" <<'PY'
import sys
from debian.copyright import Copyright, Error
try:
    with open(sys.argv[1], encoding="utf-8") as file:
        Copyright(file, strict=True)
except (Error, OSError) as error:
    sys.exit(f"    {error}")
PY
}
# hardening-check disassembles with the host's objdump, which cannot read
# another architecture's code, for a check of x86 code alone (stack clash
# protection, not required): that complaint is left out.
hardened() { # ELF file
  hardening-check --nocfprotection "$1" 2> >(grep -v -e "can't disassemble for architecture" -e '^$' >&2) | sed 's/^/    /'
}
manual_page_clean() { # manual page, compressed
  gzip -dc "$1" | mandoc -Tlint -W warning
}
changelog_version_is() { # changelog.gz, version
  gzip -dc "$1" >"$work/changelog"
  [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$2" ]
}

for deb in "$@"; do
  [ -f "$deb" ] || { echo "no such package: $deb" >&2; exit 1; }
  package=$(dpkg-deb --field "$deb" Package)
  version=$(dpkg-deb --field "$deb" Version)
  name=${package}_${version}_$(dpkg-deb --field "$deb" Architecture)
  echo "== $name"
  check "$name: lintian --pedantic reports no error or warning" lintian_clean "$deb"
  tree=$(mktemp -d "$work/$name.XXXXXX")
  dpkg-deb -x "$deb" "$tree"
  doc=$tree/usr/share/doc/$package
  check "$name: its copyright file is machine-readable" copyright_parses "$doc/copyright"
  check "$name: its changelog's latest entry is version $version" changelog_version_is "$doc/changelog.gz" "$version"
  while IFS= read -r -d '' page; do
    check "$name: mandoc -Tlint finds nothing to warn about in /${page#"$tree"/}" manual_page_clean "$page"
  done < <(find "$tree/usr/share/man" -type f -name '*.gz' -print0 2>/dev/null | LC_ALL=C sort -z)
  while IFS= read -r -d '' file; do
    [ "$(od -An -tx1 -N4 "$file" | tr -d ' \n')" = 7f454c46 ] || continue
    check "$name: hardening-check /${file#"$tree"/}" hardened "$file"
  done < <(find "$tree" -type f -print0 | LC_ALL=C sort -z)
done

echo "Debian package checks: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
