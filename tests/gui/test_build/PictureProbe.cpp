// Tells which of the panel's pictures shows at given points of a screenshot, by comparing
// the screen with every picture file the build drew, in both languages.
// Usage: picture_probe [--height <h>] [--max-mismatch <share>] <screenshot.png> <x> <y> [<x> <y> ...]
// Each point lies one pixel inside the picture's top-left corner, so a point on a
// picture's edge still names it. Prints one line per point: the picture's path under
// ui/<language>/, or "none". With --height, pictures taller than h are looked for as the
// tile look draws them whole in a button h high; --max-mismatch (default 0.8) is the
// share of a picture's pixels that may differ, for instance under a button's text.
#include "PictureMatch.h"
#include "looks/FlatBtnLook2.h"

#include <cstdlib>
#include <iostream>

namespace
{
// A page background keeps matching under the controls drawn on it; a wrong picture
// differs almost everywhere.
constexpr double maxMismatch = 0.8;
} // namespace

/** The candidate as a button lower than itself shows it. */
void DrawnAtHeight (picture_match::Candidate& c, int height)
{
    if (c.image.getHeight() <= height)
        return;
    juce::Image drawn (juce::Image::ARGB, c.image.getWidth(), height, true);
    {
        juce::Graphics g (drawn);
        flat_btn_look2::DrawWhole (g, c.image, height);
    }
    c.image = drawn;
    c.pixels = picture_match::Pixels (drawn);
    c.countedPixels = picture_match::CountedPixels (c.pixels);
}

int main (int argc, char* argv[])
{
    // Drawing a picture in a smaller button starts the framework's graphics.
    const juce::ScopedJuceInitialiser_GUI framework;
    int height = 0;
    double maxMismatchToUse = maxMismatch;
    int first = 1;
    for (; first + 1 < argc && juce::String (argv[first]).startsWith ("--"); first += 2)
    {
        if (juce::String (argv[first]) == "--height")
            height = juce::String (argv[first + 1]).getIntValue();
        else if (juce::String (argv[first]) == "--max-mismatch")
            maxMismatchToUse = juce::String (argv[first + 1]).getDoubleValue();
        else
            first = argc; // unknown option: the usage below
    }

    if (argc - first < 3 || (argc - first - 1) % 2 != 0)
    {
        std::cerr << "usage: picture_probe [--height <h>] [--max-mismatch <share>] <screenshot.png> <x> <y> [<x> <y> ...]\n";
        return 2;
    }

    const auto shot = juce::ImageFileFormat::loadFrom (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[first])));
    if (! shot.isValid())
    {
        std::cerr << "picture_probe: cannot read " << argv[first] << "\n";
        return 2;
    }

    auto candidates = picture_match::LoadCandidates (juce::File (PANEL_BUILT_UI_DIR), { 0, 1 });
    if (height > 0)
        for (auto& c : candidates)
            DrawnAtHeight (c, height);
    if (candidates.empty())
    {
        std::cerr << "picture_probe: no pictures in " << PANEL_BUILT_UI_DIR << "\n";
        return 2;
    }

    const picture_match::Pixels screen (shot);
    for (int i = first + 1; i + 1 < argc; i += 2)
    {
        const juce::Point<int> corner (juce::String (argv[i]).getIntValue() - 1, juce::String (argv[i + 1]).getIntValue() - 1);
        const auto* match = picture_match::BestAt (screen, corner, candidates, maxMismatchToUse);
        std::cout << (match != nullptr ? match->path : std::string ("none")) << "\n";

        // For a person wondering why a check failed: the closest pictures, on stderr.
        if (std::getenv ("PICTURE_PROBE_VERBOSE") != nullptr)
            for (const auto& c : candidates)
                if (const double m = picture_match::Mismatch (screen, corner, c); m < 1.0)
                    std::cerr << "  " << c.path << " (" << c.language << "): " << m << "\n";
    }

    return 0;
}
