#include "pages/LookImages.h"

#include "shell/AppPaths.h"

namespace look_images
{
juce::Image Load (const juce::String& relativeName)
{
    const juce::File file (GetUiDir() + relativeName);
    if (! file.existsAsFile())
        return {};
    return juce::ImageCache::getFromFile (file);
}

void DrawAt (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    if (image.isValid())
        g.drawImageAt (image, x, y, false);
}
} // namespace look_images
