# The program, its tests and the fuzz replays cross-built for arm64 and run
# under qemu, and the arm64 .deb (tests/arm64/run.sh).
STAGE_PACKAGES=()
STAGE_ARM64_PACKAGES=("${DOSIVANE_ARM64_PACKAGES[@]}")
STAGE_NEEDS=()
STAGE_OUTPUTS=(build/arm64/package/dosivane_*_arm64.deb)
STAGE_DEADLINE=3600

stage_build() {
  cmake --preset arm64
  cmake --build --preset arm64
  rm -rf build/arm64/package
  cpack --config build/arm64/CPackConfig.cmake -B build/arm64/package
}
stage_test() {
  bash tests/arm64/run.sh
}
