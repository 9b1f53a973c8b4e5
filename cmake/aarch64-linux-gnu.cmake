# Cross-compiles for 64-bit ARM Linux with Debian's GCC (package
# g++-aarch64-linux-gnu) against the arm64 libraries installed beside the
# host's through multiarch (dpkg --add-architecture arm64; qt6-base-dev:arm64
# and the others of DOSIVANE_ARM64_PACKAGES in tools/setup.sh). The core's
# Extended type is plain integer code, so the program computes the same bits
# as on x86-64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(DOSIVANE_ARM64_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${DOSIVANE_ARM64_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${DOSIVANE_ARM64_TRIPLET}-g++)
# The multiarch directories of the target: find_package and find_library look
# in /usr/lib/aarch64-linux-gnu (CMake files of Qt, GoogleTest; the libraries)
# before /usr/lib, and never in the host's /usr/lib/x86_64-linux-gnu. The
# compiler searches /usr/include/aarch64-linux-gnu and /usr/include itself.
set(CMAKE_LIBRARY_ARCHITECTURE ${DOSIVANE_ARM64_TRIPLET})

# pkg-config reads only the target's .pc files and the architecture-independent
# ones, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${DOSIVANE_ARM64_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})

# Qt's moc, uic and rcc run on the host: the amd64 ones of /usr/lib/qt6/libexec,
# reached through QT_HOST_PATH (the `arm64` preset of CMakePresets.json, which
# also runs the arm64 programs under qemu's user emulation).
