# The apt repository's test (tests/apt/repository.sh): the repositories, made
# with throw-away keys, and their HTTP server; the checks of their files.

echo "== the repositories"
fingerprint=$(throwaway_key "$gnupg" 'Dosivane test repository <apt-test@dosivane.invalid>')
new_fingerprint=$(throwaway_key "$new_gnupg" 'Dosivane test repository, new key <apt-test@dosivane.invalid>')
gpg --homedir "$gnupg" --export "$fingerprint" >"$work/current-key.gpg"
gpg --homedir "$new_gnupg" --export "$new_fingerprint" >"$work/new-key.gpg"
gpg --homedir "$new_gnupg" --armor --export "$new_fingerprint" >"$work/new-key.asc"
SOURCE_DATE_EPOCH=$(source_date_epoch)
export SOURCE_DATE_EPOCH
signed=(env DOSIVANE_GPG_HOME="$gnupg" DOSIVANE_GPG_KEY="$fingerprint" DOSIVANE_GPG_EXTRA_KEYS="$work/new-key.gpg"
        tools/release/apt-repository.sh)
signed_by_new_key=(env DOSIVANE_GPG_HOME="$new_gnupg" DOSIVANE_GPG_KEY="$new_fingerprint"
                   DOSIVANE_GPG_EXTRA_KEYS="$work/current-key.gpg" tools/release/apt-repository.sh)
unsigned=(env -u DOSIVANE_GPG_HOME -u DOSIVANE_GPG_KEY -u DOSIVANE_GPG_EXTRA_KEYS tools/release/apt-repository.sh)
mkdir -p "$www"
"${signed[@]}" "$www/good" "${debs[@]}"
"${signed_by_new_key[@]}" "$www/new-key" "${debs[@]}" >/dev/null
"${unsigned[@]}" "$www/unsigned" "${debs[@]}" >/dev/null
# The repository's own suite, whatever Debian the root runs.
repository_suite=$(sed -n 's/^Suites: //p' "$www/good/dosivane.sources")

# The same repository again, from copies of the packages elsewhere with
# other times, under a umask that would leak into modes, with a short key id
# and the new key armored: all its files but the signatures have the same
# bytes.
mkdir "$work/copies"
copies=()
for deb in "${debs[@]}"; do
  cp "$deb" "$work/copies/"
  touch --date=@0 "$work/copies/$(basename "$deb")"
  copies+=("$work/copies/$(basename "$deb")")
done
(umask 077 && cd "$work" &&
 DOSIVANE_GPG_HOME="$gnupg" DOSIVANE_GPG_KEY="${fingerprint: -16}" DOSIVANE_GPG_EXTRA_KEYS="$work/new-key.asc" \
   "$OLDPWD/tools/release/apt-repository.sh" again "${copies[@]}" >/dev/null)

# The tampered copy: in the amd64 index, the first digit of dosivane's
# SHA256 is another, the size unchanged, and the compressed indexes made
# again from it; the signed Release is left as it was.
cp -a "$www/good" "$www/tampered"
index=$www/tampered/dists/$repository_suite/main/binary-$arch
awk '/^Package: / { package = $2 }
     package == "dosivane" && /^SHA256: / && !done {
       digit = substr($0, 9, 1); $0 = substr($0, 1, 8) (digit == "0" ? "1" : "0") substr($0, 10); done = 1 }
     { print }' "$www/good/dists/$repository_suite/main/binary-$arch/Packages" >"$index/Packages"
gzip -9 --no-name --stdout "$index/Packages" >"$index/Packages.gz"
xz --threads=1 --stdout "$index/Packages" >"$index/Packages.xz"
[ "$(stat -c %s "$index/Packages")" = "$(stat -c %s "$www/good/dists/$repository_suite/main/binary-$arch/Packages")" ] &&
  [ "$(cmp -l "$index/Packages" "$www/good/dists/$repository_suite/main/binary-$arch/Packages" | wc -l)" -eq 1 ] ||
  { echo "tampering with the Packages index did not change exactly one byte" >&2; exit 1; }

http_log=$(new_log apt-http-server)
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$www" >"$http_log" 2>&1 &
server_pid=$!
within --log "$http_log" 20 grep -q 'port [0-9]' "$http_log" ||
  { echo "the HTTP server did not report its port" >&2; exit 1; }
port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$http_log" | head -n 1)
echo "serving $www on http://127.0.0.1:$port/"

# The index of each architecture offers the given build of dosivane for it,
# by its checksum, and the keyring package (of all): apt-ftparchive takes
# them by their file names in the pool.
offers() { # architecture, then package=sha256 or package= for any
  local entry
  for entry in "${@:2}"; do
    awk -v package="${entry%%=*}" -v sum="${entry#*=}" 'BEGIN { RS = ""; FS = "\n" }
      { named = summed = 0
        for (i = 1; i <= NF; i++) { if ($i == "Package: " package) named = 1; if (sum == "" || $i == "SHA256: " sum) summed = 1 }
        if (named && summed) found = 1 }
      END { exit !found }' "$www/good/dists/$repository_suite/main/binary-$1/Packages" || return 1
  done
}
for index_arch in amd64 arm64; do
  offered=(dosivane-archive-keyring=)
  for deb in "${debs[@]}"; do
    [ "$(dpkg-deb --field "$deb" Architecture)" != "$index_arch" ] ||
      offered+=("dosivane=$(sha256sum "$deb" | cut -d ' ' -f 1)")
  done
  check "the $index_arch index offers ${offered[*]%%=*}" offers "$index_arch" "${offered[@]}"
done
check "the same packages, keys and SOURCE_DATE_EPOCH give the same bytes but for the signatures" \
  diff -r --exclude=InRelease --exclude=Release.gpg "$www/good" "$work/again"
check "the published keyring holds the current key and the new one, in the order of their fingerprints" \
  [ "$(gpg --batch --with-colons --show-keys "$www/good/dosivane-archive-keyring.gpg" 2>/dev/null | primary_fingerprints)" \
    = "$(printf '%s\n' "$fingerprint" "$new_fingerprint" | LC_ALL=C sort)" ]
