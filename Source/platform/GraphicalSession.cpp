#include "platform/GraphicalSession.h"

#include <dlfcn.h>

#include <cstdlib>
#include <iostream>

namespace platform
{
namespace
{
const char* const kNeedsSession = "olvanq-panel: needs a graphical session, but ";

// Opens and closes a connection to the display DISPLAY names (address, authorisation and
// the server's hello), through the libxcb that JUCE's libX11 runs on: it costs a third of
// an Xlib connection, which would also ask for extensions. When the library cannot be
// found the answer is left to JUCE.
bool DisplayOpens()
{
    void* xcb = dlopen ("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr)
        return true;

    using Connect = void* (*) (const char*, int*);
    using HasError = int (*) (void*);
    using Disconnect = void (*) (void*);
    const auto connect = reinterpret_cast<Connect> (dlsym (xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError> (dlsym (xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect> (dlsym (xcb, "xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr)
        return true;

    // A failed connection is still an object to give back.
    void* connection = connect (nullptr, nullptr);
    const bool opens = hasError (connection) == 0;
    disconnect (connection);
    return opens;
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
