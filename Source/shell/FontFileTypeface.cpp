#include "shell/FontFileTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
class FontFileTypeface : public juce::CustomTypeface
{
public:
    FontFileTypeface (FT_Library libraryToOwn, FT_Face faceToOwn) : library (libraryToOwn), face (faceToOwn)
    {
        setCharacteristics (face->family_name,
                            face->style_name,
                            static_cast<float> (face->ascender) / static_cast<float> (face->ascender - face->descender),
                            L' ');
    }

    ~FontFileTypeface() override
    {
        FT_Done_Face (face);
        FT_Done_FreeType (library);
    }

    bool loadGlyphIfPossible (juce::juce_wchar character) override
    {
        const auto glyphIndex = FT_Get_Char_Index (face, static_cast<FT_ULong> (character));
        if (FT_Load_Glyph (face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
            || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;

        const auto scale = 1.0f / static_cast<float> (face->ascender - face->descender);
        juce::Path shape;
        if (! outlineToPath (face->glyph->outline, scale, shape))
            return false;

        addGlyph (character, shape, static_cast<float> (face->glyph->metrics.horiAdvance) * scale);
        if (FT_HAS_KERNING (face))
            addKerningWithEveryCharacter (character, glyphIndex, scale);
        return true;
    }

private:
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
                    if (tag (next) == FT_CURVE_TAG_CONIC)
                        to = (here + to) * 0.5f;
                    else
                        ++p;
                    out.quadraticTo (here, to);
                }
                else if (tag (p) == FT_CURVE_TAG_CUBIC)
                {
                    const int next1 = p + 1;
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

    if (! FT_IS_SCALABLE (face) || face->family_name == nullptr || face->ascender - face->descender == 0)
    {
        FT_Done_Face (face);
        FT_Done_FreeType (library);
        return nullptr;
    }

    return new FontFileTypeface (library, face);
}
