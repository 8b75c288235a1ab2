#include "platform/GraphicalSession.h"

#include <dlfcn.h>

#include <cstdlib>
#include <iostream>

namespace platform
{
namespace
{
const char* const kNeedsSession = "olvanq-panel: needs a graphical session, but ";

// Opens and closes a connection to the display DISPLAY names, through the same libX11
// that JUCE loads at run time (it stays loaded for JUCE). When the library cannot be
// found the answer is left to JUCE.
bool DisplayOpens()
{
    void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return true;

    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    const auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
    if (openDisplay == nullptr || closeDisplay == nullptr)
        return true;

    void* display = openDisplay (nullptr);
    if (display == nullptr)
        return false;

    closeDisplay (display);
    return true;
}
} // namespace

std::string MissingDisplayMessage (const char* display, bool displayOpens)
{
    if (display == nullptr || *display == '\0')
        return std::string (kNeedsSession) + "DISPLAY is not set (no X display to open a window on)";

    if (! displayOpens)
        return std::string (kNeedsSession) + "the X display in DISPLAY (\"" + display + "\") cannot be opened";

    return {};
}

bool CheckGraphicalSession()
{
    const char* display = std::getenv ("DISPLAY");
    const bool named = display != nullptr && *display != '\0';
    const auto message = MissingDisplayMessage (display, named && DisplayOpens());

    if (message.empty())
        return true;

    std::cerr << message << std::endl;
    return false;
}
} // namespace platform
