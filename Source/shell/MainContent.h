#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The main panel that the content host shows, 1390 by 574 pixels. The executable links
    exactly one library that defines it: the device pages, or a placeholder. */
std::unique_ptr<juce::Component> CreateMainPanelContent();
