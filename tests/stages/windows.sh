# The program for Windows, cross-built with mingw-w64 and the Qt for Windows
# built from Debian's source, its tests and fuzz replays under wine, and its
# MSI and portable zip installed and used under wine (tests/windows/run.sh).
STAGE_PACKAGES=("${DOSIVANE_WINDOWS_PACKAGES[@]}" googletest)
STAGE_NEEDS=()
STAGE_OUTPUTS=(build/windows/packages)
STAGE_DEADLINE=4800
STAGE_QT_WINDOWS=yes

stage_test() {
  bash tests/windows/run.sh
}
