# The HID manager layer: hidraw nodes found and watched with libudev, every
# callback on JUCE's message thread.
pkg_check_modules(PANEL_LIBUDEV REQUIRED IMPORTED_TARGET libudev)

add_library(panel_hid_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/HidManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidReportDescriptor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidUevent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidrawDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidrawUdevManager.cpp)
target_include_directories(panel_hid_platform PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(panel_hid_platform PUBLIC juce_bundle PRIVATE PkgConfig::PANEL_LIBUDEV)
panel_warnings(panel_hid_platform)
