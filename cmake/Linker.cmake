# Every Debug test program links JUCE with its full debug information; with the default
# linker those links are a large part of a build. lld links the same objects several
# times faster.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld PANEL_HAS_LLD)
if(PANEL_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()
# A library on the link line that nothing uses is not made a condition of every start (with
# Clang, JUCE's atomics check puts libatomic on every link).
add_link_options(LINKER:--as-needed)
