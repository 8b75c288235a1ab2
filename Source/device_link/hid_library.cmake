# The HID library: the transport over the HID manager layer, the library's
# single object with its timer, and the entry points for the user interface.
add_library(hid_library STATIC
  ${CMAKE_CURRENT_LIST_DIR}/HidNotifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidReaderThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidTickTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HardApi.cpp)
target_include_directories(hid_library PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(hid_library PUBLIC mfi_engine panel_hid_platform juce_bundle)
panel_warnings(hid_library)
