# Tests of the HID manager layer and the HID library.
panel_add_gtest(hid_platform_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/hid_platform_parsers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hid_platform_hidraw_test.cpp
  LIBS panel_hid_platform juce_bundle
  LABELS hid)

panel_add_gtest(hid_library_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/hid_test_harness.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hid_library_session_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hid_library_transport_test.cpp
  LIBS hid_library scripted_hid juce_bundle
  LABELS hid)

if(TARGET scripted_hid_sim_mic)
  panel_add_gtest(hid_simmic_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/hid_test_harness.cpp
      ${CMAKE_CURRENT_LIST_DIR}/hid_library_simmic_test.cpp
    LIBS hid_library scripted_hid_sim_mic juce_bundle
    LABELS hid)
endif()
