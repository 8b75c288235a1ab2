#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** One line of text set with FreeType's hinter rather than JUCE's unhinted outlines, so
    captions of 11 and 12 px keep whole-pixel stems instead of smearing over two pixels.

    Each run of the attributed string is set in the face fontconfig gives for its font's
    typeface name, at the size JUCE would draw that font (JUCE's height is ascent plus
    descent, not the em), in the run's colour. */
class HintedTextLine
{
public:
    /** A horizontalScale below 1 squeezes the glyphs sideways, hinting them at that width. */
    explicit HintedTextLine (const juce::AttributedString& text, float horizontalScale = 1.0f);

    /** The advance of the whole line, in pixels. */
    float getWidth() const noexcept { return width; }
    /** The tallest ascent plus the deepest descent of the runs, as JUCE lays a line out. */
    float getHeight() const noexcept { return ascent + descent; }

    /** The rows the glyphs ink, from the line's top (as draw() places it) down: first and
        one past the last. Both 0 when nothing is inked. */
    juce::Range<int> getInkRows() const noexcept;

    /** Draws the line with its top-left corner at the point. The baseline and every glyph
        origin snap to whole pixels, or the hinted stems would be split again. */
    void draw (juce::Graphics& g, juce::Point<float> topLeft) const;

    /** False when a run's face could not be opened; that run takes no space and draws nothing. */
    bool hasAllFaces() const noexcept { return allFaces; }

    /** The smallest em of the runs, in pixels; 0 for an empty line. */
    float getSmallestEm() const noexcept { return smallestEm; }

    /** False when a character has no glyph in its run's face and shows as the face's
        missing-glyph box. */
    bool hasAllGlyphs() const noexcept { return allGlyphs; }

private:
    struct Glyph
    {
        juce::Image coverage;  // one channel: how much of each pixel the glyph covers
        int originX = 0;       // pen position in whole pixels from the line's left
        int left = 0, top = 0; // bitmap corner from the origin (top grows upwards)
        juce::Colour colour;
    };

    std::vector<Glyph> glyphs;
    float width = 0.0f, ascent = 0.0f, descent = 0.0f;
    bool allFaces = true;
    bool allGlyphs = true;
    float smallestEm = 0.0f;
};
