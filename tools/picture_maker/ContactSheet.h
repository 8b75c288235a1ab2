#pragma once

#include <juce_graphics/juce_graphics.h>

/** Lays every picture of one language folder, read back from disk, onto one image with
    its path underneath, so a person can look at the whole set at once. Missing files
    show as red boxes. */
juce::Image makeContactSheet (const juce::File& languageDir);
