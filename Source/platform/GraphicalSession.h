#pragma once

#include <functional>
#include <string>

namespace platform
{
/** The one line to print when the panel has no X display to open its window on, or an
    empty string when it has one. JUCE 7 draws through X11 only, so DISPLAY is the
    variable that decides; a Wayland session reaches the panel through XWayland, which
    sets it. `displayOpens` tells whether the display that DISPLAY names answers; it is
    asked only when DISPLAY names one. */
std::string MissingDisplayMessage (const char* display, const std::function<bool()>& displayOpens);

/** Checks for a display before anything of JUCE starts: without one JUCE asserts and
    crashes while building the first window. Prints the message to standard error and
    returns false when there is no display. */
bool CheckGraphicalSession();
} // namespace platform
