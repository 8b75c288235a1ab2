# Most of a translation unit's compile time here goes into parsing the JUCE headers. So
# each target's files are compiled in batches, one compile parsing the headers once for
# several files. juce_bundle is left as it is: its files are JUCE's own large units.
#
# With Clang, every batch also loads the JUCE headers from one precompiled header
# (panel_juce_headers), which takes about a third of the time parsing them does. With GCC
# it is not used: its precompiled header is some 300 MB with debug information, and
# loading it cost about as much as parsing.
#
# Only targets that parse JUCE are batched. Some files are compiled alone, listed below
# as <target> <file>: those whose file-local names clash with a neighbour's, and the
# files that see JUCE's X headers, which define names such as None and Bool that other
# files use.
#
# Sixteen files a batch puts each test program's files (a dozen at most) into one compile.
# So no test file includes an X11 header that defines macros (KeyPress, None): they would
# reach the files compiled after it.
option(PANEL_UNITY_BUILD "Compile each target's files in batches" ON)
set(PANEL_UNITY_BATCH_SIZE 16 CACHE STRING "Files per batch of the unity build")
set(PANEL_UNITY_ALONE
  panel_pages LedPage.cpp
  panel_platform WindowClass.cpp
  panel_platform DisplayFlush.cpp
  panel_platform QueuedXEvents.cpp)

# panel_unity_build(): called once every target exists.
function(panel_unity_build)
  if(NOT PANEL_UNITY_BUILD)
    return()
  endif()
  set(use_pch OFF)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(use_pch ON)
    add_library(panel_juce_headers OBJECT ${CMAKE_SOURCE_DIR}/cmake/juce_bundle_anchor.cpp)
    target_link_libraries(panel_juce_headers PRIVATE juce_bundle)
    target_precompile_headers(panel_juce_headers PRIVATE <juce_gui_extra/juce_gui_extra.h>
                              <juce_audio_utils/juce_audio_utils.h>)
    # Without the build time stamp in it, ccache can cache the header itself.
    target_compile_options(panel_juce_headers PRIVATE -Xclang -fno-pch-timestamp)
  endif()
  _panel_all_targets(targets ${CMAKE_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY)$" OR target MATCHES "^(juce_bundle|panel_juce_headers)$")
      continue()
    endif()
    _panel_links(closure ${target})
    if("juce_bundle" IN_LIST closure)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PANEL_UNITY_BATCH_SIZE})
      # GCC warns about file-local types used by other types unless they are in the main
      # file; in a batch every file is included, yet each is still one file's own.
      target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
      if(use_pch)
        target_precompile_headers(${target} REUSE_FROM panel_juce_headers)
      endif()
    endif()
  endforeach()

  set(alone ${PANEL_UNITY_ALONE})
  while(alone)
    list(POP_FRONT alone target file)
    if(TARGET ${target})
      get_target_property(dir ${target} SOURCE_DIR)
      set_source_files_properties(${dir}/${file} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endwhile()
endfunction()

# The names of everything <target> links, directly or through the libraries it links.
function(_panel_links out target)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Every target defined in <dir> and the folders below it.
function(_panel_all_targets out dir)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _panel_all_targets(more ${sub})
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
