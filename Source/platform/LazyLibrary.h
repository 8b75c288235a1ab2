#pragma once

#include <cstddef>

// A shared library the panel calls into but loads only when the first of its functions is
// called, so that start-up does not pay for libraries it has no use for until later
// (ALSA, FLAC, libudev, the X client libraries).
//
// The build generates, for each such library, a stand-in for every function it exports: a
// jump through the function's slot. Every slot first leads to PanelLazyLibraryResolve,
// which opens the library, fills all slots and returns the real function, which the
// stand-in then enters with the caller's arguments untouched.
namespace platform
{
struct LazyLibrary
{
    const char* soname;
    std::size_t count;
    const char* const* names;    // count function names
    const char* const* versions; // count symbol versions ("" for unversioned)
    void** slots;                // count jump targets
    void* handle;                // set once loaded; guarded by the loader's lock
};
} // namespace platform

// Loads `library` if it is not loaded yet and returns the function at `index`. A library
// that cannot be opened, or lacks the function, ends the program with a message, as the
// dynamic loader would have at start-up.
extern "C" void* PanelLazyLibraryResolve (platform::LazyLibrary* library, std::size_t index);
