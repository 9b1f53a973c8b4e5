# The apt repository of both .deb, served on 127.0.0.1 and used from a bare
# Debian 12 root as the installation guide says (tests/apt/repository.sh).
STAGE_PACKAGES=(apt-utils dpkg-dev gnupg xz-utils gzip debootstrap python3 debian-archive-keyring)
STAGE_NEEDS=(desktop arm64)
STAGE_OUTPUTS=()
STAGE_DEADLINE=2400

stage_test() {
  bash tests/apt/repository.sh build/package/dosivane_*_amd64.deb build/arm64/package/dosivane_*_arm64.deb
}
