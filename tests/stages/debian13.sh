# The apt stage again in a bare Debian 13 root, where the amd64 .deb takes
# Debian 13's libraries (Qt 6.8): installed as the guide says, started and
# removed (tests/apt/repository.sh --suite trixie). Run by name only.
STAGE_PACKAGES=(apt-utils dpkg-dev gnupg xz-utils gzip debootstrap python3 debian-archive-keyring)
STAGE_NEEDS=(desktop)
STAGE_OUTPUTS=()
STAGE_DEADLINE=2400

stage_test() {
  bash tests/apt/repository.sh --suite trixie build/package/dosivane_*_amd64.deb
}
