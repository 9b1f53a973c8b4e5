# Every CTest suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# the window-manager test of the program included: the test preset makes
# every report fatal.
STAGE_PACKAGES=("${DOSIVANE_BUILD_PACKAGES[@]}" "${DOSIVANE_TEST_BUILD_PACKAGES[@]}"
                "${DOSIVANE_DISPLAY_PACKAGES[@]}" xdotool wmctrl x11-apps desktop-file-utils appstream)
STAGE_NEEDS=()
STAGE_OUTPUTS=()
STAGE_DEADLINE=3000

stage_build() {
  cmake --preset asan
  cmake --build --preset asan
}
stage_test() {
  ctest --preset asan
}
