#include "HintedText.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <cmath>
#include <map>
#include <mutex>

namespace
{
/** Latin glyphs are fitted by their fonts' own instructions; FreeType's older interpreter
    is chosen below because its newer one ignores them across, which leaves vertical stems
    split over two pixels at caption sizes. The CJK faces carry no instructions that do
    anything, so ideographs go to the autohinter, whose CJK module puts their strokes on
    whole pixels. */
FT_Int32 LoadFlagsFor (juce::juce_wchar c)
{
    const bool ideographic = c >= 0x2e80;
    return FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP | (ideographic ? FT_LOAD_FORCE_AUTOHINT : 0);
}

/** The FreeType library and every face opened so far, by typeface name. FreeType faces
    are not safe to share between threads, so callers hold the lock while they use one. */
class FaceCache
{
public:
    static FaceCache& get()
    {
        static FaceCache cache;
        return cache;
    }

    std::mutex lock;

    /** The face for the typeface name, or nullptr when none can be opened. */
    FT_Face faceFor (const juce::String& typefaceName)
    {
        const auto found = faces.find (typefaceName);
        if (found != faces.end())
            return found->second;
        FT_Face face = library != nullptr ? open (typefaceName) : nullptr;
        faces[typefaceName] = face;
        return face;
    }

private:
    FaceCache()
    {
        if (FT_Init_FreeType (&library) != 0)
        {
            library = nullptr;
            return;
        }
        FT_UInt version = TT_INTERPRETER_VERSION_35;
        FT_Property_Set (library, "truetype", "interpreter-version", &version);
    }

    ~FaceCache()
    {
        for (auto& entry : faces)
            if (entry.second != nullptr)
                FT_Done_Face (entry.second);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    FT_Face open (const juce::String& typefaceName)
    {
        // JUCE's placeholder for its default face is not a name fontconfig knows.
        const auto family = typefaceName == juce::Font::getDefaultSansSerifFontName() ? juce::String ("sans-serif") : typefaceName;

        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));
        FcPatternAddInteger (pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
        FcPatternAddInteger (pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute (pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch (nullptr, pattern, &result);
        FcPatternDestroy (pattern);
        if (match == nullptr)
            return nullptr;

        FT_Face face = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString (match, FC_FILE, 0, &file) == FcResultMatch)
        {
            FcPatternGetInteger (match, FC_INDEX, 0, &index);
            if (FT_New_Face (library, reinterpret_cast<const char*> (file), index, &face) != 0)
                face = nullptr;
        }
        FcPatternDestroy (match);
        if (face != nullptr && (face->face_flags & FT_FACE_FLAG_SCALABLE) == 0)
        {
            FT_Done_Face (face);
            face = nullptr;
        }
        return face;
    }

    FT_Library library = nullptr;
    std::map<juce::String, FT_Face> faces;
};

juce::Image CoverageOf (const FT_Bitmap& bitmap)
{
    juce::Image image (juce::Image::SingleChannel, static_cast<int> (bitmap.width), static_cast<int> (bitmap.rows), true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (unsigned int y = 0; y < bitmap.rows; ++y)
    {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t> (y) * bitmap.pitch;
        for (unsigned int x = 0; x < bitmap.width; ++x)
            *pixels.getPixelPointer (static_cast<int> (x), static_cast<int> (y)) = row[x];
    }
    return image;
}
} // namespace

HintedTextLine::HintedTextLine (const juce::AttributedString& text, float horizontalScale)
{
    auto& cache = FaceCache::get();
    const std::lock_guard<std::mutex> hold (cache.lock);

    FT_Pos pen = 0; // 26.6 pixels
    for (int a = 0; a < text.getNumAttributes(); ++a)
    {
        const auto& attribute = text.getAttribute (a);
        FT_Face face = cache.faceFor (attribute.font.getTypefaceName());
        if (face == nullptr)
        {
            allFaces = false;
            continue;
        }

        // JUCE scales a face so that its ascender minus descender spans the font's height.
        const float unitsPerHeight = static_cast<float> (face->ascender - face->descender);
        const float pixelsPerUnit = attribute.font.getHeight() / unitsPerHeight;
        const float em = pixelsPerUnit * static_cast<float> (face->units_per_EM);
        smallestEm = smallestEm == 0.0f ? em : juce::jmin (smallestEm, em);
        ascent = juce::jmax (ascent, pixelsPerUnit * static_cast<float> (face->ascender));
        descent = juce::jmax (descent, -pixelsPerUnit * static_cast<float> (face->descender));
        if (FT_Set_Char_Size (face,
                              static_cast<FT_F26Dot6> (std::lround (em * horizontalScale * 64.0f)),
                              static_cast<FT_F26Dot6> (std::lround (em * 64.0f)),
                              72,
                              72)
            != 0)
        {
            allFaces = false;
            continue;
        }

        FT_UInt previous = 0;
        FT_Pos previousRsbDelta = 0;
        const auto runText = text.getText().substring (attribute.range.getStart(), attribute.range.getEnd());
        for (auto p = runText.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const FT_UInt index = FT_Get_Char_Index (face, static_cast<FT_ULong> (*p));
            allGlyphs = allGlyphs && (index != 0 || *p < 0x20);
            if (previous != 0 && index != 0 && FT_HAS_KERNING (face))
            {
                FT_Vector kerning {};
                if (FT_Get_Kerning (face, previous, index, FT_KERNING_DEFAULT, &kerning) == 0)
                    pen += kerning.x;
            }
            if (FT_Load_Glyph (face, index, LoadFlagsFor (*p)) != 0)
                continue;
            const FT_GlyphSlot slot = face->glyph;
            // The hinter moves stem edges; these deltas keep the gap between two hinted
            // glyphs as even as their outlines meant it to be.
            if (previousRsbDelta - slot->lsb_delta > 32)
                pen -= 64;
            else if (previousRsbDelta - slot->lsb_delta < -31)
                pen += 64;
            previousRsbDelta = slot->rsb_delta;
            previous = index;

            const int originX = static_cast<int> ((pen + 32) >> 6);
            pen += slot->advance.x;
            if (FT_Render_Glyph (slot, FT_RENDER_MODE_NORMAL) != 0 || slot->bitmap.width == 0 || slot->bitmap.rows == 0)
                continue;
            glyphs.push_back ({ CoverageOf (slot->bitmap), originX, slot->bitmap_left, slot->bitmap_top, attribute.colour });
        }
    }
    width = static_cast<float> (pen) / 64.0f;
}

juce::Range<int> HintedTextLine::getInkRows() const noexcept
{
    const int baseline = juce::roundToInt (ascent);
    juce::Range<int> rows;
    for (const auto& glyph : glyphs)
    {
        const juce::Range<int> glyphRows (baseline - glyph.top, baseline - glyph.top + glyph.coverage.getHeight());
        rows = rows.isEmpty() ? glyphRows : rows.getUnionWith (glyphRows);
    }
    return rows;
}

void HintedTextLine::draw (juce::Graphics& g, juce::Point<float> topLeft) const
{
    const int left = juce::roundToInt (topLeft.x);
    const int baseline = juce::roundToInt (topLeft.y + ascent);
    for (const auto& glyph : glyphs)
    {
        // The coverage is a mask for the current colour, blended like any other fill.
        g.setColour (glyph.colour);
        g.drawImageAt (glyph.coverage, left + glyph.originX + glyph.left, baseline - glyph.top, true);
    }
}
