# The apt repository's checks in the root (tests/apt/repository.sh): the
# guide's install, a change of key, the refused repositories, the package
# file alone, the guide's whole uninstall.

echo "== the signed repository, as the installation guide installs it"
check "the README gives the installation guide's commands" same_commands_in_readme
check "the guide's commands install dosivane and dosivane-archive-keyring without an error or a warning" \
  guide_commands_install
check "apt verified the repository's InRelease" \
  [ -f "$root/var/lib/apt/lists/127.0.0.1:${port}_good_dists_${repository_suite}_InRelease" ]
check "dosivane $version is installed, with its dependencies from Debian" installed_version_is dosivane "$version"
check "dosivane-archive-keyring $version is installed" installed_version_is dosivane-archive-keyring "$version"
check "the installed program starts and stays up on the offscreen platform" program_stays_up
check "the keyring file is the published keyring, owned by dosivane-archive-keyring" keyring_from_package
# The Debian packages of this run, for the next.
rm -rf "$archives.new"
mkdir -p "$archives.new"
find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' ! -name 'dosivane*' -exec cp {} "$archives.new/" \;
rm -rf "$archives"
mv "$archives.new" "$archives"
# The program goes, the keyring package stays for the repositories below.
"${in_root[@]}" apt-get purge -y -q dosivane >/dev/null 2>&1 || echo "purging dosivane failed" >&2

echo "== a change of key"
use_repository new-key
check "apt-get update accepts the next release, signed by the new key, which the installed keyring carries" \
  update_verified new-key
keyring=$root/usr/share/keyrings/dosivane-archive-keyring.gpg
cp "$work/current-key.gpg" "$keyring"
use_repository new-key
# gpgv (Debian 12) says NO_PUBKEY, sqv (Debian 13) "Missing key".
check "with the current key alone, apt-get update refuses the release signed by the new key" \
  update_refused 'NO_PUBKEY|Missing key'
cp "$www/good/dosivane-archive-keyring.gpg" "$keyring"

echo "== the tampered index"
use_repository tampered
# apt checks the size the signed Release gives before the hash: the index
# compressed again may have another size, or the same size and another hash.
check "apt-get update refuses the changed Packages index, which does not match the signed Release" \
  update_refused 'Hash Sum mismatch|File has unexpected size'
check "apt does not install dosivane from it" install_refused dosivane

echo "== the unsigned repository"
use_repository unsigned
check "apt-get update refuses the unsigned repository" update_refused 'is not signed'
check "apt does not install dosivane from it" install_refused dosivane

echo "== one PC without the repository, as the installation guide installs it"
# The repository as the guide left it, and the package file downloaded
# beside the published files.
use_repository good
bounded 300 "${in_root[@]}" apt-get update -q >/dev/null 2>&1 || echo "apt-get update failed" >&2
cp "$host_deb" "$root/root/Téléchargements/"
check "the guide's apt install ./dosivane_${version}_$arch.deb installs it without an error or a warning" \
  guide_block_runs "guide-deb-$arch" "$work/guide-deb.log"
check "dosivane $version is installed from the file" installed_version_is dosivane "$version"
check "and starts and stays up on the offscreen platform" program_stays_up
# The other architecture's command cannot run on this machine: it is the
# same command, for the other architecture's package, which is one of those
# given when one is.
other_arch=$([ "$arch" = amd64 ] && echo arm64 || echo amd64)
other_command_is_the_same() {
  local other given
  other=$(doc_block docs/guide-installation.md "guide-deb-$other_arch") || return 1
  [ "${other//_$other_arch.deb/_$arch.deb}" = "$(doc_block docs/guide-installation.md "guide-deb-$arch")" ] || return 1
  for given in "${debs[@]}"; do
    [ "$(dpkg-deb --field "$given" Architecture)" != "$other_arch" ] ||
      [[ $other == *" ./$(basename "$given")" ]] || { echo "    $other does not name $(basename "$given")"; return 1; }
  done
}
check "the guide's $other_arch command is the same for the $other_arch package" other_command_is_the_same

echo "== the installation guide's whole uninstall"
check "the guide's uninstall commands run without an error or a warning" \
  guide_block_runs guide-apt-remove "$work/guide-uninstall.log"
check "they leave neither package, nor the sources file, nor the key, nor the repository's lists" nothing_of_dosivane_left
check "the dependencies installed for dosivane alone went too, and none of the packages from before" \
  nothing_installed_for_dosivane_alone
check "apt-get update then says nothing of the repository, and warns of nothing" update_says_nothing_of_dosivane
