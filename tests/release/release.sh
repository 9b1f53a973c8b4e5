#!/usr/bin/env bash
# Tests the release command (tools/release/release.sh) with throw-away keys it makes
# itself: an OpenPGP key in a temporary GNUPGHOME, a self-signed code-signing
# certificate as a PKCS#12 file and the same key on a PKCS#11 token
# (SoftHSM2), and a time-stamping authority on 127.0.0.1.
#   tests/release/release.sh [--compare "PACKAGE..."]
# Clones the checked-out commit twice. The first clone makes the whole
# release, signed from the PKCS#12 file, whose signatures are then verified,
# and shown to fail on a changed byte; the signed program and MSI are checked
# to be the unsigned ones with their signatures attached; the commands the
# README gives users run as written in the release's folder. The second
# clone, in another folder of another name and depth, later, with another
# umask, time zone and locale (fr_FR.UTF-8), its Qt for Windows at another
# path and its Windows packages signed through the PKCS#11 token, makes the
# release again (by default every package; with --compare, only the packages
# named, "amd64 web source" say), and every file it made must be the same
# bytes as the first one's, signatures aside; diffoscope shows any
# difference. No path of the builders' machine may be in the program.
#
# Its parts, in tests/release/: the throw-away keys (keys.sh), the same bytes
# twice and no path of the builders' machine (reproducible.sh), the
# signatures (signatures.sh), what users are told to run (documented.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

compare=(amd64 arm64 windows web source)
if [ "${1:-}" = --compare ]; then
  read -r -a compare <<<"$2"
  shift 2
fi
[ $# -eq 0 ] || { echo "usage: tests/release/release.sh [--compare \"PACKAGE...\"]" >&2; exit 2; }

version=$(dosivane_version)
commit=$(git rev-parse HEAD)
commit_time=$(git log -1 --format=%ct "$commit")
work=$(mktemp -d "${TMPDIR:-/tmp}/dosivane-release-test.XXXXXX")
authority_pid=""
cleanup() {
  [ -z "$authority_pid" ] || kill "$authority_pid" 2>/dev/null || true
  gpgconf --homedir "$work/gnupg" --kill all 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source tests/release/keys.sh

# --- Two releases of one commit --------------------------------------------------

# The second release builds against a copy of Qt for Windows at another path,
# as another builder whose cache lies elsewhere would (hard links where the
# file system allows them).
qt=$(tools/qt-windows/build.sh | tail -n 1)
other_cache=$work/another-cache
mkdir "$other_cache"
cp -al "$qt" "$other_cache/" 2>/dev/null || cp -a "$qt" "$other_cache/"

release_in() { # folder, umask, then the release's environment as NAME=VALUE..., --, packages...
  local folder=$1 mask=$2 environment=()
  shift 2
  while [ "$1" != -- ]; do environment+=("$1"); shift; done
  shift
  (umask "$mask" && git clone --quiet --no-local "$PWD" "$folder" && git -C "$folder" checkout --quiet "$commit")
  echo "test-release: release of $* in $folder (umask $mask, ${environment[*]%%=*})"
  (cd "$folder" && umask "$mask" && env "${environment[@]}" bash tools/release/release.sh --test-release "$@") 2>&1 | tee "$folder.log"
}
first=$work/first/dosivane second=$work/b/un/autre/dossier/dosivane-bis
release_in "$first" 022 TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8 -- amd64 arm64 windows web source
# Another folder, umask, time zone and locale, Qt elsewhere, the token's key,
# and a later time.
sleep 2
release_in "$second" 077 TZ=Pacific/Auckland LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8 DOSIVANE_CACHE_DIR="$other_cache" \
  "${token_signing[@]}" -- "${compare[@]}"

dist=$first/dist/$version

# --- What the release refuses -----------------------------------------------------

# Without --test-release, the placeholder address and contact of
# CMakeLists.txt stop the release before it builds anything.
refuses_placeholders() {
  local status=0
  (cd "$first" && bash tools/release/release.sh amd64) >"$work/placeholders.log" 2>&1 || status=$?
  [ "$status" -ne 0 ] && grep -q 'placeholder' "$work/placeholders.log" && grep -qF -- --test-release "$work/placeholders.log" ||
    { sed 's/^/    /' "$work/placeholders.log"; false; }
}
check "without --test-release, the release refuses the placeholder address and contact of CMakeLists.txt" \
  refuses_placeholders
# A package it needs missing (dpkg-query, first on the PATH, says that
# apt-utils is not installed): the release names it, says how to install
# it and stops, and runs neither apt-get nor sudo (stand-ins that record
# their call).
installs_nothing() {
  local fake=$work/fake-bin status=0
  mkdir -p "$fake"
  printf '#!/bin/sh\nfor a; do [ "$a" = apt-utils ] && exit 1; done\nexec /usr/bin/dpkg-query "$@"\n' >"$fake/dpkg-query"
  printf '#!/bin/sh\necho "$0 $*" >>"%s"\nexit 1\n' "$work/installers.log" >"$fake/apt-get"
  cp "$fake/apt-get" "$fake/sudo"
  chmod +x "$fake"/*
  (cd "$first" && PATH=$fake:$PATH bash tools/release/release.sh --test-release amd64) >"$work/missing.log" 2>&1 || status=$?
  [ "$status" -ne 0 ] && grep -q 'missing Debian packages: apt-utils$' "$work/missing.log" &&
    grep -q '^  apt-get install --no-install-recommends apt-utils$' "$work/missing.log" && [ ! -e "$work/installers.log" ] ||
    { sed 's/^/    /' "$work/missing.log" "$work/installers.log" 2>/dev/null; false; }
}
check "with a package missing, the release names it, says how to install it, installs nothing and stops" installs_nothing
check "the release printed the MSI's ProductCode" \
  grep -qF "ProductCode is $(msiinfo export "$dist/Dosivane-$version-x64.msi" Property | tr -d '\r' |
                             awk -F '\t' '$1 == "ProductCode" { print $2 }') (Dosivane $version)" "$first.log"

source tests/release/reproducible.sh
source tests/release/signatures.sh
source tests/release/documented.sh

# --- Debian packages -------------------------------------------------------------

# lintian --pedantic and hardening-check on the release's three Debian packages
# (tests/debian/check-packages.sh).
check "the release's Debian packages pass lintian --pedantic and hardening-check" \
  bash tests/debian/check-packages.sh "$dist/dosivane_${version}_amd64.deb" "$dist/dosivane_${version}_arm64.deb" \
    "$dist/apt/pool/main/d/dosivane-archive-keyring/dosivane-archive-keyring_${version}_all.deb"

check_summary "release test"
