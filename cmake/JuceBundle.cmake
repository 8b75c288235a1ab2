# JUCE's CMake modules are INTERFACE libraries whose sources compile again in every
# target that links them. juce_bundle compiles them once; everything else links it.
set(PANEL_JUCE_MODULES
  juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
  juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors juce_audio_utils)

set(PANEL_JUCE_FLAGS
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=1
  JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
  JUCE_USE_MP3AUDIOFORMAT=1
  JUCE_USE_FLAC=1
  JUCE_USE_OGGVORBIS=0
  JUCE_ALSA=1
  JUCE_JACK=0
  JUCE_PLUGINHOST_VST=0
  JUCE_PLUGINHOST_VST3=0
  JUCE_PLUGINHOST_AU=0
  JUCE_PLUGINHOST_LADSPA=0
  JUCE_PLUGINHOST_LV2=0
  JUCE_PLUGINHOST_ARA=0
  JUCE_INCLUDE_FLAC_CODE=0
  JUCE_INCLUDE_OGGVORBIS_CODE=0
  JUCE_INCLUDE_ZLIB_CODE=0
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_CHECK_MEMORY_LEAKS=1
  LINUX=1
  $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>)

# ALSA for the sound devices, FLAC for JUCE's FLAC reader and writer (JUCE_INCLUDE_FLAC_CODE=0
# takes the system's libFLAC).
pkg_check_modules(PANEL_SYSLIBS REQUIRED IMPORTED_TARGET zlib libpng libjpeg freetype2 fontconfig alsa flac)
# JUCE opens the X libraries itself (dlopen); only their headers are needed.
pkg_check_modules(PANEL_X_HEADERS REQUIRED x11 xext xrandr xinerama xcursor)
# JUCE opens libcurl itself the first time a download starts (JUCE_LOAD_CURL_SYMBOLS_LAZILY),
# so start-up does not load it and the libraries it pulls in; only its headers are needed.
pkg_check_modules(PANEL_CURL REQUIRED libcurl)

# panel_juce_library(<name> <module>...): a static library of the given JUCE modules and
# the modules they depend on, compiled with the panel's JUCE settings.
function(panel_juce_library name)
  add_library(${name} STATIC ${PANEL_SOURCE_ROOT}/cmake/juce_bundle_anchor.cpp)
  foreach(module IN LISTS ARGN)
    target_link_libraries(${name} PRIVATE juce::${module})
  endforeach()
  _panel_juce_module_closure(modules ${ARGN})
  foreach(module IN LISTS modules)
    target_compile_definitions(${name} PUBLIC JUCE_MODULE_AVAILABLE_${module}=1)
  endforeach()
  target_compile_definitions(${name} PUBLIC ${PANEL_JUCE_FLAGS})
  target_include_directories(${name} SYSTEM PUBLIC ${PANEL_JUCE_MODULES_DIR} ${PANEL_CURL_INCLUDE_DIRS}
                             ${PANEL_X_HEADERS_INCLUDE_DIRS})
  target_link_libraries(${name} PUBLIC PkgConfig::PANEL_SYSLIBS Threads::Threads ${CMAKE_DL_LIBS} rt)
  # JUCE's own sources are not ours to keep warning-free.
  target_compile_options(${name} PRIVATE -w)
endfunction()

# The given JUCE modules and every module they link, directly or not (modules name each
# other bare, and link system libraries and helper targets that are not modules).
function(_panel_juce_module_closure out)
  set(modules)
  foreach(module IN LISTS ARGN)
    _panel_links(linked juce::${module})
    foreach(link IN LISTS linked)
      string(REGEX REPLACE "^juce::" "" link "${link}")
      if(link IN_LIST PANEL_JUCE_MODULES)
        list(APPEND modules ${link})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES modules)
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

set(PANEL_SOURCE_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
get_target_property(PANEL_JUCE_MODULES_DIR juce::juce_core INTERFACE_INCLUDE_DIRECTORIES)
panel_juce_library(juce_bundle ${PANEL_JUCE_MODULES})
if(PANEL_SANITIZE)
  # JUCE's FLAC writer shifts negative samples left (defined by GCC and by C++20); UBSan
  # would stop every recording there.
  set_source_files_properties(${PANEL_JUCE_MODULES_DIR}/juce_audio_formats/juce_audio_formats.cpp
    PROPERTIES COMPILE_OPTIONS -fno-sanitize=shift-base)
endif()
