// X events that JUCE's own calls leave in Xlib's queue, against a real X server: a click
// is put into the queue of JUCE's display connection without the connection's socket
// becoming readable, as JUCE's look for a paint's completion or a reply-waiting call
// leaves one, and must reach the window at its next v-blank. Runs under Xvfb.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// JUCE's own X connection is reached through its X headers; Xlib's macros (None, Bool)
// come after Google Test's headers, which use those names.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "MessageDrain.h"
#include "platform/QueuedXEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Windows of a program without a JUCE application object take JUCE's stand-alone path,
// with its forgiving X error handlers.
const bool looksStandalone = [] {
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    return true;
}();

::Display* display() { return juce::XWindowSystem::getInstance()->getDisplay(); }

/** A window that notes the clicks it gets and draws nothing new for them: no paint's
    completion comes back on the socket to hand the queue over by chance. */
struct ClickedWindow : juce::Component
{
    ClickedWindow()
    {
        setOpaque (true);
        setBounds (100, 100, 200, 150);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::grey);
        ++paints;
    }

    void mouseUp (const juce::MouseEvent&) override
    {
        ++clicks;
        // A copy: the call may delete this window, and the function with it.
        if (auto call = onClick)
            call();
    }

    ::Window nativeWindow() const { return (::Window) (juce::pointer_sized_uint) getPeer()->getNativeHandle(); }

    int paints = 0, clicks = 0;
    std::function<void()> onClick;
};

XEvent button (ClickedWindow& window, int type)
{
    XEvent event {};
    event.xbutton.type = type;
    event.xbutton.display = display();
    event.xbutton.window = window.nativeWindow();
    event.xbutton.root = DefaultRootWindow (display());
    event.xbutton.x = 20;
    event.xbutton.y = 20;
    event.xbutton.x_root = 120;
    event.xbutton.y_root = 120;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    return event;
}

// The ways a click comes to wait in Xlib's queue.
enum class Queued
{
    // put straight into the queue
    putBack,
    // sent to the window, then read from the socket by a call that waits for a reply
    readByARoundTrip
};

void queueClick (ClickedWindow& window, Queued how)
{
    auto press = button (window, ButtonPress), release = button (window, ButtonRelease);
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    auto* x = juce::X11Symbols::getInstance();

    if (how == Queued::putBack)
    {
        // Each goes to the front of the queue.
        ::XPutBackEvent (display(), &release);
        ::XPutBackEvent (display(), &press);
    }
    else
    {
        // With no event mask, a sent event goes to the window's creator: JUCE's connection.
        x->xSendEvent (display(), window.nativeWindow(), False, NoEventMask, &press);
        x->xSendEvent (display(), window.nativeWindow(), False, NoEventMask, &release);
        x->xSync (display(), False);
    }
}

/** Counts the window's v-blanks. */
struct Frames
{
    explicit Frames (juce::Component& window) : vBlank (&window, [this] { ++count; }) {}

    /** Runs the message loop through this many more v-blanks. */
    bool pass (int frames)
    {
        const int until = count + frames;
        return DispatchUntil ([this, until] { return count >= until; });
    }

    int count = 0;
    juce::VBlankAttachment vBlank;
};

class QueuedXEventsTest : public ::testing::TestWithParam<Queued>
{
protected:
    juce::ScopedJuceInitialiser_GUI juceInit;
    std::unique_ptr<ClickedWindow> window = std::make_unique<ClickedWindow>();
    // Gone before the window it watches.
    std::unique_ptr<Frames> frames = std::make_unique<Frames> (*window);

    void SetUp() override
    {
        ASSERT_NE (display(), nullptr) << "no X display";
        // Shown, drawn, and whatever the server had to say about it handled, including the
        // completions of the paints it set off: from here on nothing makes the socket
        // readable but what a test does.
        ASSERT_TRUE (DispatchUntil ([this] { return window->paints > 0; }));
        for (int frame = 0, quietFrames = 0; quietFrames < 3; ++frame)
        {
            ASSERT_LT (frame, 600) << "the window keeps painting";
            const int paintsBefore = window->paints;
            ASSERT_TRUE (frames->pass (1));
            {
                juce::XWindowSystemUtilities::ScopedXLock xLock;
                juce::X11Symbols::getInstance()->xSync (display(), False);
            }
            platform::HandQueuedXEventsToJuce();
            ASSERT_TRUE (DrainMessages());
            const bool quiet = window->paints == paintsBefore
                               && juce::XWindowSystem::getInstance()->getNumPaintsPendingForWindow (window->nativeWindow()) == 0;
            quietFrames = quiet ? quietFrames + 1 : 0;
        }
        ASSERT_EQ (platform::XEventsWaitingInQueue(), 0);
    }
};

TEST_P (QueuedXEventsTest, WithoutTheHandOverAQueuedClickWaits)
{
    queueClick (*window, GetParam());
    EXPECT_EQ (platform::XEventsWaitingInQueue(), 2);

    ASSERT_TRUE (frames->pass (10));
    EXPECT_EQ (window->clicks, 0);
    EXPECT_EQ (platform::XEventsWaitingInQueue(), 2);

    platform::HandQueuedXEventsToJuce();
    EXPECT_EQ (window->clicks, 1);
    EXPECT_EQ (platform::XEventsWaitingInQueue(), 0);
}

TEST_P (QueuedXEventsTest, TheHandOverGivesAQueuedClickToTheWindowAtTheNextVBlank)
{
    platform::QueuedXEventsHandOver handOver (*window);
    queueClick (*window, GetParam());
    const int queuedAt = frames->count;

    ASSERT_TRUE (DispatchUntil ([this] { return window->clicks == 1; }));
    EXPECT_EQ (platform::XEventsWaitingInQueue(), 0);
    // Seen at the first v-blank, handled right after it (a second may have been due by then).
    EXPECT_LE (frames->count - queuedAt, 2);
}

TEST_P (QueuedXEventsTest, AClickThatClosesTheWindowEndsItOutsideItsVBlank)
{
    // The hand-over watches the window the click closes, as the panel's does.
    auto handOver = std::make_unique<platform::QueuedXEventsHandOver> (*window);
    bool closed = false;
    window->onClick = [&] {
        handOver.reset();
        frames.reset();
        window.reset();
        closed = true;
    };
    queueClick (*window, GetParam());

    ASSERT_TRUE (DispatchUntil ([&] { return closed; }));
    EXPECT_TRUE (DrainMessages());
}

std::string queuedName (const ::testing::TestParamInfo<Queued>& queued)
{
    return queued.param == Queued::putBack ? "PutBack" : "ReadByARoundTrip";
}

INSTANTIATE_TEST_SUITE_P (Queued, QueuedXEventsTest, ::testing::Values (Queued::putBack, Queued::readByARoundTrip), queuedName);
} // namespace
