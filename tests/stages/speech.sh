# What a blind pupil hears: Debian's Orca reads the desktop program in French
# through speech-dispatcher on a display of its own, driven by keyboard
# alone, and its transcript is checked step by step against
# tests/speech/desktop-steps.txt (tests/speech/desktop.sh).
STAGE_PACKAGES=("${DOSIVANE_DISPLAY_PACKAGES[@]}" xdotool orca speech-dispatcher espeak-ng dbus at-spi2-core)
STAGE_NEEDS=(core)
STAGE_OUTPUTS=()
STAGE_DEADLINE=1200

stage_test() {
  bash tests/speech/desktop.sh build/ci/app/dosivane
}
