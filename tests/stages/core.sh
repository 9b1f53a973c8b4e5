# The ci build (warnings are errors) and its CTest suites: the core's, in C
# and French locales, and the windows' on Qt's offscreen platform.
STAGE_PACKAGES=("${DOSIVANE_BUILD_PACKAGES[@]}" "${DOSIVANE_TEST_BUILD_PACKAGES[@]}" "${DOSIVANE_DISPLAY_PACKAGES[@]}" procps)
STAGE_NEEDS=()
STAGE_OUTPUTS=(build/ci)
STAGE_DEADLINE=2400

stage_build() {
  cmake --preset ci
  cmake --build --preset ci
}
stage_test() {
  ctest --preset ci -LE '^(fuzz|packaging|wm)$'
}
