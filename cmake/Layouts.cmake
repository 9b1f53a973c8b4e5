# dosivane_read_layouts(OUTPUT): the custom command that reads the windows'
# Designer layouts (ui/form2.ui, ui/form1.ui) into the JSON file OUTPUT with
# tools/web/layouts.py, again whenever a layout or the reader changes. The
# web page's generator, the web tests and the desktop's window-manager test
# read the layouts there.
function(dosivane_read_layouts output)
  set(layouts ${PROJECT_SOURCE_DIR}/ui/form2.ui ${PROJECT_SOURCE_DIR}/ui/form1.ui)
  add_custom_command(
    OUTPUT ${output}
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/web/layouts.py ${output} ${layouts}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/layouts.py ${layouts}
    COMMENT "Reading the windows' layouts"
    VERBATIM)
endfunction()
