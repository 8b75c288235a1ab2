// Tells which of the panel's pictures shows at given points of a screenshot, by the
// marker colour every picture carries in its top-left corner.
// Usage: picture_probe <screenshot.png> <x> <y> [<x> <y> ...]
// Prints one line per point: the picture's path under ui/<language>/, or "none".
#include "pictures/PictureManifest.h"

#include <juce_graphics/juce_graphics.h>

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc < 4 || (argc - 2) % 2 != 0)
    {
        std::cerr << "usage: picture_probe <screenshot.png> <x> <y> [<x> <y> ...]\n";
        return 2;
    }

    const auto image = juce::ImageFileFormat::loadFrom (juce::File (juce::String (argv[1])));
    if (! image.isValid())
    {
        std::cerr << "picture_probe: cannot read " << argv[1] << "\n";
        return 2;
    }

    for (int i = 2; i + 1 < argc; i += 2)
    {
        const auto colour = image.getPixelAt (juce::String (argv[i]).getIntValue(), juce::String (argv[i + 1]).getIntValue());
        const auto match = pictures::FindByMarker ({ colour.getRed(), colour.getGreen(), colour.getBlue() });
        std::cout << (match.picture != nullptr ? match.picture->path : std::string ("none")) << "\n";
    }

    return 0;
}
