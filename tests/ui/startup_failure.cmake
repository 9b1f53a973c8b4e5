# Starts the program where no display can be opened: it must end with exit
# code 1 and an "Application Error" message, not an abort. EMULATOR, a list
# and empty for a native build, is the command that runs a cross-built
# program (qemu-aarch64 -L /).
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET TIMEOUT 30)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "exit status ${status}, expected 1; standard error:\n${errors}")
endif()
if(NOT errors MATCHES "(^|\n)Application Error\n")
  message(FATAL_ERROR "standard error has no \"Application Error\" line:\n${errors}")
endif()
