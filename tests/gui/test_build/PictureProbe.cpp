// Tells which of the panel's pictures shows at given points of a screenshot, by comparing
// the screen with every picture file the build drew, in both languages.
// Usage: picture_probe <screenshot.png> <x> <y> [<x> <y> ...]
// Each point lies one pixel inside the picture's top-left corner, so a point on a
// picture's edge still names it. Prints one line per point: the picture's path under
// ui/<language>/, or "none".
#include "PictureMatch.h"

#include <cstdlib>
#include <iostream>

namespace
{
// A page background keeps matching under the controls drawn on it; a wrong picture
// differs almost everywhere.
constexpr double maxMismatch = 0.8;
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 4 || (argc - 2) % 2 != 0)
    {
        std::cerr << "usage: picture_probe <screenshot.png> <x> <y> [<x> <y> ...]\n";
        return 2;
    }

    const auto shot = juce::ImageFileFormat::loadFrom (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1])));
    if (! shot.isValid())
    {
        std::cerr << "picture_probe: cannot read " << argv[1] << "\n";
        return 2;
    }

    const auto candidates = picture_match::LoadCandidates (juce::File (PANEL_BUILT_UI_DIR), { 0, 1 });
    if (candidates.empty())
    {
        std::cerr << "picture_probe: no pictures in " << PANEL_BUILT_UI_DIR << "\n";
        return 2;
    }

    const picture_match::Pixels screen (shot);
    for (int i = 2; i + 1 < argc; i += 2)
    {
        const juce::Point<int> corner (juce::String (argv[i]).getIntValue() - 1, juce::String (argv[i + 1]).getIntValue() - 1);
        const auto* match = picture_match::BestAt (screen, corner, candidates, maxMismatch);
        std::cout << (match != nullptr ? match->path : std::string ("none")) << "\n";

        // For a person wondering why a check failed: the closest pictures, on stderr.
        if (std::getenv ("PICTURE_PROBE_VERBOSE") != nullptr)
            for (const auto& c : candidates)
                if (const double m = picture_match::Mismatch (screen, corner, c); m < 1.0)
                    std::cerr << "  " << c.path << " (" << c.language << "): " << m << "\n";
    }

    return 0;
}
