// JUCE's own X connection is reached through its X headers, which only this file and
// WindowClass.cpp see.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/DisplayFlush.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
void FlushDisplay()
{
    // Without the window system's instance no window exists, so nothing waits to be sent.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();

    if (windowSystem == nullptr)
        return;

    auto* display = windowSystem->getDisplay();

    if (display == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    juce::X11Symbols::getInstance()->xFlush (display);
}
} // namespace platform
