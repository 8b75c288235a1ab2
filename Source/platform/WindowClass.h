#pragma once

namespace platform
{
/** Names the top-level X window's class (WM_CLASS, instance and class alike) so that docks
    and task switchers match the window with the desktop entry of that name. JUCE names it
    after the application, whose name is translated and also titles the window. Call it
    before the window is mapped: window managers read the class when it maps. Does nothing
    when the display cannot be reached. */
void SetWindowClass (unsigned long window, const char* name);
} // namespace platform
