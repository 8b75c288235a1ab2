#pragma once

namespace platform
{
/** The main window of the process `pid` among the X server's windows: one whose class
    (the second string of WM_CLASS) is `windowClass`, whose _NET_WM_PID is `pid`, that the
    window manager manages (not override-redirect) and that is transient for no other
    window, as its dialogs and menus are. 0 when there is none or no display. */
unsigned long FindMainWindowOf (long pid, const char* windowClass);

/** Asks the window manager to bring that window forward, raised, focused and restored
    when minimised: the EWMH _NET_ACTIVE_WINDOW message, sent to the root window with the
    source of a pager, since a start by the user asked for it. Returns the window asked
    for, 0 when none was found. Without a window manager nothing moves. */
unsigned long BringWindowForward (long pid, const char* windowClass);
} // namespace platform
