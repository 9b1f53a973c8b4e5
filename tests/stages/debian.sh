# Both .deb checked as Debian checks its own: lintian, DEP-5 copyright,
# changelog, manual pages, hardening (tests/debian/check-packages.sh).
STAGE_PACKAGES=(lintian devscripts binutils python3-debian dpkg-dev gzip mandoc)
STAGE_NEEDS=(desktop arm64)
STAGE_OUTPUTS=()
STAGE_DEADLINE=900

stage_test() {
  bash tests/debian/check-packages.sh build/package/dosivane_*_amd64.deb build/arm64/package/dosivane_*_arm64.deb
}
