/*
 * Draws a picture unscaled at a point, skipping invalid images.
 */
#include "pages/LookImages.h"

namespace look_images
{
void DrawAt (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    if (image.isValid())
        g.drawImageAt (image, x, y, false);
}
} // namespace look_images
