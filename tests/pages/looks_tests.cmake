# The drawn pictures against the shared list: checks the folders the build made.
panel_add_gtest(pictures_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures_manifest_test.cpp
  LIBS panel_pictures juce_bundle
  LABELS pictures)
target_compile_definitions(pictures_tests PRIVATE PANEL_BUILT_UI_DIR="${PANEL_RESOURCES_DIR}/ui")
add_dependencies(pictures_tests panel_resources)

if(TARGET panel_looks)
  panel_add_gtest(looks_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/looks_button_test.cpp ${CMAKE_CURRENT_LIST_DIR}/looks_slider_test.cpp
    LIBS panel_looks panel_shell
    LABELS pictures)
  target_compile_definitions(looks_tests PRIVATE PANEL_BUILT_RESOURCES_DIR="${PANEL_RESOURCES_DIR}")
  add_dependencies(looks_tests panel_resources)
endif()
