// JUCE's own X connection is reached through its X headers, which only this file,
// DisplayFlush.cpp and WindowClass.cpp see.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/QueuedXEvents.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
namespace
{
::Display* JuceDisplay()
{
    // Without the window system's instance no window exists, so no event waits.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
} // namespace

int XEventsWaitingInQueue()
{
    auto* display = JuceDisplay();

    if (display == nullptr)
        return 0;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    // QueuedAlready only counts what Xlib holds: no flush, no read, no system call.
    return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
}

void HandQueuedXEventsToJuce()
{
    auto* display = JuceDisplay();

    if (display == nullptr)
        return;

    // JUCE's handler for its connection's descriptor takes events until XPending says
    // there are none, whether they were queued or still on the socket.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce::X11Symbols::getInstance()->xConnectionNumber (display));
}

QueuedXEventsHandOver::QueuedXEventsHandOver (juce::Component& window) : vBlank (&window, [this] { frame(); }) {}

QueuedXEventsHandOver::~QueuedXEventsHandOver() = default;

void QueuedXEventsHandOver::frame()
{
    if (*handOverPosted || XEventsWaitingInQueue() == 0)
        return;

    // Not from inside the v-blank: the events may close the very window whose v-blank
    // this is, and JUCE goes on to paint that window once its listeners have run. Posted,
    // they are handled where the socket's turn would have handled them.
    *handOverPosted = true;
    juce::MessageManager::callAsync ([posted = handOverPosted] {
        *posted = false;
        HandQueuedXEventsToJuce();
    });
}
} // namespace platform
