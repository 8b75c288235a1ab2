#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Small rules of the main panel, kept apart so they can be checked as tables.
namespace panel_rules
{
/** The page to show at start for the number stored in "set.ini": 0 to 5 as they are,
    anything else the mode page (128). */
int StartPageFor (int stored);

/** "37%" for level 3: the level as a share of 8, truncated. */
juce::String LevelLabelText (int level);

/** 1 for "QD4" and "QD4X", 2 for "RL7" and "RL5", 0 for any other model text. */
int ModelClassFor (const juce::String& model);
} // namespace panel_rules
