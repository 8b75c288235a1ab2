panel_add_gtest(engine_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/engine_blocks_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_link_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_startup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_requests_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_replies_test.cpp
  LIBS mfi_engine
  LABELS engine)

# The engine against the simulated microphone.
if(TARGET sim_mic)
  panel_add_gtest(engine_sim_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_sim_test.cpp
    LIBS sim_mic mfi_engine
    LABELS engine)
endif()
