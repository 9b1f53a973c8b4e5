# The hardening flags that Debian builds its own packages with, from
# dpkg-buildflags (package dpkg-dev) for the Debian architecture of the
# target: the stack protector, _FORTIFY_SOURCE=2, format-string checks,
# read-only relocations and immediate binding (full RELRO); GCC makes a
# position-independent executable by default there. The optimisation and
# debug levels stay the build type's, and the source and build folders are
# mapped by the project's own -ffile-prefix-map, so dpkg-buildflags' -g -O2
# and its map of the current folder are left out.
function(dosivane_add_debian_build_flags)
  find_program(DOSIVANE_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DOSIVANE_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "DOSIVANE_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (Debian's dpkg-dev): "
                        "install it, or configure with -DDOSIVANE_DEBIAN_BUILD_FLAGS=OFF")
  endif()
  set(environment "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
                  "DEB_CXXFLAGS_MAINT_STRIP=-g -O2")
  # A cross build takes the flags of its target's architecture.
  if(CMAKE_CROSSCOMPILING)
    execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE host_arch OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND environment DEB_HOST_ARCH=${host_arch})
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${DOSIVANE_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    list(JOIN flags " " shown)
    message(STATUS "dpkg-buildflags ${kind}: ${shown}")
  endforeach()
endfunction()
