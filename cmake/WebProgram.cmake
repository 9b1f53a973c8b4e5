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
