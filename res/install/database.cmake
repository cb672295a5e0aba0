# The shipped database: every table, the view and the shipped rows, made from
# res/schema.sql by bunto-mkdb. The administrator password comes from the
# settings file named here (absent: the setting's default).
set(BUNTO_DATABASE_FILE ${BUNTO_BIN_DIR}/Systems/Database/data470.db)
set(BUNTO_INSTALL_SETTINGS ${CMAKE_BINARY_DIR}/install-settings.ini CACHE FILEPATH
    "Settings read when the shipped database is made (AdminPassword)")
add_custom_command(
  OUTPUT ${BUNTO_DATABASE_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BUNTO_BIN_DIR}/Systems/Database
  COMMAND ${CMAKE_COMMAND} -E env BUNTO_CONFIG=${BUNTO_INSTALL_SETTINGS}
          $<TARGET_FILE:bunto-mkdb> ${CMAKE_SOURCE_DIR}/res/schema.sql ${BUNTO_DATABASE_FILE}
  DEPENDS bunto-mkdb ${CMAKE_SOURCE_DIR}/res/schema.sql
  COMMENT "Making the shipped database"
  VERBATIM)
add_custom_target(install_database DEPENDS ${BUNTO_DATABASE_FILE})
add_dependencies(install_folder install_database)
