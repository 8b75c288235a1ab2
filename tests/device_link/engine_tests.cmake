panel_add_gtest(engine_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/engine_blocks_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_link_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_startup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_requests_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_replies_test.cpp
  LIBS mfi_engine
  LABELS engine)
