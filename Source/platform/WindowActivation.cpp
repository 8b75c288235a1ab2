/*
 * Finds another process's main window on the X server and asks the window manager to activate it,
 * each call through a short-lived XCB connection of its own. FindIn walks the window tree
 * breadth-first from the screen's root, sending all requests for a level before reading any reply.
 * It returns the first child whose class, _NET_WM_PID, transient-for and override-redirect tests
 * pass. BringWindowForward then sends _NET_ACTIVE_WINDOW to the root and waits for one round trip
 * before the connection closes.
 */
#include "platform/WindowActivation.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform
{
namespace
{
// XCB replies are allocated with malloc and belong to the caller; Reply releases each with
// std::free when it goes out of scope.
template <typename T>
using Reply = std::unique_ptr<T, decltype (&std::free)>;

template <typename T>
Reply<T> Take (T* reply)
{
    return Reply<T> (reply, &std::free);
}

// A connection of its own: the question is asked once, before the panel's own window exists.
struct Connection
{
    // xcb_connect reads DISPLAY and fills screenNumber; usable() must hold before any request is
    // made, as both public functions check.
    Connection() : c (xcb_connect (nullptr, &screenNumber)) {}
    ~Connection() { xcb_disconnect (c); }

    bool usable() const { return xcb_connection_has_error (c) == 0; }

    xcb_window_t root() const
    {
        auto screens = xcb_setup_roots_iterator (xcb_get_setup (c));

        // Steps to the screen that DISPLAY named but stops at the last one rather than running
        // past the end: with screen 2 asked for and a single screen, the first screen's root is
        // used.
        for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
            xcb_screen_next (&screens);

        return screens.data->root;
    }

    xcb_atom_t atom (const char* name) const
    {
        // A null reply, as on a failed connection, gives XCB_ATOM_NONE.
        const auto reply = Take (xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr));
        return reply != nullptr ? reply->atom : (xcb_atom_t) XCB_ATOM_NONE;
    }

    int screenNumber = 0;
    xcb_connection_t* c;
};

// WM_CLASS holds the instance name and the class name, each ended by a zero byte.
bool HasClass (const xcb_get_property_reply_t* reply, const char* windowClass)
{
    // Both strings must lie within the returned bytes. For "panel\0Panel\0" the length is 12 and
    // instanceEnd is 5, and "Panel" is compared over its full length, so neither "Pan" nor
    // "Panelx" matches.
    if (reply == nullptr || reply->format != 8)
        return false;

    const auto* text = static_cast<const char*> (xcb_get_property_value (reply));
    const auto length = (size_t) xcb_get_property_value_length (reply);
    const auto instanceEnd = strnlen (text, length);

    // Without a zero byte after the instance name there is no class string.
    if (instanceEnd >= length)
        return false;

    const auto* className = text + instanceEnd + 1;
    return strnlen (className, length - instanceEnd - 1) == std::strlen (windowClass)
           && std::strncmp (className, windowClass, std::strlen (windowClass)) == 0;
}

bool HasCardinal (const xcb_get_property_reply_t* reply, long value)
{
    // Only the first 32-bit item is read, matching the one-item request made for _NET_WM_PID.
    return reply != nullptr && reply->format == 32 && xcb_get_property_value_length (reply) >= 4
           && (long) *static_cast<const uint32_t*> (xcb_get_property_value (reply)) == value;
}

// Any type other than None means WM_TRANSIENT_FOR is present, whatever window it names.
bool IsSet (const xcb_get_property_reply_t* reply) { return reply != nullptr && reply->type != XCB_ATOM_NONE; }

// Level by level down the window tree, asking about a whole level at once: a reparenting
// window manager puts the panel's window inside a frame of its own.
xcb_window_t FindIn (const Connection& connection, long pid, const char* windowClass)
{
    auto* c = connection.c;
    const auto pidAtom = connection.atom ("_NET_WM_PID");
    std::vector<xcb_window_t> level { connection.root() };

    while (! level.empty())
    {
        // Every tree request for the level goes out before any reply is awaited, so a level costs
        // one round trip rather than one per window.
        std::vector<xcb_query_tree_cookie_t> trees;
        for (const auto window : level)
            trees.push_back (xcb_query_tree (c, window));

        std::vector<xcb_window_t> children;
        // A window destroyed in the meantime gives a null reply and adds no children.
        for (const auto cookie : trees)
            if (const auto tree = Take (xcb_query_tree_reply (c, cookie, nullptr)))
                children.insert (children.end(),
                                 xcb_query_tree_children (tree.get()),
                                 xcb_query_tree_children (tree.get()) + xcb_query_tree_children_length (tree.get()));

        struct Asked
        {
            xcb_get_property_cookie_t windowClass, pid, transientFor;
            xcb_get_window_attributes_cookie_t attributes;
        };
        std::vector<Asked> asked;
        for (const auto window : children)
            asked.push_back ({ xcb_get_property (c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
                               xcb_get_property (c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                               xcb_get_property (c, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
                               xcb_get_window_attributes (c, window) });

        xcb_window_t found = XCB_WINDOW_NONE;
        for (size_t i = 0; i < children.size(); ++i)
        {
            // Every reply is taken, so none is left queued on the connection.
            const auto classReply = Take (xcb_get_property_reply (c, asked[i].windowClass, nullptr));
            const auto pidReply = Take (xcb_get_property_reply (c, asked[i].pid, nullptr));
            const auto transientReply = Take (xcb_get_property_reply (c, asked[i].transientFor, nullptr));
            const auto attributes = Take (xcb_get_window_attributes_reply (c, asked[i].attributes, nullptr));

            // The first matching child, in the order the server listed it, wins.
            if (found == XCB_WINDOW_NONE && HasClass (classReply.get(), windowClass) && HasCardinal (pidReply.get(), pid)
                && ! IsSet (transientReply.get()) && attributes != nullptr && attributes->override_redirect == 0)
                found = children[i];
        }

        if (found != XCB_WINDOW_NONE)
            return found;

        // Otherwise the search moves one depth down; it ends when a level has no children.
        level = std::move (children);
    }

    return XCB_WINDOW_NONE;
}
} // namespace

unsigned long FindMainWindowOf (long pid, const char* windowClass)
{
    const Connection connection;
    // A pid of 0 or less is refused before any search, and 0 stands for no window.
    return connection.usable() && pid > 0 ? FindIn (connection, pid, windowClass) : 0;
}

unsigned long BringWindowForward (long pid, const char* windowClass)
{
    const Connection connection;

    if (! connection.usable() || pid <= 0)
        return 0;

    const auto window = FindIn (connection, pid, windowClass);

    if (window == XCB_WINDOW_NONE)
        return 0;

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = connection.atom ("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // the source: a pager, acting for the user
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = XCB_WINDOW_NONE; // the requester has no active window
    // Sent to the root with the substructure masks, so that a window manager selecting them
    // receives it; with no manager, nothing acts on it.
    xcb_send_event (connection.c,
                    0,
                    connection.root(),
                    XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                    reinterpret_cast<const char*> (&message));

    // A round trip: the server has the message before the connection closes.
    Take (xcb_get_input_focus_reply (connection.c, xcb_get_input_focus (connection.c), nullptr));
    // The window returned is the one asked for, not proof that the manager activated it.
    return window;
}
} // namespace platform
