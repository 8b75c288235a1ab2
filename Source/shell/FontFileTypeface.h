#pragma once

#include <juce_graphics/juce_graphics.h>

/** The first face of a font file (a .ttf, .otf or a .ttc collection), read by FreeType
    straight from the file: FreeType maps the file and reads only the tables it needs and
    each glyph when it is first drawn, where JUCE's loader from memory would need the
    whole collection read and copied first. Glyphs become outlines as in JUCE's own
    FreeType typefaces. Null when the file is missing or holds no scalable face. */
juce::Typeface::Ptr OpenFirstFaceOfFontFile (const juce::File& fontFile);
