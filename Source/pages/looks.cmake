# The picture looks of buttons, tiles, the preset box and the sliders.
add_library(panel_looks STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LookImages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModeBtnLookfeel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HardSetLook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlatBtnLook2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComboxLookBlue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinearSliderLooks.cpp)
target_include_directories(panel_looks PUBLIC ${CMAKE_SOURCE_DIR}/Source)
target_link_libraries(panel_looks PUBLIC panel_shell juce_bundle)
panel_warnings(panel_looks)
