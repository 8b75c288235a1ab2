#include "platform/LazyLibrary.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

namespace
{
[[noreturn]] void Fail (const char* what, const char* name, const char* detail)
{
    std::fprintf (stderr, "%s: %s %s (%s)\n", program_invocation_short_name, what, name, detail != nullptr ? detail : "");
    std::abort();
}

void* FindFunction (void* handle, const char* name, const char* version)
{
    return version[0] != '\0' ? dlvsym (handle, name, version) : dlsym (handle, name);
}
} // namespace

extern "C" void* PanelLazyLibraryResolve (platform::LazyLibrary* library, std::size_t index)
{
    // One lock for every library: the first calls can come from the message thread and an
    // audio thread at once, and loading is rare enough that sharing it costs nothing. It
    // may be taken again by the same thread should a library's start-up code call back
    // into a stand-in.
    static std::recursive_mutex loading;
    const std::lock_guard<std::recursive_mutex> lock (loading);

    if (library->handle == nullptr)
    {
        // RTLD_GLOBAL, as if the library had been linked: its own plug-ins (ALSA's) may
        // look for its symbols in the global scope.
        library->handle = dlopen (library->soname, RTLD_NOW | RTLD_GLOBAL);

        if (library->handle == nullptr)
            Fail ("cannot load", library->soname, dlerror());

        // Slots are read by stand-ins on other threads without the lock; each is one
        // aligned pointer, written whole.
        for (std::size_t i = 0; i < library->count; ++i)
            if (void* function = FindFunction (library->handle, library->names[i], library->versions[i]))
                __atomic_store_n (&library->slots[i], function, __ATOMIC_RELEASE);
    }

    // Only a function the library lacks comes back here once it is loaded.
    void* function = FindFunction (library->handle, library->names[index], library->versions[index]);

    if (function == nullptr)
        Fail ("cannot find", library->names[index], library->soname);

    return function;
}
