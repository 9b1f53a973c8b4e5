# The program as a desktop installs it: its window-manager test under Xvfb
# and openbox, the desktop entry and AppStream metadata through their
# validators and in the install tree (CTest labels wm and packaging), and
# the amd64 .deb that CPack makes, whose dependencies apt can satisfy.
STAGE_PACKAGES=("${DOSIVANE_DISPLAY_PACKAGES[@]}" xdotool wmctrl x11-apps desktop-file-utils appstream dpkg-dev file)
STAGE_NEEDS=(core)
STAGE_OUTPUTS=(build/package/dosivane_*_amd64.deb)
STAGE_DEADLINE=900

stage_build() {
  rm -rf build/package
  cpack --config build/ci/CPackConfig.cmake -B build/package
}
stage_test() {
  ctest --preset ci -L '^(wm|packaging)$'
  local deb
  deb=$(echo build/package/dosivane_*_amd64.deb)
  dpkg-deb --field "$deb" Package Version Depends
  check "the package declares the Qt libraries" sh -c "dpkg-deb --field '$deb' Depends | grep -q libqt6widgets6"
  check "apt would install the package" \
    sh -c "apt-get install --simulate --no-install-recommends '$PWD/$deb' >/dev/null"
  check_summary "amd64 package"
}
