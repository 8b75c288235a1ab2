#pragma once

namespace platform
{
/** Sends what JUCE's own X connection still holds in its output buffer to the server now.
    JUCE queues a window's picture (XShmPutImage) when it paints and leaves it in Xlib's
    buffer until the connection is next read, which can be after long work on the message
    thread. Does nothing before JUCE has opened the display, or without one. Message thread. */
void FlushDisplay();
} // namespace platform
