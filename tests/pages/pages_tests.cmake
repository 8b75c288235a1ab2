panel_add_gtest(main_panel_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_panel_test.cpp
  LIBS panel_pages scripted_hid
  LABELS pages)

panel_add_gtest(eq_led_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/eq_led_test.cpp
  LIBS panel_pages scripted_hid
  LABELS pages)
