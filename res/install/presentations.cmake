# The shipped presentations and templates, made by bunto-mkpptx from the
# engine itself: Systems/module/*.potx, blank_file.pptx and the three
# presentations of Systems/paper_base/.
set(bunto_presentations
    ${BUNTO_BIN_DIR}/Systems/module/Morva_model2.potx
    ${BUNTO_BIN_DIR}/Systems/module/System_Template.potx
    ${BUNTO_BIN_DIR}/Systems/module/special_model.potx
    ${BUNTO_BIN_DIR}/Systems/module/standard_model.potx
    ${BUNTO_BIN_DIR}/Systems/module/Morva_model.potx
    ${BUNTO_BIN_DIR}/Systems/module/blank_file.pptx
    ${BUNTO_BIN_DIR}/Systems/paper_base/Rollcall.pptx
    ${BUNTO_BIN_DIR}/Systems/paper_base/Grouping.pptx
    "${BUNTO_BIN_DIR}/Systems/paper_base/lib quiz.pptx")
add_custom_command(
  OUTPUT ${bunto_presentations}
  COMMAND bunto-mkpptx ${BUNTO_BIN_DIR}
  DEPENDS bunto-mkpptx
  COMMENT "Writing the shipped presentations and templates"
  VERBATIM)
add_custom_target(install_presentations DEPENDS ${bunto_presentations})
add_dependencies(install_folder install_presentations)
