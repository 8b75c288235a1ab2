#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The main panel that the content host shows, 1390 by 574 pixels. The executable links
    exactly one library that defines it: the device pages, or a placeholder. */
std::unique_ptr<juce::Component> CreateMainPanelContent();

/** Starts and stops the listener of the global hot keys; defined beside the main panel.
    The window starts it once it is visible; the application stops it after the window
    is gone. */
void StartGlobalHotKeys();
void StopGlobalHotKeys();
