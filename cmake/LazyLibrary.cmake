# Libraries loaded on their first call instead of at start-up (see Source/platform/LazyLibrary.h).
#
# panel_lazy_library(<target> PKG <pkg-config module> | LIBRARY <shared library target>)
# Makes <target>, which a target links in place of the library: stand-ins for every function
# the library exports, generated from its dynamic symbol table at build time. Only x86-64
# has stand-ins; elsewhere <target> links the library itself.

set(PANEL_LAZY_LIBRARIES ON)
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(PANEL_LAZY_LIBRARIES OFF)
endif()

set(PANEL_LAZY_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/LazyLibraryStandIns.cmake)
if(PANEL_LAZY_LIBRARIES)
  enable_language(ASM)
  add_library(panel_lazy_loader STATIC ${CMAKE_SOURCE_DIR}/Source/platform/LazyLibrary.cpp)
  target_include_directories(panel_lazy_loader PRIVATE ${CMAKE_SOURCE_DIR}/Source)
  target_link_libraries(panel_lazy_loader PUBLIC ${CMAKE_DL_LIBS})
  panel_warnings(panel_lazy_loader)
endif()

function(panel_lazy_library target kind what)
  add_library(${target} INTERFACE)
  if(kind STREQUAL "PKG")
    pkg_check_modules(${target}_PC REQUIRED ${what})
    # The headers are wanted either way; the library is linked only without stand-ins.
    target_include_directories(${target} SYSTEM INTERFACE ${${target}_PC_INCLUDE_DIRS})
    set(linked ${${target}_PC_LINK_LIBRARIES})
    # The development symlink (libfoo.so) leads to the library the dynamic loader would open.
    list(GET linked 0 library)
    set(library_depends "${library}")
  else()
    set(linked ${what})
    set(library "$<TARGET_FILE:${what}>")
    set(library_depends ${what})
  endif()
  if(NOT PANEL_LAZY_LIBRARIES)
    target_link_libraries(${target} INTERFACE ${linked})
    return()
  endif()

  set(out ${CMAKE_BINARY_DIR}/lazy_libraries/${target})
  add_custom_command(OUTPUT ${out}.S ${out}_names.cpp
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=${library} -DPREFIX=${target}_lazy -DOUT=${out}
      -DNM=${CMAKE_NM} -DREADELF=${CMAKE_READELF} -P ${PANEL_LAZY_GENERATOR}
    DEPENDS ${library_depends} ${PANEL_LAZY_GENERATOR}
    COMMENT "Stand-ins for ${what}" VERBATIM)
  add_library(${target}_standins STATIC ${out}.S ${out}_names.cpp)
  target_include_directories(${target}_standins PRIVATE ${CMAKE_SOURCE_DIR}/Source)
  target_link_libraries(${target}_standins PUBLIC panel_lazy_loader)
  target_link_libraries(${target} INTERFACE ${target}_standins)
endfunction()
