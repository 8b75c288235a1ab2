#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** What the program hands the shell, which stands below the pages it shows: the main
    panel the window holds (1390 by 574 pixels) and the start and stop of the global hot
    keys' listener. The window starts the listener once it is visible; the application
    stops it after the window is gone. A function left empty does nothing: no panel in the
    window, no hot keys. */
struct PanelContent
{
    std::function<std::unique_ptr<juce::Component>()> createMainPanel;
    std::function<void()> startGlobalHotKeys;
    std::function<void()> stopGlobalHotKeys;
};
