# Every Debug test program links JUCE with its full debug information; with the default
# linker those links are a large part of a build. lld links the same objects several
# times faster.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld PANEL_HAS_LLD)
if(PANEL_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()
