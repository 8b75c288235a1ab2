#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

/** The characters a laid-out text shows, in order; each glyph is checked to be drawn at
    its natural width in `font`, since a label squeezes a text that does not fit. (JUCE
    7.0.5 hands out a glyph only from an arrangement that is not const.) */
inline juce::String ShownAtNaturalWidth (juce::GlyphArrangement& glyphs, const juce::Font& font)
{
    juce::String shown;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto& glyph = glyphs.getGlyph (i);
        shown << juce::String::charToString (glyph.getCharacter());
        EXPECT_NEAR (glyph.getRight() - glyph.getLeft(),
                     font.getStringWidthFloat (juce::String::charToString (glyph.getCharacter())),
                     0.01f)
            << "squeezed: glyph " << i;
    }
    return shown;
}
