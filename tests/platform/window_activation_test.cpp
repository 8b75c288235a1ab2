// Finding the running panel's main window by its class and process id, and the request
// to bring it forward, against a real X server: the windows are made here, as the panel,
// its dialogs, its menus and other programs would leave them, and a second connection
// listens on the root window as a window manager does.
#include "platform/WindowActivation.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr long panelPid = 999999; // no window of this test program carries it
constexpr const char* panelClass = "olvanq-panel";

class WindowActivationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ (xcb_connection_has_error (c), 0) << "no X display";
        ASSERT_EQ (xcb_connection_has_error (listener), 0);
        root = xcb_setup_roots_iterator (xcb_get_setup (c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        ASSERT_EQ (xcb_request_check (listener, xcb_change_window_attributes_checked (listener, root, XCB_CW_EVENT_MASK, &mask)), nullptr);
    }

    void TearDown() override
    {
        for (auto window : made)
            xcb_destroy_window (c, window);
        xcb_disconnect (c);
        xcb_disconnect (listener);
    }

    xcb_atom_t atom (const char* name)
    {
        auto* reply = xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr);
        const auto found = reply->atom;
        std::free (reply);
        return found;
    }

    struct Made
    {
        const char* windowClass = panelClass;
        long pid = panelPid;
        xcb_window_t transientFor = XCB_WINDOW_NONE;
        bool overrideRedirect = false;
        xcb_window_t parent = XCB_WINDOW_NONE; // the root window
    };

    xcb_window_t make (const Made& m)
    {
        const auto window = xcb_generate_id (c);
        const uint32_t overrideRedirect = m.overrideRedirect ? 1 : 0;
        xcb_create_window (c,
                           XCB_COPY_FROM_PARENT,
                           window,
                           m.parent != XCB_WINDOW_NONE ? m.parent : root,
                           0,
                           0,
                           10,
                           10,
                           0,
                           XCB_WINDOW_CLASS_INPUT_OUTPUT,
                           XCB_COPY_FROM_PARENT,
                           XCB_CW_OVERRIDE_REDIRECT,
                           &overrideRedirect);
        const std::string classText = std::string (m.windowClass) + '\0' + m.windowClass + '\0';
        xcb_change_property (c,
                             XCB_PROP_MODE_REPLACE,
                             window,
                             XCB_ATOM_WM_CLASS,
                             XCB_ATOM_STRING,
                             8,
                             (uint32_t) classText.size(),
                             classText.data());
        const auto pid = (uint32_t) m.pid;
        xcb_change_property (c, XCB_PROP_MODE_REPLACE, window, atom ("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        if (m.transientFor != XCB_WINDOW_NONE)
            xcb_change_property (c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &m.transientFor);
        std::free (xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr)); // in place before it is looked for
        made.push_back (window);
        return window;
    }

    /** The _NET_ACTIVE_WINDOW requests that reached the root window: after a round trip
        of the listener's own, everything sent before is in its queue. */
    std::vector<xcb_client_message_event_t> requests()
    {
        std::free (xcb_get_input_focus_reply (listener, xcb_get_input_focus (listener), nullptr));
        const auto activeWindow = atom ("_NET_ACTIVE_WINDOW");
        std::vector<xcb_client_message_event_t> found;
        while (auto* event = xcb_poll_for_event (listener))
        {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE
                && reinterpret_cast<xcb_client_message_event_t*> (event)->type == activeWindow)
                found.push_back (*reinterpret_cast<xcb_client_message_event_t*> (event));
            std::free (event);
        }
        return found;
    }

    xcb_connection_t* c = xcb_connect (nullptr, nullptr);
    xcb_connection_t* listener = xcb_connect (nullptr, nullptr);
    xcb_window_t root = XCB_WINDOW_NONE;
    std::vector<xcb_window_t> made;
};

// Among the panel's dialogs and menus and other programs' windows, the main window is
// the one brought forward, also inside a window manager's frame.
TEST_F (WindowActivationTest, TheMainWindowAmongItsDialogsMenusAndOthersIsBroughtForward)
{
    for (const bool framed : { false, true })
    {
        SCOPED_TRACE (framed ? "in a frame" : "at the top");
        make ({ "olvanq-panel", panelPid + 1 }); // another panel's
        make ({ "other-program", panelPid });    // another class of the same process
        const auto frame = framed ? make ({ "frame", 1 }) : xcb_window_t { XCB_WINDOW_NONE };
        const auto main = make ({ panelClass, panelPid, XCB_WINDOW_NONE, false, frame });
        make ({ panelClass, panelPid, main });                  // a dialog
        make ({ panelClass, panelPid, XCB_WINDOW_NONE, true }); // a menu

        EXPECT_EQ (platform::FindMainWindowOf (panelPid, panelClass), main);
        EXPECT_TRUE (requests().empty()) << "finding alone sends nothing";

        EXPECT_EQ (platform::BringWindowForward (panelPid, panelClass), main);
        const auto sent = requests();
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].window, main);
        EXPECT_EQ (sent[0].format, 32);
        EXPECT_EQ (sent[0].data.data32[0], 2u) << "the source: on the user's behalf";

        for (auto window : made)
            xcb_destroy_window (c, window);
        made.clear();
    }
}

// Nothing to bring forward: no window of that process, or of that class, or only its
// dialogs; and no process id read from the lock.
TEST_F (WindowActivationTest, WithoutAMainWindowNothingIsSent)
{
    const auto main = make ({ "other-program", panelPid });
    make ({ panelClass, panelPid, main });
    make ({ panelClass, panelPid, XCB_WINDOW_NONE, true });
    make ({ "olvanq-panel-x", panelPid });
    make ({ "olvanq", panelPid });

    EXPECT_EQ (platform::BringWindowForward (panelPid, panelClass), 0u);
    EXPECT_EQ (platform::BringWindowForward (panelPid + 1, panelClass), 0u);
    EXPECT_EQ (platform::BringWindowForward (0, panelClass), 0u);
    EXPECT_TRUE (requests().empty());
}
} // namespace
