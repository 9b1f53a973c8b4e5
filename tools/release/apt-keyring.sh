# The keyring of Dosivane's apt repository and the package that installs it,
# for tools/release/apt-repository.sh, which sources this file and sets what
# the functions read: work, keyring_name, packaging, version, maintainer,
# changelog_deb, and the functions fail and pool_file.

# The keyring's GNUPGHOME (below), with the agent gpg started there.
keys=''
remove_keys_home() {
  [ -n "$keys" ] || return 0
  gpgconf --homedir "$keys" --kill all 2>/dev/null || true
  rm -rf "$keys"
  keys=''
}

# The keyring, $work/$keyring_name.gpg: the signing key and the further keys
# of DOSIVANE_GPG_EXTRA_KEYS, gathered in a GNUPGHOME of their own and
# exported one by one, in the order of their fingerprints. gpg talks to an
# agent even to import public keys, and the agent's socket lives in that
# folder, whose path must stay within a socket path's 108 bytes: so it is a
# short temporary folder rather than one inside OUT-DIR, which may lie deep.
make_keyring() { # fingerprint of the signing key, in DOSIVANE_GPG_HOME
  local keys_gpg file key extra_keys
  keys=$(mktemp -d "${TMPDIR:-/tmp}/dosivane-keys.XXXXXX")
  keys_gpg=(gpg --homedir "$keys" --batch --quiet)
  gpg --homedir "$DOSIVANE_GPG_HOME" --batch --quiet --export --export-options export-minimal "$1" |
    "${keys_gpg[@]}" --import 2>/dev/null || fail "exporting the key $1 failed"
  IFS=: read -r -a extra_keys <<<"${DOSIVANE_GPG_EXTRA_KEYS:-}"
  for file in "${extra_keys[@]}"; do
    [ -n "$file" ] || continue
    [ -f "$file" ] || fail "DOSIVANE_GPG_EXTRA_KEYS names $file, which is not a file"
    "${keys_gpg[@]}" --with-colons --show-keys "$file" 2>/dev/null | grep -q '^pub:' ||
      fail "$file (DOSIVANE_GPG_EXTRA_KEYS) holds no OpenPGP public key"
    "${keys_gpg[@]}" --import "$file" 2>/dev/null || fail "the keys of $file (DOSIVANE_GPG_EXTRA_KEYS) could not be read"
  done
  : >"$work/$keyring_name.gpg"
  for key in $("${keys_gpg[@]}" --with-colons --list-keys | primary_fingerprints | LC_ALL=C sort); do
    "${keys_gpg[@]}" --export --export-options export-minimal "$key" >>"$work/$keyring_name.gpg"
  done
  remove_keys_home
}

# The keyring package, in the pool: built by dpkg-deb from a tree whose every
# file has the time SOURCE_DATE_EPOCH and fixed modes; dpkg-deb sorts the
# files, makes root their owner and dates the archive's members with that
# time.
make_keyring_package() {
  local tree=$work/keyring-tree installed_size keyring_deb
  install -d -m 0755 "$tree/DEBIAN" "$tree/usr/share/keyrings" "$tree/usr/share/doc/$keyring_name"
  install -m 0644 "$work/$keyring_name.gpg" "$tree/usr/share/keyrings/$keyring_name.gpg"
  install -m 0644 "$packaging/copyright" "$tree/usr/share/doc/$keyring_name/copyright"
  # Both packages come from one source: the keyring package has the same
  # changelog, compressed as it is.
  dpkg-deb --fsys-tarfile "$changelog_deb" | tar -xO ./usr/share/doc/dosivane/changelog.gz \
    >"$tree/usr/share/doc/$keyring_name/changelog.gz" 2>/dev/null ||
    fail "$changelog_deb has no /usr/share/doc/dosivane/changelog.gz for the keyring package"
  chmod 0644 "$tree/usr/share/doc/$keyring_name/changelog.gz"
  # Installed-Size as dpkg-gencontrol counts it: each file's size in KiB
  # rounded up, and one KiB for each folder.
  installed_size=$(cd "$tree" && find usr -printf '%y %s\n' |
                   awk '$1 == "d" { kib += 1; next } { kib += int(($2 + 1023) / 1024) } END { print kib }')
  # The maintainer is the dosivane package's.
  sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
      -e "s/@MAINTAINER@/$(sed 's/[&/\\]/\\&/g' <<<"$maintainer")/" \
    "$packaging/control" >"$tree/DEBIAN/control"
  (cd "$tree" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$tree/DEBIAN/md5sums"
  chmod 0644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"
  find "$tree" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
  keyring_deb=$work/$(pool_file "$keyring_name" "$version" all)
  mkdir -p "$(dirname "$keyring_deb")"
  dpkg-deb --root-owner-group -Zxz --build "$tree" "$keyring_deb" >/dev/null
  rm -rf "$tree"
}
