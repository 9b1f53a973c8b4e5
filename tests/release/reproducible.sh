# The release test's checks of what the two releases made
# (tests/release/release.sh): the same bytes, and no path of the builders'
# machine in the program.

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
