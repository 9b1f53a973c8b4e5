# Cross-compiles for 64-bit Windows with Debian's mingw-w64 GCC (package
# g++-mingw-w64-x86-64). Its long double is the x87 80-bit extended format, as
# on Linux, so the core computes the same values on both systems. The posix
# thread model is taken so that the C++ standard library is complete.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DOSIVANE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DOSIVANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DOSIVANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DOSIVANE_MINGW_TRIPLET}-windres)

# Libraries and headers come from the mingw sysroot, never from the host; the
# tests build their own GoogleTest from source (tests/CMakeLists.txt).
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${DOSIVANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs need no mingw DLL next to them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
