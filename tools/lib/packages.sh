# Installing Debian packages: only those missing, arm64 ones beside the
# host's, the French locale; and the package sets that several commands share
# (each stage of the test command lists its own beside them).

# Packages needed to build and run the program (dpkg-dev: the hardening flags
# of dpkg-buildflags, which the `release`, `dev` and `arm64` presets take).
DOSIVANE_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config dpkg-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-liberation2 qt6-translations-l10n
)
# Building the test suites and the benchmarks beside the program.
DOSIVANE_TEST_BUILD_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev libgmp-dev locales
)
# An X display of the scripts' own, with a window manager.
DOSIVANE_DISPLAY_PACKAGES=(xvfb xauth x11-utils openbox)
# Packages to build Qt for Windows from Debian's source with mingw-w64: the
# host's Qt tools and CMake files serve the cross build.
DOSIVANE_WINDOWS_QT_PACKAGES=(
  g++-mingw-w64-x86-64 cmake ninja-build dpkg-dev xz-utils
  qt6-base-dev qt6-base-dev-tools
)
# Building the web page and its site: Debian's emscripten (which brings its
# clang, binaryen, node and acorn) for the core, fonttools and brotli for the
# carried font, python3-markdown for the site's documents in HTML (the
# installation guide, the accessibility statement, the screen-reader note).
DOSIVANE_WEB_PACKAGES=(
  emscripten cmake ninja-build python3 python3-fonttools python3-brotli python3-markdown fonts-liberation2 git
  xz-utils zip
)
# Testing the web page: Debian's chromium and firefox-esr (the second in the
# X session of the desktop's tests), driven by puppeteer-core from npm, and
# WebKitGTK's MiniBrowser (in libwebkit2gtk-4.1-0) driven by WebKitWebDriver
# (webkit2gtk-driver) from selenium-webdriver, in the French locale too;
# dpkg-dev and curl to serve it with Debian's nginx and ask it.
DOSIVANE_WEB_TEST_PACKAGES=(
  chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 "${DOSIVANE_DISPLAY_PACKAGES[@]}" locales python3 curl
  dpkg-dev
)
# Cross-building the program, its tests and the fuzz replays for arm64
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
# The Windows program, its packages and their tests under wine (with the
# fonts Windows has, "MS Sans Serif" among them).
DOSIVANE_WINDOWS_PACKAGES=(
  "${DOSIVANE_WINDOWS_QT_PACKAGES[@]}" qt6-translations-l10n
  wine64 fonts-wine xvfb xauth xdotool wixl msitools faketime zip unzip python3 python3-pefile
)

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

# Under DOSIVANE_INSTALL_NOTHING (the release command's), the helpers below
# install nothing: they name what is missing and fail.
refuse_to_install() { # what is missing, then the commands that would install it
  echo "missing: $1; nothing is installed here (DOSIVANE_INSTALL_NOTHING): install it as root with" >&2
  shift
  printf '  %s\n' "$@" >&2
  return 1
}

# Installs the named packages that dpkg does not know as installed.
install_missing() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  [ -z "${DOSIVANE_INSTALL_NOTHING:-}" ] ||
    refuse_to_install "${missing[*]}" "apt-get install --no-install-recommends ${missing[*]}"
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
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
  [ -z "${DOSIVANE_INSTALL_NOTHING:-}" ] ||
    refuse_to_install "${missing[*]}" "dpkg --add-architecture arm64" "apt-get update" \
      "apt-get install --no-install-recommends ${missing[*]}"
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

# The conversion tests run once under a French locale; generate it when absent.
ensure_french_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
    as_root sed -i 's/^# *\(fr_FR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
  fi
}
