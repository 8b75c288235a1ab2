#pragma once

#include <juce_graphics/juce_graphics.h>

namespace platform
{
/** Names the top-level X window's class (WM_CLASS, instance and class alike) so that docks
    and task switchers match the window with the desktop entry of that name, and gives it
    its icons (_NET_WM_ICON, in the order given). JUCE names the class after the
    application, whose name is translated and also titles the window; its own icon setter
    reads the picture pixel by pixel, several times over, which costs a large icon many
    milliseconds before the window can show. Call it before the window is mapped: window
    managers read both when it maps. Does nothing when the display cannot be reached. */
void SetWindowClassAndIcons (unsigned long window, const char* name, const juce::Array<juce::Image>& icons);
} // namespace platform
