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
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

compare=(amd64 arm64 windows web source)
if [ "${1:-}" = --compare ]; then
  read -r -a compare <<<"$2"
  shift 2
fi
[ $# -eq 0 ] || { echo "usage: tests/release/release.sh [--compare \"PACKAGE...\"]" >&2; exit 2; }
compares() { [[ " ${compare[*]} " == *" $1 "* ]]; }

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
passed=0 failed=0

# --- Throw-away keys ------------------------------------------------------------

export DOSIVANE_GPG_HOME=$work/gnupg
mkdir -m 700 "$DOSIVANE_GPG_HOME"
gpg --homedir "$DOSIVANE_GPG_HOME" --batch --quiet --pinentry-mode loopback --passphrase '' \
  --quick-gen-key "Dosivane test release <release-test@dosivane.invalid>" rsa3072 sign never
DOSIVANE_GPG_KEY=$(gpg --homedir "$DOSIVANE_GPG_HOME" --list-secret-keys --with-colons | awk -F: '/^fpr/ { print $10; exit }')
export DOSIVANE_GPG_KEY
gpg --homedir "$DOSIVANE_GPG_HOME" --export "$DOSIVANE_GPG_KEY" >"$work/release-key.gpg"

# A code-signing certificate whose start is now, after the commit's time,
# and its key as a PKCS#12 file.
code_signing_certificate() { # name, then a command to run openssl under
  local name=$1
  shift
  "$@" openssl req -x509 -newkey rsa:3072 -nodes -days 3650 -subj "/CN=Dosivane test code signing" \
    -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
    -keyout "$work/$name.key" -out "$work/$name.pem" 2>/dev/null
  openssl pkcs12 -export -inkey "$work/$name.key" -in "$work/$name.pem" -out "$work/$name.p12" \
    -passout "file:"<(printf '%s' "$DOSIVANE_CODESIGN_PASSWORD")
}
export DOSIVANE_CODESIGN_PASSWORD=throw-away-$RANDOM$RANDOM
code_signing_certificate codesign
export DOSIVANE_CODESIGN_P12=$work/codesign.p12

# The same key on a PKCS#11 token of its own, in a SoftHSM2 store of the
# test's own.
export SOFTHSM2_CONF=$work/softhsm2.conf
mkdir "$work/tokens"
printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' "$work/tokens" >"$SOFTHSM2_CONF"
pin=$RANDOM$RANDOM
softhsm2-util --init-token --free --label dosivane-codesign --so-pin "$RANDOM$RANDOM" --pin "$pin" >/dev/null
openssl pkcs8 -topk8 -nocrypt -in "$work/codesign.key" -out "$work/codesign.pkcs8"
softhsm2-util --import "$work/codesign.pkcs8" --token dosivane-codesign --label codesign --id 01 --pin "$pin" >/dev/null
rm "$work/codesign.pkcs8"
token_signing=(DOSIVANE_CODESIGN_P12= DOSIVANE_CODESIGN_PASSWORD=
  DOSIVANE_CODESIGN_PKCS11_MODULE=/usr/lib/softhsm/libsofthsm2.so
  DOSIVANE_CODESIGN_PKCS11_KEY="pkcs11:token=dosivane-codesign;object=codesign;type=private"
  DOSIVANE_CODESIGN_CERTS="$work/codesign.pem" DOSIVANE_CODESIGN_PIN="$pin")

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

# The files to compare: all but the OpenPGP signatures, which are never the
# same twice; when only some packages were made again, those packages alone
# (the checksums, the key beside them and the repository then list fewer).
compared_files() {
  local skip=(! -name '*.asc' ! -name InRelease ! -name Release.gpg)
  [ ${#compare[@]} -eq 5 ] || skip+=(! -name 'SHA256SUMS*' ! -name 'dosivane-archive-keyring.gpg' ! -path './apt/*')
  (cd "$second/dist/$version" && find . -type f "${skip[@]}" -printf '%P\n' | LC_ALL=C sort)
}
same_bytes() {
  local differing=() file
  for file in $(compared_files); do
    if ! cmp -s "$dist/$file" "$second/dist/$version/$file"; then
      differing+=("$file")
      echo "  differs: $file" >&2
      timeout 600 diffoscope --text - "$dist/$file" "$second/dist/$version/$file" 2>&1 | head -n 200 >&2 || true
    fi
  done
  [ ${#differing[@]} -eq 0 ]
}
check "the second release's files are the same bytes as the first one's (${compare[*]})" same_bytes
echo "The first release's files:"
(cd "$dist" && sha256sum $(find . -type f ! -path './apt/*' -printf '%P\n' | LC_ALL=C sort) | sed 's/^/  /')

# --- No path of the builders' machine in the program ----------------------------

# The released program, and its copies in the MSI and the zip, read as
# 8-bit and as UTF-16 text: none of the home folder, the two checkouts, the
# two places of Qt for Windows and the name of the folders Qt is built in.
mkdir "$work/msi" "$work/zip"
(cd "$work/msi" && msiextract -C . "$dist/Dosivane-$version-x64.msi" >/dev/null)
unzip -q "$dist/Dosivane-$version-portable-x64.zip" -d "$work/zip"
no_builder_path() { # program
  local found
  found=$({ strings -a "$1"; strings -a -e l "$1"; } |
          grep -F -e "$HOME/" -e "$work" -e "$first" -e "$second" -e "$qt" -e "$other_cache" -e .qt-build || true)
  [ -z "$found" ] || { echo "$found" | head -n 5 | sed 's/^/  /' >&2; return 1; }
}
for program in "$dist/dosivane.exe" "$(find "$work/msi" -name dosivane.exe)" "$work/zip/Dosivane/dosivane.exe"; do
  check "${program#"$work"/} holds no path of the builders' machine" no_builder_path "$program"
done

# --- Signatures ------------------------------------------------------------------

gpg_verifies() { # signature, file
  gpgv --keyring "$work/release-key.gpg" "$1" "$2" >/dev/null 2>&1
}
code_verifies() { # file
  osslsigncode verify -CAfile "$work/codesign.pem" -in "$1" >/dev/null 2>&1
}
# A copy of FILE with one byte changed, in its middle.
changed_copy() { # file, copy
  cp "$1" "$2"
  local offset=$(($(stat -c %s "$1") / 2))
  printf "\\x$(printf '%02x' $(( ($(od -An -tu1 -j"$offset" -N1 "$1") + 1) % 256 )))" |
    dd of="$2" bs=1 seek="$offset" conv=notrunc status=none
}

check "SHA256SUMS lists every package and each checks" \
  sh -c "cd '$dist' && [ \$(wc -l <SHA256SUMS) -eq 7 ] && sha256sum --quiet -c SHA256SUMS"
check "SHA256SUMS.asc is a good signature of SHA256SUMS by the release key" gpg_verifies "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS"
changed_copy "$dist/SHA256SUMS" "$work/SHA256SUMS"
check "a changed byte in SHA256SUMS fails its signature" sh -c "! gpgv --keyring '$work/release-key.gpg' '$dist/SHA256SUMS.asc' '$work/SHA256SUMS' 2>/dev/null"
check "the repository's InRelease is signed by the release key" \
  sh -c "gpgv --keyring '$work/release-key.gpg' '$dist/apt/dists/bookworm/InRelease' >/dev/null 2>&1"
for file in dosivane.exe "Dosivane-$version-x64.msi"; do
  check "$file carries a valid Authenticode signature" code_verifies "$dist/$file"
  changed_copy "$dist/$file" "$work/changed-$file"
  check "a changed byte in $file fails its Authenticode signature" sh -c "! osslsigncode verify -CAfile '$work/codesign.pem' -in '$work/changed-$file' >/dev/null 2>&1"
done
# The signed file is the unsigned one with its signature attached: what
# anyone can check with a reproduced unsigned build.
signed_is_unsigned_with_signature() { # signed, unsigned
  local name
  name=$(basename "$1")
  osslsigncode extract-signature -in "$1" -out "$work/$name.signature" >/dev/null &&
    osslsigncode attach-signature -sigin "$work/$name.signature" -CAfile "$work/codesign.pem" \
      -in "$2" -out "$work/$name.attached" >/dev/null &&
    cmp "$work/$name.attached" "$1"
}
unsigned_program=$first/build/release-work/windows/app/dosivane.exe
check "dosivane.exe is the unsigned program with the signature attached" \
  signed_is_unsigned_with_signature "$dist/dosivane.exe" "$unsigned_program"
check "the MSI is the unsigned MSI with the signature attached" \
  signed_is_unsigned_with_signature "$dist/Dosivane-$version-x64.msi" "$first/build/release-work/windows/Dosivane-$version-x64.msi"
check "the MSI installs the signed program" cmp "$(find "$work/msi" -name dosivane.exe)" "$dist/dosivane.exe"

# The signing time a signature claims, in seconds.
signing_time() { # file, its certificate
  date -u -d "$(osslsigncode verify -CAfile "$2" -in "$1" 2>/dev/null | sed -n 's/^[[:space:]]*Signing time: //p' | head -n 1)" +%s
}
certificate_start() { date -u -d "$(openssl x509 -noout -startdate -in "$1" | sed 's/^notBefore=//')" +%s; }
# A certificate older than the commit: made a day before it.
older=$(date -u -d "@$((commit_time - 86400))" '+%Y-%m-%d %H:%M:%S')
code_signing_certificate older-codesign env TZ=UTC faketime -f "@$older"
cp "$unsigned_program" "$work/older-signed.exe"
DOSIVANE_CODESIGN_P12=$work/older-codesign.p12 tools/release/codesign.sh "$work/older-signed.exe"
check "the signing time is the certificate's start when the certificate is newer than the commit" \
  test "$(signing_time "$dist/dosivane.exe" "$work/codesign.pem")" = "$(certificate_start "$work/codesign.pem")" \
       -a "$(certificate_start "$work/codesign.pem")" -gt "$commit_time"
check "the signing time is the commit's when the certificate is older" \
  test "$(signing_time "$work/older-signed.exe" "$work/older-codesign.pem")" = "$commit_time"

# Signing through the PKCS#11 token gives the bytes the PKCS#12 file gives,
# the same key signing the same way; the PIN is in no output of the release.
cp "$unsigned_program" "$work/token-signed.exe"
env "${token_signing[@]}" tools/release/codesign.sh "$work/token-signed.exe"
check "a program signed through the PKCS#11 token (SoftHSM2) verifies" code_verifies "$work/token-signed.exe"
check "it is the same bytes as the program signed from the PKCS#12 file" cmp "$work/token-signed.exe" "$dist/dosivane.exe"
check "neither the token's PIN nor the PKCS#12 password is in the releases' output" \
  sh -c "! grep -qF -e '$pin' -e '$DOSIVANE_CODESIGN_PASSWORD' '$first.log' '$second.log'"

# A time stamp from a time-stamping authority when one is given, over
# RFC 3161: a throw-away one on 127.0.0.1.
authority_log=$(new_log timestamp-authority)
python3 tests/release/timestamp-authority.py "$work/authority" >"$authority_log" 2>&1 &
authority_pid=$!
within --log "$authority_log" 20 test -s "$work/authority/url"
for file in "$unsigned_program" "$first/build/release-work/windows/Dosivane-$version-x64.msi"; do
  cp "$file" "$work/stamped-$(basename "$file")"
  DOSIVANE_CODESIGN_TIMESTAMP_URL=$(cat "$work/authority/url") tools/release/codesign.sh "$work/stamped-$(basename "$file")"
  check "$(basename "$file") signed with a time-stamping server carries its time stamp, which verifies" sh -c "
    osslsigncode verify -CAfile '$work/codesign.pem' -TSA-CAfile '$work/authority/tsa.pem' \
      -in '$work/stamped-$(basename "$file")' >'$work/stamped.log' 2>&1 &&
    grep -q '^Timestamp Server Signature verification: ok' '$work/stamped.log'"
done
kill "$authority_pid"
authority_pid=""

# --- What users are told to run ----------------------------------------------------

# The commands the README and the installation guide give users, as written,
# in the release's folder and in a folder with what a user downloads to
# install the MSI, as a user with a home of their own: the public key
# published beside SHA256SUMS, the repository's own, checks the signature,
# and its fingerprint is the one the release printed. The Authenticode check
# takes the throw-away certificate as its trust anchor, which no system's
# store holds.
check "the key beside SHA256SUMS is the repository's keyring" cmp "$dist/dosivane-archive-keyring.gpg" "$dist/apt/dosivane-archive-keyring.gpg"
check "the release printed its OpenPGP key's fingerprint" grep -qF "signed by the OpenPGP key $DOSIVANE_GPG_KEY" "$first.log"
mkdir -m 700 "$work/download" "$work/user"
cp "$dist"/{SHA256SUMS,SHA256SUMS.asc,dosivane-archive-keyring.gpg,dosivane.exe,"Dosivane-$version-x64.msi"} "$work/download/"
as_documented() { # folder, document, block: the block's commands run there
  local commands
  commands=$(doc_block "$2" "$3") || return 1
  (cd "$1" && env HOME="$work/user" bash -c "set -e
    osslsigncode() { command osslsigncode \"\$@\" -CAfile '$work/codesign.pem'; }
    $commands" >"$work/documented.log" 2>&1) || { sed 's/^/    /' "$work/documented.log"; false; }
}
# The guide's gpgv and sha256sum commands in a folder, in a locale (a French
# system's, fr_FR.UTF-8, or an English one's), succeed or fail as expected
# and print each of the phrases that the guide quotes, as code, for that
# outcome on such a system.
checked_as_the_guide_says() { # folder, locale, expected outcome (good or bad), phrases...
  local folder=$1 locale=$2 outcome=$3 commands status=0 phrase
  shift 3
  commands=$(doc_block docs/guide-installation.md guide-check-files) || return 1
  (cd "$folder" && env -u LC_ALL -u LC_MESSAGES -u LANGUAGE HOME="$work/user" LANG="$locale" bash -c "set -e
    $commands" >"$work/documented.log" 2>&1) || status=$?
  { [ "$outcome" = good ] && [ "$status" -eq 0 ]; } || { [ "$outcome" = bad ] && [ "$status" -ne 0 ]; } ||
    { echo "    exit status $status"; sed 's/^/    /' "$work/documented.log"; return 1; }
  for phrase in "$@"; do
    grep -qF -- "$phrase" "$work/documented.log" ||
      { echo "    no '$phrase' in:"; sed 's/^/    /' "$work/documented.log"; return 1; }
    grep -oE '`[^`]+`' docs/guide-installation.md | grep -qF -- "$phrase" ||
      { echo "    the guide does not quote '$phrase'"; return 1; }
  done
}
fingerprint_shown() {
  as_documented "$work/download" docs/guide-installation.md guide-fingerprint &&
    tr -d ' ' <"$work/documented.log" | grep -qF "$DOSIVANE_GPG_KEY"
}
for folder in "$dist" "$work/download"; do
  check "in ${folder#"$work"/}: the README's gpgv and sha256sum commands" \
    as_documented "$folder" README.md readme-check-files
  check "in ${folder#"$work"/}: the installation guide's gpgv and sha256sum commands" \
    as_documented "$folder" docs/guide-installation.md guide-check-files
done
# What a French system prints, and an English one, for good files, for a
# changed MSI and for a changed SHA256SUMS.
mkdir "$work/changed-msi" "$work/changed-sums"
cp "$work/download"/* "$work/changed-msi/"
cp "$work/download"/* "$work/changed-sums/"
changed_copy "$work/download/Dosivane-$version-x64.msi" "$work/changed-msi/Dosivane-$version-x64.msi"
changed_copy "$work/download/SHA256SUMS" "$work/changed-sums/SHA256SUMS"
check "in French, the guide's commands print « Bonne signature » and « Réussi », as the guide quotes them" \
  checked_as_the_guide_says "$work/download" fr_FR.UTF-8 good "gpgv: Bonne signature de «" \
    "Dosivane-$version-x64.msi: Réussi"
check "in French, a changed MSI prints « Échec »" \
  checked_as_the_guide_says "$work/changed-msi" fr_FR.UTF-8 bad "Échec"
check "in French, a changed SHA256SUMS prints « MAUVAISE signature »" \
  checked_as_the_guide_says "$work/changed-sums" fr_FR.UTF-8 bad "MAUVAISE signature"
english_outcomes() {
  checked_as_the_guide_says "$work/download" C.UTF-8 good "Good signature" "OK" &&
    checked_as_the_guide_says "$work/changed-msi" C.UTF-8 bad "FAILED" &&
    checked_as_the_guide_says "$work/changed-sums" C.UTF-8 bad "BAD signature"
}
check "in English, Good signature and OK, then FAILED and BAD signature for the changed files, as the guide quotes them" \
  english_outcomes
check "in download: the installation guide's gpg command shows the release's fingerprint" fingerprint_shown
check "in download: the installation guide's osslsigncode verify commands" \
  as_documented "$work/download" docs/guide-installation.md guide-check-signature

# --- Debian packages -------------------------------------------------------------

# lintian --pedantic and hardening-check on the release's three Debian packages
# (tests/debian/check-packages.sh).
check "the release's Debian packages pass lintian --pedantic and hardening-check" \
  bash tests/debian/check-packages.sh "$dist/dosivane_${version}_amd64.deb" "$dist/dosivane_${version}_arm64.deb" \
    "$dist/apt/pool/main/d/dosivane-archive-keyring/dosivane-archive-keyring_${version}_all.deb"

echo "release test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
