#pragma once

#include "pictures/PictureManifest.h"

#include <juce_graphics/juce_graphics.h>

/** Draws a line-art symbol filling a square area in one colour. */
void drawIcon (juce::Graphics& g, pictures::Icon icon, juce::Rectangle<float> area, juce::Colour colour);
