#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Shared by the picture looks: pictures come from the language's UI folder through the
// image cache, and are drawn at natural size with their corner at a given point.
namespace look_images
{
/** The picture at <UI folder> + name; an empty image when the file is missing or unreadable. */
juce::Image Load (const juce::String& relativeName);

/** Draws the picture unscaled, keeping its own colours where it is transparent. */
void DrawAt (juce::Graphics& g, const juce::Image& image, int x, int y);
} // namespace look_images
