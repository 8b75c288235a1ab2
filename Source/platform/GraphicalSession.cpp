#include "platform/GraphicalSession.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <iostream>

namespace platform
{
namespace
{
const char* const kNeedsSession = "olvanq-panel: needs a graphical session, but ";

// Opens and closes a connection to the display DISPLAY names (address, authorisation and
// the server's hello), through the libxcb that JUCE's libX11 runs on: it costs a third of
// an Xlib connection, which would also ask for extensions.
bool DisplayOpens()
{
    // A failed connection is still an object to give back.
    auto* connection = xcb_connect (nullptr, nullptr);
    const bool opens = xcb_connection_has_error (connection) == 0;
    xcb_disconnect (connection);
    return opens;
}
} // namespace

std::string MissingDisplayMessage (const char* display, const std::function<bool()>& displayOpens)
{
    if (display == nullptr || *display == '\0')
        return std::string (kNeedsSession) + "DISPLAY is not set (no X display to open a window on)";

    if (! displayOpens())
        return std::string (kNeedsSession) + "the X display in DISPLAY (\"" + display + "\") cannot be opened";

    return {};
}

bool CheckGraphicalSession()
{
    const auto message = MissingDisplayMessage (std::getenv ("DISPLAY"), DisplayOpens);

    if (message.empty())
        return true;

    std::cerr << message << std::endl;
    return false;
}
} // namespace platform
