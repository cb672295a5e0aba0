# The shipped workbook templates, each made by bunto-mkxlsx from its
# description in res/workbooks/ (the description names its place in the
# install folder).
file(GLOB workbook_descriptions CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/workbooks/*.xml)
set(workbook_stamp ${CMAKE_CURRENT_BINARY_DIR}/workbooks.stamp)
add_custom_command(
  OUTPUT ${workbook_stamp}
  COMMAND $<TARGET_FILE:bunto-mkxlsx> ${BUNTO_BIN_DIR} ${workbook_descriptions}
  COMMAND ${CMAKE_COMMAND} -E touch ${workbook_stamp}
  DEPENDS bunto-mkxlsx ${workbook_descriptions}
  COMMENT "Making the workbook templates"
  VERBATIM)
add_custom_target(install_workbooks DEPENDS ${workbook_stamp})
add_dependencies(install_folder install_workbooks)

# The preview pictures of the report kinds, drawn from the templates above.
# Their text goes through fontconfig, which keeps what it allocates until
# exit: a sanitized build reports no leaks here, as its tests report none.
set(preview_stamp ${CMAKE_CURRENT_BINARY_DIR}/previews.stamp)
add_custom_command(
  OUTPUT ${preview_stamp}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:bunto-mkpreview> ${BUNTO_BIN_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${preview_stamp}
  DEPENDS bunto-mkpreview ${workbook_stamp}
  COMMENT "Drawing the report preview pictures"
  VERBATIM)
add_custom_target(install_previews DEPENDS ${preview_stamp})
add_dependencies(install_folder install_previews)
