# How a program is linked for the browser (WebAssembly).
#
# The modal windows and boxes run an event loop of their own inside a
# handler; asyncify lets the handler wait while the page's event loop goes on.
# Exception catching is on, for the core reports a wrong entry with an
# exception; the option comes after Qt's own link options, which turn it off,
# so that it wins. The sources are compiled with -fexceptions (the `wasm`
# preset).
function(dosivane_link_for_web target)
  target_link_libraries(${target} PRIVATE -sASYNCIFY -sDISABLE_EXCEPTION_CATCHING=0)
endfunction()

# A web page has only the fonts a program carries. This one carries the
# design font's stand-in, Liberation Sans (Debian's fonts-liberation2, SIL
# Open Font License), regular and bold, as :/fonts/LiberationSans-*.ttf.
function(dosivane_carry_web_fonts target)
  set(fonts)
  foreach(face IN ITEMS Regular Bold)
    find_file(DOSIVANE_LIBERATION_SANS_${face} LiberationSans-${face}.ttf
      PATHS /usr/share/fonts/truetype/liberation2 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set_source_files_properties(${DOSIVANE_LIBERATION_SANS_${face}} PROPERTIES
      QT_RESOURCE_ALIAS LiberationSans-${face}.ttf)
    list(APPEND fonts ${DOSIVANE_LIBERATION_SANS_${face}})
  endforeach()
  qt_add_resources(${target} ${target}_fonts PREFIX /fonts FILES ${fonts})
endfunction()
