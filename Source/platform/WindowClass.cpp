#include "platform/WindowClass.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace platform
{
void SetWindowClass (unsigned long window, const char* name)
{
    // JUCE keeps its Xlib connection to itself; any client may set a window's properties,
    // so a short connection of our own does it.
    auto* connection = xcb_connect (nullptr, nullptr);

    if (xcb_connection_has_error (connection) == 0)
    {
        // Instance name and class name, each ended by a zero byte.
        std::string value (name);
        value.push_back ('\0');
        value += name;
        value.push_back ('\0');

        const auto cookie = xcb_change_property_checked (connection,
                                                         XCB_PROP_MODE_REPLACE,
                                                         (xcb_window_t) window,
                                                         XCB_ATOM_WM_CLASS,
                                                         XCB_ATOM_STRING,
                                                         8,
                                                         (uint32_t) value.size(),
                                                         value.data());
        // Waits until the server has applied it, before JUCE's own connection maps the window.
        std::free (xcb_request_check (connection, cookie));
    }

    xcb_disconnect (connection);
}
} // namespace platform
