#pragma once

#include <functional>

/** Start-up work that nothing on the first page needs (the hidden pages, looking for the
    microphone, opening the sound devices, listening for hot keys) waits until the main window has drawn its first frame, so the
    window appears as soon as its first page is built. Message thread only.

    Without a window waiting for its first frame (tests, a window already drawn), the work
    is posted at once. */
void RunAfterFirstFrame (std::function<void()> work);

/** The main window is about to show: hold work back until FirstFrameDrawn(). If no frame
    is drawn within a second (a window started minimised), the work runs anyway. */
void WaitForFirstFrame();

/** The main window has painted: on the next turn of the message loop, sends the painted
    frame to the X server (platform::FlushDisplay), then posts the held work, in the order
    it came, with any work added in between behind it. Later calls do nothing. */
void FirstFrameDrawn();

/** What sends the frame before the held work is posted (tests); an empty function
    restores the display flush. */
void SetFrameFlushForTesting (std::function<void()> flush);
