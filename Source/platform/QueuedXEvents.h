#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace platform
{
/** Hands X events that wait in Xlib's queue to JUCE's X handler.

    JUCE 7.0.5 takes X events from its display connection only when the connection's
    socket becomes readable. Its other calls on that connection read the socket too:
    looking for a paint's completion at each v-blank (XCheckTypedWindowEvent), or waiting
    for a reply (the pointer's place, a window property). Events that arrive meanwhile
    (a click, say) land in Xlib's queue, the socket is drained, and JUCE hears of them only
    when some later event makes the socket readable again, which may be never.

    Attached to the panel's main window, this looks at Xlib's queue at every v-blank of
    that window, which JUCE runs anyway: a look that costs no system call and does not read
    the socket. When events wait, JUCE's X handler is given them on the next turn of the
    message loop, just as if the socket had become readable. Whatever queued them (a paint
    of any of the panel's windows, a reply) is at most one frame old by then.
    Message thread only. */
class QueuedXEventsHandOver
{
public:
    /** Watches the v-blanks of the window's peer, through its later peers too. */
    explicit QueuedXEventsHandOver (juce::Component& window);
    ~QueuedXEventsHandOver();

    QueuedXEventsHandOver (const QueuedXEventsHandOver&) = delete;
    QueuedXEventsHandOver& operator= (const QueuedXEventsHandOver&) = delete;

private:
    void frame();

    /** Shared with the posted hand-over, which may run after this object has gone. */
    std::shared_ptr<bool> handOverPosted = std::make_shared<bool> (false);
    juce::VBlankAttachment vBlank;
};

/** How many events JUCE's display connection holds in Xlib's queue, without reading the
    connection; 0 without a display. Message thread. */
int XEventsWaitingInQueue();

/** Gives JUCE's X handler a turn now: it takes every event there is, queued or still on
    the socket. Does nothing without a display. Message thread. */
void HandQueuedXEventsToJuce();
} // namespace platform
