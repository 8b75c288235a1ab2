#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <vector>

// Tells which of the panel's pictures is drawn at a place of a screenshot or a painted
// image by comparing the pixels there with each picture file's own decoded pixels.
// Pictures drawn unscaled land pixel for pixel, so the right picture matches almost
// exactly; its other states, its other language and its neighbours do not.
namespace picture_match
{
/** An image's pixels as 0xAARRGGBB, not premultiplied, row after row: quick to compare. */
struct Pixels
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;

    explicit Pixels (const juce::Image& image);
    std::uint32_t at (int x, int y) const { return argb[static_cast<size_t> (y * width + x)]; }
};

/** One decoded picture file. */
struct Candidate
{
    std::string path; // relative to ui/<language>/
    int language = 0;
    juce::Image image;
    Pixels pixels;
    int countedPixels = 0; // the pixels compared: the ones mostly the picture's own
};

/** The pixels of a picture that are compared: the ones mostly its own. */
int CountedPixels (const Pixels& pixels);

/** Every picture of the list found in ui/<language>/ under uiDir, for the given languages,
    whose path starts with prefix. */
std::vector<Candidate> LoadCandidates (const juce::File& uiDir, const std::vector<int>& languages, const std::string& prefix = {});

/** The share (0..1) of the candidate's counted pixels that differ from the image when its
    top-left corner sits at corner. 1 when it does not fit or has no such pixels. Stops
    counting once the share passes giveUpAbove. */
double Mismatch (const Pixels& image, juce::Point<int> corner, const Candidate& candidate, double giveUpAbove = 1.0);
double Mismatch (const juce::Image& image, juce::Point<int> corner, const Candidate& candidate);

/** The candidate that fits best with its corner at corner, or null when even the best
    differs in more than maxMismatch of its pixels. A background partly covered by the
    controls on it still matches; among equal matches the bigger picture wins. */
const Candidate* BestAt (const Pixels& image, juce::Point<int> corner, const std::vector<Candidate>& candidates, double maxMismatch);
const Candidate* BestAt (const juce::Image& image, juce::Point<int> corner, const std::vector<Candidate>& candidates, double maxMismatch);

/** A picture found in an image and where its corner was. */
struct Found
{
    std::string path;
    juce::Point<int> corner;
    double mismatch = 1.0;
};

/** Each candidate found anywhere in the image, at the place it matches best, provided no
    other candidate matches better there. For small painted images (a slider, a button). */
std::vector<Found> FindAll (const juce::Image& image, const std::vector<Candidate>& candidates, double maxMismatch);
} // namespace picture_match
