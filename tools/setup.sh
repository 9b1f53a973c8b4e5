#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Dosivane need,
# and only those that are missing; the helpers the scripts' checks share.
# Sourced by run.sh, test.sh and the other scripts of tools/.
set -euo pipefail

# Packages needed to build and run the program.
DOSIVANE_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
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
)
# Packages to build Qt for Windows from Debian's source with mingw-w64: the
# host's Qt tools and CMake files serve the cross build.
DOSIVANE_WINDOWS_QT_PACKAGES=(
  g++-mingw-w64-x86-64 cmake ninja-build dpkg-dev xz-utils
  qt6-base-dev qt6-base-dev-tools
)
# Extra packages for the Windows program, its packages and their tests under
# wine (with the fonts Windows has, "MS Sans Serif" among them).
DOSIVANE_WINDOWS_PACKAGES=(
  "${DOSIVANE_WINDOWS_QT_PACKAGES[@]}" qt6-translations-l10n
  wine64 fonts-wine xvfb xauth xdotool wixl msitools zip unzip python3
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the named packages that dpkg does not know as installed.
install_missing() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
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
  "$DOSIVANE_WINESERVER" --persistent
  local display=:$((200 + RANDOM % 200))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  DOSIVANE_XVFB_PID=$!
  export DISPLAY=$display
  sleep 1
  kill -0 "$DOSIVANE_XVFB_PID" 2>/dev/null || { echo "Xvfb did not start on $display" >&2; return 1; }
  LC_ALL=C.UTF-8 "$DOSIVANE_WINE" wineboot --init >/dev/null 2>&1
}
stop_wine_session() {
  "$DOSIVANE_WINESERVER" --kill 2>/dev/null || true
  [ -z "${DOSIVANE_XVFB_PID:-}" ] || kill "$DOSIVANE_XVFB_PID" 2>/dev/null || true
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
# the given seconds.
within() { # seconds, then a command retried until it succeeds
  local tries=$(($1 * 10)); shift
  until "$@"; do tries=$((tries - 1)); [ "$tries" -gt 0 ] || return 1; sleep 0.1; done
}
