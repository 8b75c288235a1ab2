// Prints the _NET_ACTIVE_WINDOW requests that clients send to the root window, as a
// window manager would receive them: "WATCHING" once it listens, then one line
// "_NET_ACTIVE_WINDOW 0x<window> source=<n>" for the first request, and exits.
// It selects only SubstructureNotify on the root window, so it manages nothing.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main()
{
    int screenNumber = 0;
    auto* c = xcb_connect (nullptr, &screenNumber);

    if (xcb_connection_has_error (c) != 0)
    {
        std::fprintf (stderr, "no X display\n");
        return 1;
    }

    auto screens = xcb_setup_roots_iterator (xcb_get_setup (c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next (&screens);
    const auto root = screens.data->root;

    const char name[] = "_NET_ACTIVE_WINDOW";
    auto* atom = xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr);
    const auto activeWindow = atom->atom;
    std::free (atom);

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so the selection is in place before WATCHING is printed.
    if (auto* error = xcb_request_check (c, xcb_change_window_attributes_checked (c, root, XCB_CW_EVENT_MASK, &mask)))
    {
        std::fprintf (stderr, "cannot listen on the root window\n");
        std::free (error);
        return 1;
    }

    std::printf ("WATCHING\n");
    std::fflush (stdout);

    while (auto* event = xcb_wait_for_event (c))
    {
        const bool isRequest = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE
                               && reinterpret_cast<xcb_client_message_event_t*> (event)->type == activeWindow;

        if (isRequest)
        {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*> (event);
            std::printf ("_NET_ACTIVE_WINDOW 0x%x source=%u\n", message->window, message->data.data32[0]);
            std::fflush (stdout);
        }

        std::free (event);

        if (isRequest)
            break;
    }

    xcb_disconnect (c);
    return 0;
}
