# The simulated microphone: the device side of the link for tests (plain C++, no JUCE).
add_library(sim_mic STATIC ${CMAKE_CURRENT_LIST_DIR}/SimMic.cpp)
target_include_directories(sim_mic PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(sim_mic PUBLIC mfi_engine)
panel_warnings(sim_mic)
