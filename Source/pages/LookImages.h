#pragma once

#include "shell/PictureLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Shared by the picture looks: pictures come from LoadPicture and are drawn at natural
// size with their corner at a given point.
namespace look_images
{
/** Draws the picture unscaled, keeping its own colours where it is transparent. */
void DrawAt (juce::Graphics& g, const juce::Image& image, int x, int y);
} // namespace look_images
