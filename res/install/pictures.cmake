# The pictures the program ships in Systems/Pictures, drawn by
# bunto-mkpictures.
set(bunto_pictures ${BUNTO_BIN_DIR}/Systems/Pictures/Video.jpg
                   ${BUNTO_BIN_DIR}/Systems/Pictures/velm_Empty_Picture.bmp)
add_custom_command(
  OUTPUT ${bunto_pictures}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BUNTO_BIN_DIR}/Systems/Pictures
  COMMAND bunto-mkpictures ${BUNTO_BIN_DIR}/Systems/Pictures
  DEPENDS bunto-mkpictures
  COMMENT "Drawing the shipped pictures"
  VERBATIM)
add_custom_target(install_pictures DEPENDS ${bunto_pictures})
add_dependencies(install_folder install_pictures)
