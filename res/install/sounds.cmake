# The event sounds of "Systems/music/", made by bunto-mkwav.
set(sounds_stamp ${CMAKE_CURRENT_BINARY_DIR}/sounds.stamp)
add_custom_command(
  OUTPUT ${sounds_stamp}
  COMMAND $<TARGET_FILE:bunto-mkwav> ${BUNTO_BIN_DIR}/Systems/music
  COMMAND ${CMAKE_COMMAND} -E touch ${sounds_stamp}
  DEPENDS bunto-mkwav
  COMMENT "Making the event sounds"
  VERBATIM)
add_custom_target(install_sounds DEPENDS ${sounds_stamp})
add_dependencies(install_folder install_sounds)
