# A HID manager with scripted devices, standing in for hidraw in tests and in the
# panel's GUI test build.
add_library(scripted_hid STATIC ${CMAKE_CURRENT_LIST_DIR}/ScriptedHid.cpp)
target_include_directories(scripted_hid PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(scripted_hid PUBLIC panel_hid_platform juce_bundle)
panel_warnings(scripted_hid)

# The simulated microphone behind the scripted backend, when it is built.
if(TARGET sim_mic)
  add_library(scripted_hid_sim_mic STATIC ${CMAKE_CURRENT_LIST_DIR}/ScriptedHidSimMic.cpp)
  target_link_libraries(scripted_hid_sim_mic PUBLIC scripted_hid sim_mic)
  panel_warnings(scripted_hid_sim_mic)
endif()
