// Linked into every program of the sanitized build. LeakSanitizer reports at exit, and a
// library unloaded before then (JUCE closes the X libraries it opened; the AAC writer
// closes FFmpeg) leaves its allocations without a module name, which the suppressions
// for the system libraries cannot match. Here no library is ever unloaded.
#include <dlfcn.h>

extern "C" int dlclose (void*) { return 0; }
