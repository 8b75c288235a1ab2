# Tests of the HID manager layer and the HID library.
panel_add_gtest(hid_platform_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/hid_platform_parsers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hid_platform_hidraw_test.cpp
  LIBS panel_hid_platform juce_bundle
  LABELS hid)
