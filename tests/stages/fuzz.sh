# Each libFuzzer target of the core (the CMake list in fuzz/), with the
# address and undefined-behaviour sanitizers: its seeds replayed, then a
# bounded run from them; a property violation or a sanitizer report fails.
STAGE_PACKAGES=(clang libclang-rt-14-dev cmake ninja-build libmpfr-dev libgmp-dev)
STAGE_NEEDS=()
STAGE_OUTPUTS=(build/fuzz/corpus)
STAGE_DEADLINE=2400

stage_build() {
  cmake --preset fuzz
  cmake --build --preset fuzz
}
stage_test() {
  ctest --preset fuzz -L fuzz
}
