# What a blind pupil hears: Debian's Orca reads the desktop program and then
# the web page, in firefox-esr and chromium, in French through
# speech-dispatcher on a display of its own, driven by keyboard alone, and
# its transcript is checked step by step against tests/speech/desktop-steps.txt
# and tests/speech/page-steps.txt (tests/speech/desktop.sh and page.sh).
STAGE_PACKAGES=("${DOSIVANE_DISPLAY_PACKAGES[@]}" "${DOSIVANE_WEB_TEST_PACKAGES[@]}"
                xdotool orca speech-dispatcher espeak-ng dbus at-spi2-core)
STAGE_NEEDS=(core web)
STAGE_OUTPUTS=()
STAGE_DEADLINE=2400

stage_test() {
  local status=0
  bash tests/speech/desktop.sh build/ci/app/dosivane || status=1
  bash tests/speech/page.sh build/wasm/site || status=1
  return "$status"
}
