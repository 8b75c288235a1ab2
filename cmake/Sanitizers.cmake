# -DPANEL_SANITIZE=ON builds everything with AddressSanitizer and UBSan.
option(PANEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(PANEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_library(panel_keep_libraries_loaded OBJECT ${CMAKE_SOURCE_DIR}/tests/sanitizer/KeepLibrariesLoaded.cpp)
  link_libraries(panel_keep_libraries_loaded)
endif()
