#!/usr/bin/env bash
# Tests the release command (tools/release.sh) with throw-away keys it makes
# itself: an OpenPGP key in a temporary GNUPGHOME and a self-signed
# code-signing certificate.
#   tools/test-release.sh [--compare "PACKAGE..."]
# Clones the checked-out commit twice. The first clone makes the whole
# release, signed, whose signatures are then verified, and shown to fail on a
# changed byte; the signed program and MSI are checked to be the unsigned ones
# with their signatures attached. The second clone, in another folder, later,
# with another umask and time zone, makes the release again (by default every package;
# with --compare, only the packages named, "amd64 web source" say), and every
# file it made must be the same bytes as the first one's, signatures aside;
# diffoscope shows any difference.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

compare=(amd64 arm64 windows web source)
if [ "${1:-}" = --compare ]; then
  read -r -a compare <<<"$2"
  shift 2
fi
[ $# -eq 0 ] || { echo "usage: tools/test-release.sh [--compare \"PACKAGE...\"]" >&2; exit 2; }

install_missing git gnupg openssl osslsigncode diffoscope-minimal
version=$(dosivane_version)
work=$(mktemp -d "${TMPDIR:-/tmp}/dosivane-release-test.XXXXXX")
cleanup() {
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

openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=Dosivane test code signing" \
  -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
  -keyout "$work/codesign.key" -out "$work/codesign.pem" 2>/dev/null
export DOSIVANE_CODESIGN_PASSWORD=throw-away-$RANDOM$RANDOM
openssl pkcs12 -export -inkey "$work/codesign.key" -in "$work/codesign.pem" -out "$work/codesign.p12" \
  -passout "file:"<(printf '%s' "$DOSIVANE_CODESIGN_PASSWORD")
export DOSIVANE_CODESIGN_P12=$work/codesign.p12

# --- Two releases of one commit --------------------------------------------------

commit=$(git rev-parse HEAD)
release_in() { # folder, umask, time zone, packages...
  local folder=$1 mask=$2 zone=$3
  shift 3
  git clone --quiet --no-local "$PWD" "$folder"
  git -C "$folder" checkout --quiet "$commit"
  echo "test-release: release of $* in $folder (umask $mask, TZ=$zone)"
  (cd "$folder" && umask "$mask" && TZ=$zone bash tools/release.sh "$@")
}
first=$work/first/dosivane second=$work/second/elsewhere/dosivane
release_in "$first" 022 UTC amd64 arm64 windows web source
# Another folder, another umask and time zone, and a later time.
sleep 2
release_in "$second" 077 Pacific/Auckland "${compare[@]}"

dist=$first/dist/$version
# The files to compare: all but the signatures; when only some packages were
# made again, those packages alone (the checksums and the repository then
# list fewer).
compared_files() {
  local skip=(! -name '*.asc' ! -name InRelease ! -name Release.gpg)
  [ ${#compare[@]} -eq 5 ] || skip+=(! -name 'SHA256SUMS*' ! -path './apt/*')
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
check "dosivane.exe is the unsigned program with the signature attached" \
  signed_is_unsigned_with_signature "$dist/dosivane.exe" "$first/build/release-work/windows/app/dosivane.exe"
check "the MSI is the unsigned MSI with the signature attached" \
  signed_is_unsigned_with_signature "$dist/Dosivane-$version-x64.msi" "$first/build/release-work/windows/Dosivane-$version-x64.msi"
msi_holds_the_signed_program() {
  mkdir "$work/msi" && (cd "$work/msi" && msiextract -C . "$dist/Dosivane-$version-x64.msi" >/dev/null) &&
    cmp "$(find "$work/msi" -name dosivane.exe | head -n 1)" "$dist/dosivane.exe"
}
check "the MSI installs the signed program" msi_holds_the_signed_program

# --- Debian packages -------------------------------------------------------------

# lintian --pedantic and hardening-check on the release's three Debian packages
# (tools/check-debian-packages.sh).
check "the release's Debian packages pass lintian --pedantic and hardening-check" \
  bash tools/check-debian-packages.sh "$dist/dosivane_${version}_amd64.deb" "$dist/dosivane_${version}_arm64.deb" \
    "$dist/apt/pool/main/d/dosivane-archive-keyring/dosivane-archive-keyring_${version}_all.deb"

echo "release test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
