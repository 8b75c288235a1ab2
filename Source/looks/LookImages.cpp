/*
 * Draws a picture only when it holds pixels, and looks a named picture up once, remembering even
 * an empty result.
 */
#include "looks/LookImages.h"

namespace look_images
{
void DrawAt (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    if (image.isValid())
        g.drawImageAt (image, x, y, false);
}

const juce::Image& PictureOnFirstUse::get()
{
    if (! lookedUp)
    {
        lookedUp = true;
        if (name.isNotEmpty())
            image = LoadPicture (name);
    }
    return image;
}
} // namespace look_images
