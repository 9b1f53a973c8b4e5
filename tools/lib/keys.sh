# OpenPGP keys: the fingerprints of a keyring's keys, and throw-away keys for
# the tests.

# The fingerprint of the one OpenPGP key that KEY names in the keyring
# HOMEDIR, with its secret part; fails when it names none or several.
secret_key_fingerprint() { # homedir, key
  local fingerprints
  fingerprints=$(gpg --homedir "$1" --batch --with-colons --list-secret-keys -- "$2" 2>/dev/null |
                 awk -F: '$1 == "sec" { want = 1 } want && $1 == "fpr" { print $10; want = 0 }')
  [ -n "$fingerprints" ] || { echo "no secret key '$2' in $1" >&2; return 1; }
  [ "$(wc -l <<<"$fingerprints")" -eq 1 ] ||
    { echo "'$2' names several secret keys in $1: $(paste -sd ' ' <<<"$fingerprints")" >&2; return 1; }
  echo "$fingerprints"
}

# The fingerprints of the primary keys (not the subkeys) in gpg's
# --with-colons listing on standard input, one a line.
primary_fingerprints() {
  awk -F: '$1 == "pub" { primary = 1; next } primary && $1 == "fpr" { print $10; primary = 0 }'
}

# A throw-away signing key without a passphrase, in a new GNUPGHOME of its
# own; prints its fingerprint.
throwaway_key() { # homedir, user id, [algorithm, by default ed25519]
  mkdir -m 0700 "$1"
  gpg --homedir "$1" --batch --quiet --pinentry-mode loopback --passphrase '' \
    --quick-gen-key "$2" "${3:-ed25519}" sign never 2>/dev/null
  secret_key_fingerprint "$1" "$2"
}
