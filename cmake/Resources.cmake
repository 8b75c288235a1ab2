# Lays out <build>/Resources as the panel expects it beside its executable:
# the templates from Resources/ and the pictures that picture_maker draws.
file(MAKE_DIRECTORY ${PANEL_RESOURCES_DIR})
# Git keeps no empty folders, yet the first-run copy needs the "wav" template folder.
file(MAKE_DIRECTORY ${PANEL_RESOURCES_DIR}/wav)

file(GLOB_RECURSE PANEL_TEMPLATE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Resources/*)

set(PANEL_TEMPLATE_STAMP ${CMAKE_BINARY_DIR}/templates.stamp)
add_custom_command(OUTPUT ${PANEL_TEMPLATE_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/Resources ${PANEL_RESOURCES_DIR}
  # Template folders that hold no file yet are not in git; they are made here instead.
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PANEL_RESOURCES_DIR}/sound/qdcn ${PANEL_RESOURCES_DIR}/sound/qden ${PANEL_RESOURCES_DIR}/wav
  COMMAND ${CMAKE_COMMAND} -E touch ${PANEL_TEMPLATE_STAMP}
  DEPENDS ${PANEL_TEMPLATE_FILES}
  COMMENT "Copying templates into ${PANEL_RESOURCES_DIR}")

set(PANEL_PICTURES_STAMP ${CMAKE_BINARY_DIR}/pictures.stamp)
add_custom_command(OUTPUT ${PANEL_PICTURES_STAMP}
  COMMAND picture_maker ${PANEL_RESOURCES_DIR}/ui
  COMMAND ${CMAKE_COMMAND} -E touch ${PANEL_PICTURES_STAMP}
  DEPENDS picture_maker
  COMMENT "Drawing the panel's pictures into ${PANEL_RESOURCES_DIR}/ui")

add_custom_target(panel_resources ALL DEPENDS ${PANEL_TEMPLATE_STAMP} ${PANEL_PICTURES_STAMP})
