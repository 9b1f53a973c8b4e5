# Building Qt for Windows from Debian's source: its configure
# options and its steps (tools/qt-windows/build.sh), and the build in the
# background that the test command starts first.

# The -DFEATURE_<name>=OFF options of every feature that
# tools/qt-windows/features-off.txt names, one a line, for the Qt builds from source.
qt_features_off_options() {
  sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' -e 's/.*/-DFEATURE_&=OFF/' "$DOSIVANE_ROOT/tools/qt-windows/features-off.txt"
}

# The options Qt for Windows is configured with (tools/qt-windows/build.sh),
# one a line; the Windows packages say them in their notes on the source.
# Core, Gui, Widgets and Test with the windows and offscreen platforms and
# the Windows styles, without the features the program does not use
# (tools/qt-windows/features-off.txt). Debian's source leaves out the Wacom tablet
# code, so tablet events are off; the windows platform plugin of this version
# needs OpenGL, which stays on as dynamic OpenGL (loaded at run time if ever
# used, nothing linked). Direct 2D stays on too, since the DirectWrite font
# database that the windows platform takes is compiled only with it; its own
# platform plugin (Direct 2D 1.1) is left out. FreeType stays, for the
# offscreen platform that the tests run on draws text with it.
qt_windows_options() {
  printf '%s\n' -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_opengl=dynamic -DFEATURE_direct2d1_1=OFF
  # The libraries whose copies in Qt's source are built in, not the system's.
  printf -- '-DFEATURE_system_%s=OFF\n' freetype zlib png pcre2 harfbuzz doubleconversion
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

# The steps of building Qt from Debian's source (tools/qt-windows/build.sh),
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
    [ -z "${DOSIVANE_INSTALL_NOTHING:-}" ] ||
      refuse_to_install "a deb-src entry for qt6-base's source, which building Qt for Windows fetches" \
        "tools/qt-windows/build.sh   (adds one for the system's mirror, then builds Qt into the cache)"
    local mirror suite
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mirror=$(debian_mirror "$suite")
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

# Qt for Windows built in the background at the lowest priority: a first run
# spends most of its time there, and the stages before the one that needs it
# leave cores idle between their own builds. It writes what it prints into
# build/qt-builds/windows.log and its exit status into windows.status, where
# wait_for_qt_windows finds it. A cached Qt is found at once.
DOSIVANE_QT_BUILDS=$DOSIVANE_ROOT/build/qt-builds
start_qt_windows_in_background() {
  rm -rf "$DOSIVANE_QT_BUILDS"
  mkdir -p "$DOSIVANE_QT_BUILDS"
  # A process group of its own, which stop_qt_windows_in_background ends whole.
  setsid bash -c 'status=0
    nice -n 19 "$2/tools/qt-windows/build.sh" >"$1/windows.log" 2>&1 || status=$?
    echo "$status" >"$1/windows.status"' qt-builds "$DOSIVANE_QT_BUILDS" "$DOSIVANE_ROOT" &
  echo $! >"$DOSIVANE_QT_BUILDS/windows.pid"
}

# Waits for the background build of Qt for Windows (or builds it here when
# none was started), prints what it printed, and prints its prefix last;
# fails when it failed.
wait_for_qt_windows() {
  if [ ! -f "$DOSIVANE_QT_BUILDS/windows.pid" ]; then
    "$DOSIVANE_ROOT/tools/qt-windows/build.sh"
    return
  fi
  local pid
  pid=$(cat "$DOSIVANE_QT_BUILDS/windows.pid")
  until [ -f "$DOSIVANE_QT_BUILDS/windows.status" ]; do
    kill -0 "$pid" 2>/dev/null ||
      { echo "the background build of Qt for Windows is gone" >&2; show_log_tail "$DOSIVANE_QT_BUILDS/windows.log"; return 1; }
    sleep 5
  done
  cat "$DOSIVANE_QT_BUILDS/windows.log" >&2
  [ "$(cat "$DOSIVANE_QT_BUILDS/windows.status")" = 0 ] && tail -n 1 "$DOSIVANE_QT_BUILDS/windows.log"
}

# Stops the background build, for a run that ends before it does.
stop_qt_windows_in_background() {
  [ -f "$DOSIVANE_QT_BUILDS/windows.pid" ] || return 0
  kill -TERM -- "-$(cat "$DOSIVANE_QT_BUILDS/windows.pid")" 2>/dev/null || true
}
