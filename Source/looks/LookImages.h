#pragma once

#include "looks/PictureLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Shared by the picture looks: pictures come from LoadPicture and are drawn at natural
// size with their corner at a given point.
namespace look_images
{
/** Draws the picture unscaled, keeping its own colours where it is transparent. */
void DrawAt (juce::Graphics& g, const juce::Image& image, int x, int y);

/** A picture named when its control is built and looked up the first time it is asked
    for. A page names four pictures for every button but the first frame shows one of
    them, so building the page touches no picture file and the window shows sooner. */
class PictureOnFirstUse
{
public:
    PictureOnFirstUse() = default;
    /** A relative name for LoadPicture; an empty name is no picture. */
    explicit PictureOnFirstUse (const juce::String& relativeName) : name (relativeName) {}

    /** The picture, looked up on the first call; empty when it has no name or no file. */
    const juce::Image& get();

private:
    juce::String name;
    juce::Image image;
    bool lookedUp = false;
};
} // namespace look_images
