# The web site built from the core in WebAssembly, served by the guide's
# nginx configuration, and tested in chromium, firefox-esr and WebKit
# (tests/web/run.sh: ctest --preset wasm -L web, one CTest test per engine
# and test file).
STAGE_PACKAGES=("${DOSIVANE_WEB_PACKAGES[@]}" "${DOSIVANE_WEB_TEST_PACKAGES[@]}")
STAGE_NEEDS=()
STAGE_OUTPUTS=(build/wasm/site)
STAGE_DEADLINE=3000

stage_build() {
  bash tools/web/site.sh
}
stage_test() {
  bash tests/web/run.sh
}
