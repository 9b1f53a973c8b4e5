#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Dosivane need,
# and only those that are missing; the helpers the scripts' checks share.
# Sourced by run.sh, test.sh and the other scripts of tools/.
set -euo pipefail

# Packages needed to build and run the program (dpkg-dev: the hardening flags
# of dpkg-buildflags, which the `release`, `dev` and `arm64` presets take).
DOSIVANE_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config dpkg-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-liberation2 qt6-translations-l10n
)
# Extra packages for the test suite and the benchmarks.
DOSIVANE_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev libgmp-dev
  locales xvfb xauth
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file
  openbox xdotool x11-utils x11-apps wmctrl python3
  orca speech-dispatcher espeak-ng dbus at-spi2-core
)
# Packages to check Debian packages as Debian does (tools/check-debian-packages.sh):
# lintian, hardening-check (devscripts) with the readelf of binutils, the
# DEP-5 parser of python3-debian, dpkg-parsechangelog (dpkg-dev) and mandoc.
DOSIVANE_DEBIAN_CHECK_PACKAGES=(lintian devscripts binutils python3-debian dpkg-dev gzip mandoc)
# Packages to build Qt for Windows from Debian's source with mingw-w64: the
# host's Qt tools and CMake files serve the cross build.
DOSIVANE_WINDOWS_QT_PACKAGES=(
  g++-mingw-w64-x86-64 cmake ninja-build dpkg-dev xz-utils
  qt6-base-dev qt6-base-dev-tools
)
# Extra packages for the web page and its site: Debian's emscripten (which
# brings its clang, binaryen, node and acorn) for the core, fonttools and
# brotli for the carried font; for its tests, Debian's chromium and
# firefox-esr (on an Xvfb display), driven by puppeteer-core from npm
# (Debian's npm where no npm is installed: another node's npm serves as well),
# and WebKitGTK's MiniBrowser (in libwebkit2gtk-4.1-0) driven by
# WebKitWebDriver (webkit2gtk-driver) from selenium-webdriver, in the French
# locale too; dpkg-dev and curl to serve it with Debian's nginx and ask it.
DOSIVANE_WEB_PACKAGES=(
  emscripten cmake ninja-build python3 python3-fonttools python3-brotli fonts-liberation2 git xz-utils zip
)
DOSIVANE_WEB_TEST_PACKAGES=(
  chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb xauth x11-utils locales python3 curl dpkg-dev
)
# Extra packages for the Windows program, its packages and their tests under
# wine (with the fonts Windows has, "MS Sans Serif" among them).
DOSIVANE_WINDOWS_PACKAGES=(
  "${DOSIVANE_WINDOWS_QT_PACKAGES[@]}" qt6-translations-l10n
  wine64 fonts-wine xvfb xauth xdotool wixl msitools faketime zip unzip python3 python3-pefile
)
# Extra packages for the release test (tools/test-release.sh): its throw-away
# keys (gpg, openssl, a PKCS#11 token in SoftHSM2 and libp11's OpenSSL engine
# for osslsigncode), certificates dated in the past (faketime), the French
# locale of its second release, and reading and comparing what it made.
DOSIVANE_RELEASE_TEST_PACKAGES=(
  git gnupg openssl osslsigncode libengine-pkcs11-openssl softhsm2 faketime locales
  diffoscope-minimal binutils msitools unzip python3
)
# Packages to cross-build the program, its tests and the fuzz replays for arm64
# Linux, run them under qemu's user emulation and make the arm64 .deb: the
# cross compiler, qemu and the host's Qt tools and CMake files on amd64; Qt,
# its platform plugins, GL, GoogleTest, MPFR and GMP of arm64 beside them
# through multiarch (install_arm64_packages adds the architecture).
DOSIVANE_ARM64_PACKAGES=(
  g++-aarch64-linux-gnu qemu-user cmake ninja-build pkg-config dpkg-dev locales
  qt6-base-dev qt6-base-dev-tools
  qt6-base-dev:arm64 qt6-qpa-plugins:arm64 libgl-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libmpfr-dev:arm64 libgmp-dev:arm64
)

# The -DFEATURE_<name>=OFF options of every feature that
# tools/qt-features-off.txt names, one a line, for the Qt builds from source.
qt_features_off_options() {
  sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' -e 's/.*/-DFEATURE_&=OFF/' tools/qt-features-off.txt
}

# The options Qt for Windows is configured with (tools/build-qt-windows.sh),
# one a line; the Windows packages say them in their notes on the source.
# Core, Gui, Widgets and Test with the windows and offscreen platforms and
# the Windows styles, without the features the program does not use
# (tools/qt-features-off.txt). Debian's source leaves out the Wacom tablet
# code, so tablet events are off; the windows platform plugin of this version
# needs OpenGL, which stays on as dynamic OpenGL (loaded at run time if ever
# used, nothing linked). Direct 2D stays on too, since the DirectWrite font
# database that the windows platform takes is compiled only with it; its own
# platform plugin (Direct 2D 1.1) is left out. FreeType stays, for the
# offscreen platform that the tests run on draws text with it.
qt_windows_options() {
  printf '%s\n' \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF \
    -DQT_BUILD_EXAMPLES=OFF \
    -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_opengl=dynamic \
    -DFEATURE_direct2d1_1=OFF \
    -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_zlib=OFF \
    -DFEATURE_system_png=OFF \
    -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_doubleconversion=OFF
  qt_features_off_options
}

# Configures the preset whose Qt is the one in `prefix` (Windows); afresh
# when its build folder was configured against another Qt, which CMake would
# otherwise keep.
configure_with_qt() {
  local preset=$1 prefix=$2
  shift 2
  local fresh=()
  if [ -f "build/$preset/CMakeCache.txt" ] && ! grep -qx "Qt6_DIR:PATH=$prefix/lib/cmake/Qt6" "build/$preset/CMakeCache.txt"; then
    fresh=(--fresh)
  fi
  cmake --preset "$preset" "${fresh[@]}" "$@"
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The named packages that dpkg does not know as installed, one a line.
missing_packages() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed'; then
      echo "$pkg"
    fi
  done
}

# Installs the named packages that dpkg does not know as installed.
install_missing() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Installs the named packages (those of arm64 written name:arm64) that dpkg
# does not know as installed, adding the arm64 architecture to dpkg first when
# it lacks it. The amd64 and arm64 copies of a Multi-Arch: same library must be
# of one version, and apt takes the arm64 ones from the mirror: on a machine
# whose amd64 packages are older than the mirror's (libc6 first of all), apt
# upgrades them, and what depends on their exact version, in the same step.
# It is asked first, with a simulation: those upgrades are named on one line
# before anything is installed, and nothing is installed when apt would remove
# a package or cannot resolve the dependencies.
install_arm64_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "Adding the arm64 architecture to dpkg"
    as_root dpkg --add-architecture arm64
  fi
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  local simulation
  if ! simulation=$(LC_ALL=C apt-get install -s -q --no-install-recommends "${missing[@]}" 2>&1); then
    printf '%s\n' "$simulation" >&2
    echo "apt cannot install the arm64 packages; nothing was installed" >&2
    return 1
  fi
  # A replaced installed package reads
  #   Inst libc6 [2.36-9+deb12u4] (2.36-9+deb12u15 Debian-Security:12/stable-security [amd64]) []
  # with its installed version in square brackets and its architecture last;
  # those not of arm64 are the host's (its own architecture or "all").
  local removals upgrades
  removals=$(sed -n 's/^Remv \([^ ]*\).*/\1/p' <<<"$simulation" | paste -sd ' ')
  if [ -n "$removals" ]; then
    echo "apt would remove installed packages to install the arm64 ones: $removals; nothing was installed" >&2
    return 1
  fi
  upgrades=$(sed -nE 's/^Inst ([^ ]+) \[([^]]+)\] \(([^ ]+) [^)]*\[([^]]+)\]\).*/\1 \4 \2 \3/p' <<<"$simulation" |
    awk -v host="$(dpkg --print-architecture)" '$2 != "arm64" {
      printf "%s%s%s (%s -> %s)", sep, $1, ($2 == host ? "" : ":" $2), $3, $4; sep = ", " }')
  if [ -n "$upgrades" ]; then
    echo "Upgrading installed $(dpkg --print-architecture) packages to the mirror's versions, which the arm64 libraries of Multi-Arch: same must match: $upgrades"
  else
    echo "No installed $(dpkg --print-architecture) package needs an upgrade for the arm64 ones."
  fi
  # A host package that apt upgrades keeps its configuration files as they are.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}"
}

# The steps of building Qt from Debian's source (tools/build-qt-windows.sh),
# in a work folder: the source in WORK/src, the build in WORK/build, the
# install staged in WORK/stage. Each says what failed and returns non-zero.

# The source of qt6-base VERSION, unpacked into WORK/src. apt checks every
# file against the signed archive index; dpkg-source checks the checksums of
# the .dsc again while unpacking and applies Debian's patches. apt-get source
# needs a deb-src entry: one is added for the mirror the system already uses
# when there is none.
fetch_qt_source() { # work, version
  local work=$1 version=$2
  if ! apt-get source --print-uris qt6-base="$version" >/dev/null 2>&1; then
    local mirror suite
    mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
             grep -oE '(URIs:|^deb) *[a-z]+://[^ ]*/debian/?( |$)' | grep -oE '[a-z]+://[^ ]+' | head -n 1 || true)
    [ -n "$mirror" ] ||
      { echo "no Debian mirror found in the apt sources to fetch qt6-base's source from" >&2; return 1; }
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "Adding a source entry for $mirror $suite" >&2
    printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" "$suite" "$suite" | as_root tee /etc/apt/sources.list.d/dosivane-deb-src.sources >/dev/null
    as_root apt-get update -q >/dev/null ||
      { echo "apt-get update failed after adding the source entry" >&2; return 1; }
  fi
  (cd "$work" && apt-get source --download-only -q qt6-base="$version" >/dev/null 2>&1) ||
    { echo "the source of qt6-base $version could not be downloaded" >&2; return 1; }
  (cd "$work" && dpkg-source -x -q qt6-base_*.dsc src 2>&1 >/dev/null | { grep -v '^gpgv:' || true; } >&2) ||
    { echo "the source of qt6-base $version failed its checks" >&2; return 1; }
}

# Builds the configured WORK/build. Ninja prints one status line a step; this
# shows every 100th and everything else. It goes on past a failing step, so
# that one run shows every failure.
build_qt() { # work
  cmake --build "$1/build" -j "$(nproc)" -- -k 0 2>&1 |
    awk '/^\[[0-9]+\/[0-9]+\]/ { gsub(/[][]/, "", $1); split($1, step, "/")
           if (step[1] % 100 == 0 || step[1] == step[2]) print "  step " step[1] " of " step[2] > "/dev/stderr"
           next }
         { print > "/dev/stderr" }'
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "building Qt failed (see above)" >&2; return 1; }
}

# Installs the build into WORK/stage, as it stands at PREFIX, with the
# licence texts and third-party notices that a program linking this Qt
# statically must carry (the source is thrown away afterwards): Qt's LICENSES
# folder and each qt_attribution.json with the licence files beside it, at
# their paths in the source.
stage_qt() { # work, prefix
  local work=$1 prefix=$2
  DESTDIR="$work/stage" cmake --install "$work/build" >/dev/null ||
    { echo "installing Qt into the staging folder failed" >&2; return 1; }
  local licenses=$work/stage$prefix/licenses
  mkdir -p "$licenses"
  cp -r "$work/src/LICENSES" "$licenses/"
  (cd "$work/src" && find src -name qt_attribution.json -printf '%h\n' | while read -r dir; do
     mkdir -p "$licenses/$dir"
     find "$dir" -maxdepth 1 -type f \( -name qt_attribution.json -o -iname '*licen[cs]e*' -o -iname 'copying*' \
          -o -iname 'notice*' -o -iname 'readme*' \) -exec cp {} "$licenses/$dir/" \;
   done)
}

# Moves the Qt staged for the prefix it was configured for to its folder in
# the cache, marked whole: a Qt in the cache is one that got this far.
publish_qt() { # work, configured prefix, folder in the cache
  touch "$1/stage$2/.complete"
  mv "$1/stage$2" "$3"
}

# Builds the named Qt builds from source (tools/build-qt-<name>.sh), one after
# the other, in the background at the lowest priority: a first run spends
# most of its time there, and the stages before the one that needs each Qt
# leave cores idle between their own builds. Each writes what it prints into
# build/qt-builds/<name>.log and its exit status into <name>.status, where
# wait_for_qt_build finds it. A cached Qt is found at once.
DOSIVANE_QT_BUILDS=build/qt-builds
start_qt_builds() {
  rm -rf "$DOSIVANE_QT_BUILDS"
  mkdir -p "$DOSIVANE_QT_BUILDS"
  # A process group of its own, which stop_qt_builds ends whole.
  setsid bash -c '
    for name in "${@:2}"; do
      status=0
      nice -n 19 "tools/build-qt-$name.sh" >"$1/$name.log" 2>&1 || status=$?
      echo "$status" >"$1/$name.status"
    done' qt-builds "$DOSIVANE_QT_BUILDS" "$@" &
  DOSIVANE_QT_BUILDS_PID=$!
}

# Waits for the background build of the named Qt, prints what it printed, and
# fails when it failed.
wait_for_qt_build() {
  local name=$1
  until [ -f "$DOSIVANE_QT_BUILDS/$name.status" ]; do
    kill -0 "$DOSIVANE_QT_BUILDS_PID" 2>/dev/null ||
      { echo "the background build of Qt ($name) is gone" >&2; return 1; }
    sleep 5
  done
  cat "$DOSIVANE_QT_BUILDS/$name.log"
  [ "$(cat "$DOSIVANE_QT_BUILDS/$name.status")" = 0 ]
}

# Stops the background Qt builds, for the scripts that end before they do.
stop_qt_builds() {
  [ -z "${DOSIVANE_QT_BUILDS_PID:-}" ] || kill -TERM -- "-$DOSIVANE_QT_BUILDS_PID" 2>/dev/null || true
}

# The version of project() in CMakeLists.txt.
dosivane_version() {
  sed -n 's/^project(Dosivane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

# The time every package's files carry: SOURCE_DATE_EPOCH when it is set,
# otherwise the time of the checked-out commit, so that two builds of one
# commit give the same bytes.
source_date_epoch() {
  echo "${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}"
}

# Zips the named entries of FOLDER (by default all it holds) into ZIP
# reproducibly: the entries in name order, each with the same time and with
# modes that do not depend on the umask, without the owner and time fields
# that zip adds by default.
reproducible_zip() { # folder, zip, entries...
  local folder=$1 zip=$2 epoch
  shift 2
  [ $# -gt 0 ] || set -- .
  epoch=$(source_date_epoch)
  (cd "$folder" && chmod -R u+rw,go-w,a+rX "$@" && find "$@" -exec touch --no-dereference --date="@$epoch" {} + &&
     find "$@" ! -path . -print | sed 's,^\./,,' | LC_ALL=C sort | TZ=UTC zip -q -X -9 -@ "$zip")
}

# The conversion tests run once under a French locale; generate it when absent.
ensure_french_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
    as_root sed -i 's/^# *\(fr_FR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
  fi
}

# A wine session of the scripts' own: the prefix $1, one persistent wine
# server (by default it exits a few seconds after each program, and a program
# starting just then loses its connection, or is timed starting a new one) and
# an Xvfb display; exports WINEPREFIX, WINEDEBUG and DISPLAY, and makes the
# prefix before anything runs in it. stop_wine_session stops the server and
# the display; callers trap it on EXIT.
DOSIVANE_WINE=/usr/lib/wine/wine64
DOSIVANE_WINESERVER=/usr/lib/wine/wineserver
start_wine_session() {
  export WINEPREFIX=$1 WINEDEBUG=-all
  mkdir -p "$WINEPREFIX"
  "$DOSIVANE_WINESERVER" --persistent >>"$(new_log wineserver)" 2>&1
  start_display
  LC_ALL=C.UTF-8 "$DOSIVANE_WINE" wineboot --init >/dev/null 2>&1
}
stop_wine_session() {
  "$DOSIVANE_WINESERVER" --kill 2>/dev/null || true
  stop_display
}

# An Xvfb display of the scripts' own, 1280x1024, as DISPLAY; Xvfb picks a
# free display number itself and reports it (-displayfd). What it prints goes
# to a log of its own (DOSIVANE_XVFB_LOG). stop_display stops it.
#
# -noreset: by default an X server resets itself whenever its last client
# disconnects, and refuses the clients that connect while it does. The wait
# below is such a client, so the program started next (a window manager, wine)
# could find the display refusing it and end at once ("Failed to open the
# display"): one start in twenty did so on a loaded machine.
start_display() {
  local number
  number=$(mktemp)
  DOSIVANE_XVFB_LOG=$(new_log xvfb)
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$number" 2>"$DOSIVANE_XVFB_LOG" &
  DOSIVANE_XVFB_PID=$!
  if ! within --log "$DOSIVANE_XVFB_LOG" 20 test -s "$number"; then
    rm -f "$number"
    echo "Xvfb (process $DOSIVANE_XVFB_PID) did not report a display number" >&2
    return 1
  fi
  export DISPLAY=:$(head -n 1 "$number")
  rm -f "$number"
  within --log "$DOSIVANE_XVFB_LOG" 20 xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
}
stop_display() {
  [ -z "${DOSIVANE_XVFB_PID:-}" ] || kill "$DOSIVANE_XVFB_PID" 2>/dev/null || true
}

# A new, empty log file under build/logs for a program the scripts start in
# the background (a display, a window manager, a server), NAME.log or
# NAME.2.log and so on when that is taken; prints its path.
export DOSIVANE_LOGS=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/logs
new_log() { # name
  mkdir -p "$DOSIVANE_LOGS"
  local path=$DOSIVANE_LOGS/$1.log count=1
  while [ -e "$path" ]; do
    count=$((count + 1))
    path=$DOSIVANE_LOGS/$1.$count.log
  done
  : >"$path"
  echo "$path"
}

# One check of a script's test list: runs the command, prints "ok - " or
# "FAILED - " and the description, and counts it in the caller's `passed` or
# `failed`.
check() { # description, then a command that must succeed
  local description=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "ok - $description"
  else failed=$((failed + 1)); echo "FAILED - $description"; fi
}

# Retries a command every tenth of a second until it succeeds, for at most
# the given seconds; twice as long while the machine has more work than cores
# (two builds beside the tests). When the time runs out it says what it
# waited for, and for how long, shows the last lines of the log named with
# --log (that of the program it waited on), and fails.
within() { # [--log FILE] seconds, then a command retried until it succeeds
  local log=
  if [ "$1" = --log ]; then
    log=$2
    shift 2
  fi
  local seconds=$1; shift
  if awk -v cores="$(nproc)" '{ exit !($1 > cores) }' /proc/loadavg; then
    seconds=$((seconds * 2))
  fi
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "gave up after $seconds s waiting for: $*" >&2
      if [ -n "$log" ]; then
        echo "the last lines of $log:" >&2
        tail -n 20 "$log" | sed 's/^/  /' >&2
      fi
      return 1
    fi
    sleep 0.1
  done
}

# The commands of a document that the tests run as they are written there:
# the lines of the fenced code block that follows the line
# "<!-- tested: NAME -->" in FILE, without the block's indentation. Fails
# when FILE has no such block.
doc_block() { # file, name
  awk -v marker="<!-- tested: $2 -->" '
    { line = $0; sub(/^[ \t]+/, "", line) }
    !found && line == marker { found = 1; next }
    found && !inside && line ~ /^```/ { inside = 1; indent = match($0, /[^ \t]/) - 1; next }
    inside && line ~ /^```/ { done = 1; exit }
    inside { print substr($0, indent + 1) }
    END { exit !done }' "$1" ||
    { echo "$1 has no code block marked '<!-- tested: $2 -->'" >&2; return 1; }
}
