#pragma once

#include <juce_graphics/juce_graphics.h>

/** The panel's application icon: a microphone on the panel's dark ground with its teal
    accent, drawn square at any size (the desktop wants 48 and 256 pixels). */
juce::Image drawAppIcon (int size);
