# The install folder's fixed layout beside the program. Folders that hold
# nothing yet are made empty; the database, templates and other files are
# added by their own *.cmake files here.
set(BUNTO_INSTALL_FOLDERS
    Systems/module
    Systems/music
    Systems/paper_base
    Systems/Database
    Systems/Pictures
    User/Reports)
foreach(model MT310 MT620 MI150)
  list(APPEND BUNTO_INSTALL_FOLDERS User/${model}/module User/${model}/paper_base User/${model}/Media)
endforeach()

set(layout_stamp ${CMAKE_CURRENT_BINARY_DIR}/layout.stamp)
set(layout_commands)
foreach(folder IN LISTS BUNTO_INSTALL_FOLDERS)
  list(APPEND layout_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${BUNTO_BIN_DIR}/${folder})
endforeach()

# One help page per host model, opened in the browser by the Help command.
set(help_pages)
foreach(model MT310 MT620 MI150)
  set(page ${BUNTO_BIN_DIR}/${model}.html)
  file(GENERATE OUTPUT ${page} CONTENT
"<!DOCTYPE html>
<html><head><meta charset=\"utf-8\"><title>Velm ${model} help</title></head>
<body>
<h1>Velm ${model}</h1>
<p>Connect the ${model} host receiver, choose a class on the Quiz Tandry page,
load a quiz and press Start. Students answer on their remotes; the results are
saved when the activity ends and can be exported from the Reports page.</p>
</body></html>
")
  list(APPEND help_pages ${page})
endforeach()

add_custom_command(OUTPUT ${layout_stamp}
  ${layout_commands}
  COMMAND ${CMAKE_COMMAND} -E touch ${layout_stamp}
  DEPENDS ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Install folder layout")
add_custom_target(install_layout DEPENDS ${layout_stamp})
add_dependencies(install_folder install_layout)
