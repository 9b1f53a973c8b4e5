# The release test's throw-away keys (tests/release/release.sh): an OpenPGP
# key, a code-signing certificate as a PKCS#12 file and the same key on a
# PKCS#11 token.

export DOSIVANE_GPG_HOME=$work/gnupg
DOSIVANE_GPG_KEY=$(throwaway_key "$DOSIVANE_GPG_HOME" "Dosivane test release <release-test@dosivane.invalid>" rsa3072)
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
