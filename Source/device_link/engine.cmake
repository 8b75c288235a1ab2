# The protocol engine: plain C++17, no JUCE, no platform code, nothing but the standard library.
add_library(mfi_engine STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ParaBlocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MfiSinks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MfiLinkLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MfiControlSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MfiRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MfiReplies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MfiOperations.cpp)
target_include_directories(mfi_engine PUBLIC ${CMAKE_SOURCE_DIR}/Source)
target_compile_features(mfi_engine PUBLIC cxx_std_17)
panel_warnings(mfi_engine)
