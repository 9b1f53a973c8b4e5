#!/usr/bin/env bash
# Signs Windows programs and packages (.exe, .msi) in place with Authenticode,
# through osslsigncode, with the code-signing key the environment names:
#
#   a PKCS#12 file
#     DOSIVANE_CODESIGN_P12             the file: certificate chain and key
#     DOSIVANE_CODESIGN_PASSWORD        its password
#   or a key on a hardware token (PKCS#11)
#     DOSIVANE_CODESIGN_PKCS11_MODULE   the token's PKCS#11 library
#     DOSIVANE_CODESIGN_PKCS11_KEY      the key's PKCS#11 URI, without its PIN
#                                       ("pkcs11:token=...;object=...;type=private")
#     DOSIVANE_CODESIGN_CERTS           the certificate and its chain (PEM file)
#     DOSIVANE_CODESIGN_PIN             the token's user PIN (optional: a token
#                                       with a PIN pad asks for it itself)
#     DOSIVANE_CODESIGN_PKCS11_ENGINE   optional: the OpenSSL engine that drives
#                                       the library, by default libp11's
#                                       (package libengine-pkcs11-openssl)
#   and with either
#     DOSIVANE_CODESIGN_TIMESTAMP_URL   a time-stamping server (RFC 3161): the
#                                       signature then stays valid after the
#                                       certificate expires, which a published
#                                       release needs
#
#   tools/release/codesign.sh FILE...
#
# The password or PIN goes to osslsigncode through a file only this process
# can read, never on a command line. The signing time is the commit's
# (SOURCE_DATE_EPOCH), or the certificate's start when that is later, so that
# one certificate signs the same bytes every time and never claims a time the
# certificate was not yet valid at; only a time stamp differs from one
# signing to the next. The signature's "more information" link is the
# project's address (HOMEPAGE_URL of project() in CMakeLists.txt).
set -euo pipefail
[ $# -gt 0 ] || { sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0" >&2; exit 2; }
files=()
for file in "$@"; do files+=("$(realpath -m "$file")"); done
for name in DOSIVANE_CODESIGN_P12 DOSIVANE_CODESIGN_CERTS DOSIVANE_CODESIGN_PKCS11_MODULE; do
  [ -z "${!name:-}" ] || declare "$name=$(realpath -m "${!name}")"
done
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

fail() { echo "codesign: $*" >&2; exit 1; }

secret=$(mktemp -d)
trap 'rm -rf "$secret"' EXIT
if [ -n "${DOSIVANE_CODESIGN_P12:-}" ] && [ -n "${DOSIVANE_CODESIGN_PKCS11_KEY:-}" ]; then
  fail "both a PKCS#12 file and a PKCS#11 key are given: name one"
elif [ -n "${DOSIVANE_CODESIGN_P12:-}" ]; then
  [ -f "$DOSIVANE_CODESIGN_P12" ] || fail "$DOSIVANE_CODESIGN_P12: no such file"
  printf '%s' "${DOSIVANE_CODESIGN_PASSWORD:-}" >"$secret/password"
  key=(-pkcs12 "$DOSIVANE_CODESIGN_P12" -readpass "$secret/password")
  # Files exported by older Windows use algorithms OpenSSL 3 keeps apart.
  certificates_of_p12() { openssl pkcs12 -in "$DOSIVANE_CODESIGN_P12" -nokeys -passin "file:$secret/password" "$@"; }
  { certificates_of_p12 || certificates_of_p12 -legacy; } >"$secret/certs.pem" 2>/dev/null ||
    fail "the certificates of $DOSIVANE_CODESIGN_P12 could not be read (wrong password?)"
elif [ -n "${DOSIVANE_CODESIGN_PKCS11_KEY:-}" ]; then
  [ -n "${DOSIVANE_CODESIGN_PKCS11_MODULE:-}" ] && [ -f "$DOSIVANE_CODESIGN_PKCS11_MODULE" ] ||
    fail "DOSIVANE_CODESIGN_PKCS11_MODULE must name the token's PKCS#11 library"
  [ -n "${DOSIVANE_CODESIGN_CERTS:-}" ] && [ -f "$DOSIVANE_CODESIGN_CERTS" ] ||
    fail "DOSIVANE_CODESIGN_CERTS must name the signing certificate and its chain (PEM)"
  install_missing libengine-pkcs11-openssl
  key=(-pkcs11module "$DOSIVANE_CODESIGN_PKCS11_MODULE" -key "$DOSIVANE_CODESIGN_PKCS11_KEY"
       -certs "$DOSIVANE_CODESIGN_CERTS")
  [ -z "${DOSIVANE_CODESIGN_PKCS11_ENGINE:-}" ] || key+=(-pkcs11engine "$DOSIVANE_CODESIGN_PKCS11_ENGINE")
  if [ -n "${DOSIVANE_CODESIGN_PIN:-}" ]; then
    printf '%s' "$DOSIVANE_CODESIGN_PIN" >"$secret/password"
    key+=(-readpass "$secret/password")
  fi
  cp "$DOSIVANE_CODESIGN_CERTS" "$secret/certs.pem"
else
  fail "no code-signing key: set DOSIVANE_CODESIGN_P12 or DOSIVANE_CODESIGN_PKCS11_KEY"
fi
install_missing osslsigncode

# The latest start of validity among the certificates, in seconds.
latest_start=0 certificate=""
while IFS= read -r line; do
  certificate+=$line$'\n'
  if [ "$line" = "-----END CERTIFICATE-----" ]; then
    start=$(openssl x509 -noout -startdate <<<"$certificate" | sed 's/^notBefore=//')
    start=$(date -u -d "$start" +%s)
    [ "$start" -le "$latest_start" ] || latest_start=$start
    certificate=""
  fi
done <"$secret/certs.pem"
[ "$latest_start" -gt 0 ] || fail "no certificate found to sign with"
signing_time=$(source_date_epoch)
[ "$signing_time" -ge "$latest_start" ] || signing_time=$latest_start

stamp=()
[ -z "${DOSIVANE_CODESIGN_TIMESTAMP_URL:-}" ] || stamp=(-ts "$DOSIVANE_CODESIGN_TIMESTAMP_URL")
homepage=$(dosivane_homepage)

for file in "${files[@]}"; do
  [ -f "$file" ] || fail "$file: no such file"
  rm -f "$secret/signed"
  if ! osslsigncode sign "${key[@]}" -h sha256 -n Dosivane -i "$homepage" -time "$signing_time" "${stamp[@]}" \
         -in "$file" -out "$secret/signed" >"$secret/log" 2>&1; then
    cat "$secret/log" >&2
    fail "signing $file failed"
  fi
  # Copied over the file, which keeps its mode.
  cp "$secret/signed" "$file"
done
