/*
 * Wraps one FreeType face in a JUCE CustomTypeface that builds glyph outlines on demand.
 * OpenFirstFaceOfFontFile gives each typeface its own FreeType library and the file's first face,
 * and the typeface owns both until it is destroyed. When JUCE asks for a character,
 * loadGlyphIfPossible converts the outline from font units to a height of one, measured as
 * ascender minus descender. It borrows from FallbackFaces when the face has no glyph, and records
 * kerning against every mapped character. A mutex serialises all use of the face.
 */
#include "shell/FontFileTypeface.h"
#include "shell/FallbackFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>

namespace
{
class FontFileTypeface : public juce::CustomTypeface
{
public:
    FontFileTypeface (FT_Library libraryToOwn, FT_Face faceToOwn) : library (libraryToOwn), face (faceToOwn)
    {
        // The ascent is a share of ascender minus descender; the descender is negative, so 800 and
        // -200 give 800/1000 = 0.8.
        setCharacteristics (face->family_name,
                            face->style_name,
                            static_cast<float> (face->ascender) / static_cast<float> (face->ascender - face->descender),
                            L' ');
    }

    ~FontFileTypeface() override
    {
        fallbacks.reset(); // its faces live in the library
        FT_Done_Face (face);
        FT_Done_FreeType (library);
    }

    bool loadGlyphIfPossible (juce::juce_wchar character) override
    {
        const std::lock_guard<std::mutex> hold (faceLock);
        // Font units are mapped to a height of one: with an ascender of 1900 and a descender of
        // -500, each unit becomes 1/2400.
        const auto scale = 1.0f / static_cast<float> (face->ascender - face->descender);
        const auto glyphIndex = FT_Get_Char_Index (face, static_cast<FT_ULong> (character));

        // A character the face lacks is drawn from the first installed face that has it,
        // at the same size to the em; only when none has it does the face's missing-glyph
        // box stand in, so that the text still shows that something is missing. Line
        // breaks and tabs are never drawn: they need no search through the fonts.
        if (glyphIndex == 0 && character >= 0x20)
        {
            if (fallbacks == nullptr)
                fallbacks = std::make_unique<FallbackFaces> (library);
            // A borrowed glyph is scaled by the ratio of the ems. With a main em of 1000, another
            // face's em of 2048 and a scale of 0.001, each of its units becomes about 0.000488, so
            // both glyphs are the same size to the em.
            if (FT_Face other = fallbacks->faceFor (character))
                return addGlyphFrom (other,
                                     character,
                                     FT_Get_Char_Index (other, static_cast<FT_ULong> (character)),
                                     scale * static_cast<float> (face->units_per_EM) / static_cast<float> (other->units_per_EM));
        }

        // Index 0 reaches this line when no fallback has the character or the character is below
        // 0x20; kerning is then skipped.
        if (! addGlyphFrom (face, character, glyphIndex, scale))
            return false;
        if (glyphIndex != 0 && FT_HAS_KERNING (face))
            addKerningWithEveryCharacter (character, glyphIndex, scale);
        return true;
    }

private:
    /** Adds the glyph's outline, in the source face's units times the scale. */
    bool addGlyphFrom (FT_Face source, juce::juce_wchar character, FT_UInt glyphIndex, float scale)
    {
        // Loaded unscaled, unhinted and without bitmaps, the glyph is a raw outline in font units
        // that the scale then maps; a glyph with no outline fails the format test.
        if (FT_Load_Glyph (source, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
            || source->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;

        juce::Path shape;
        if (! outlineToPath (source->glyph->outline, scale, shape))
            return false;

        addGlyph (character, shape, static_cast<float> (source->glyph->metrics.horiAdvance) * scale);
        return true;
    }

    // The conversion JUCE's FreeType typefaces make: on-curve points are line ends,
    // conic control points quadratic curves, cubic pairs cubic curves.
    static bool outlineToPath (const FT_Outline& outline, float scale, juce::Path& out)
    {
        const auto point = [&] (int i) {
            return juce::Point<float> (scale * static_cast<float> (outline.points[i].x), -scale * static_cast<float> (outline.points[i].y));
        };
        const auto tag = [&] (int i) { return FT_CURVE_TAG (outline.tags[i]); };

        for (int c = 0; c < outline.n_contours; ++c)
        {
            const int start = c == 0 ? 0 : outline.contours[c - 1] + 1;
            const int end = outline.contours[c];

            for (int p = start; p <= end; ++p)
            {
                auto here = point (p);

                // A contour that starts off the curve begins at its last point, or halfway to it
                // when that point is off the curve too, so the closing segment reaches the true
                // start.
                if (p == start)
                {
                    if (tag (p) == FT_CURVE_TAG_CONIC)
                    {
                        auto last = point (end);
                        if (tag (end) != FT_CURVE_TAG_ON)
                            last = (here + last) * 0.5f;
                        out.startNewSubPath (last);
                    }
                    else
                    {
                        out.startNewSubPath (here);
                    }
                }

                if (tag (p) == FT_CURVE_TAG_ON)
                {
                    if (p != start)
                        out.lineTo (here);
                }
                else if (tag (p) == FT_CURVE_TAG_CONIC)
                {
                    const int next = p == end ? start : p + 1;
                    auto to = point (next);
                    // Two conic points in a row imply an on-curve point halfway between them;
                    // otherwise the next point ends the curve and ++p consumes it.
                    if (tag (next) == FT_CURVE_TAG_CONIC)
                        to = (here + to) * 0.5f;
                    else
                        ++p;
                    out.quadraticTo (here, to);
                }
                else if (tag (p) == FT_CURVE_TAG_CUBIC)
                {
                    const int next1 = p + 1;
                    // A cubic pair that ends the contour wraps to its start for the end point; a
                    // pair not followed by an on-curve point fails the whole conversion.
                    const int next2 = p == end - 1 ? start : p + 2;
                    if (next1 > end || tag (next1) != FT_CURVE_TAG_CUBIC || tag (next2) != FT_CURVE_TAG_ON)
                        return false;
                    out.cubicTo (here, point (next1), point (next2));
                    p += 2;
                }
            }

            out.closeSubPath();
        }

        return true;
    }

    void addKerningWithEveryCharacter (juce::juce_wchar character, FT_UInt glyphIndex, float scale)
    {
        FT_UInt rightGlyph = 0;
        auto rightCharacter = FT_Get_First_Char (face, &rightGlyph);
        // The walk covers the whole character map and stops when FreeType returns glyph index 0,
        // so each loaded glyph costs one kerning lookup per mapped character.
        while (rightGlyph != 0)
        {
            FT_Vector kerning;
            if (FT_Get_Kerning (face, glyphIndex, rightGlyph, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
                addKerningPair (character, static_cast<juce::juce_wchar> (rightCharacter), static_cast<float> (kerning.x) * scale);
            rightCharacter = FT_Get_Next_Char (face, rightCharacter, &rightGlyph);
        }
    }

    FT_Library library;
    FT_Face face;
    std::unique_ptr<FallbackFaces> fallbacks; // made when a character is first missing
    std::mutex faceLock;                      // FreeType faces are not safe to share between threads
};
} // namespace

juce::Typeface::Ptr OpenFirstFaceOfFontFile (const juce::File& fontFile)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return nullptr;

    FT_Face face = nullptr;
    if (FT_New_Face (library, fontFile.getFullPathName().toRawUTF8(), 0, &face) != 0)
    {
        FT_Done_FreeType (library);
        return nullptr;
    }

    // A face with no scalable outlines, no family name or a zero height is refused, because the
    // constructor divides by that height and names the typeface from the family.
    if (! FT_IS_SCALABLE (face) || face->family_name == nullptr || face->ascender - face->descender == 0)
    {
        FT_Done_Face (face);
        FT_Done_FreeType (library);
        return nullptr;
    }

    return new FontFileTypeface (library, face);
}
