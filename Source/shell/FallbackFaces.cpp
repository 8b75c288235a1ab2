/*
 * Finds an installed face with a glyph for a given character by walking fontconfig's sorted
 * sans-serif list, which is built on the first request and kept in fonts. Each file and index pair
 * is opened with FreeType at most once, because the map opened caches failures as well as
 * successes. The destructor frees every opened face, then the font set.
 */
#include "shell/FallbackFaces.h"

FallbackFaces::FallbackFaces (FT_Library libraryToUse) : library (libraryToUse) {}

FallbackFaces::~FallbackFaces()
{
    for (auto& entry : opened)
        if (entry.second != nullptr)
            FT_Done_Face (entry.second);
    if (fonts != nullptr)
        FcFontSetDestroy (fonts);
}

FT_Face FallbackFaces::faceFor (juce::juce_wchar character)
{
    if (! listed)
    {
        listed = true;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> ("sans-serif"));
        FcPatternAddInteger (pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
        FcPatternAddInteger (pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute (pattern);
        // Substitution fills in the configured and default properties before sorting, so the list
        // follows fontconfig's preference for regular sans-serif text.
        FcResult result = FcResultNoMatch;
        // Trimmed: a font that adds no character to those before it is left out.
        fonts = FcFontSort (nullptr, pattern, FcTrue, nullptr, &result);
        FcPatternDestroy (pattern);
    }

    // If sorting failed, listed is already true, so later calls return null at once without trying
    // again.
    if (fonts == nullptr)
        return nullptr;

    for (int i = 0; i < fonts->nfont; ++i)
    {
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet (fonts->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch
            || ! FcCharSetHasChar (characters, static_cast<FcChar32> (character)))
            continue;

        // The character set is fontconfig's reading of the font; the face's own map decides.
        if (FT_Face face = open (fonts->fonts[i]); face != nullptr && FT_Get_Char_Index (face, static_cast<FT_ULong> (character)) != 0)
            return face;
    }

    return nullptr;
}

FT_Face FallbackFaces::open (FcPattern* font)
{
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString (font, FC_FILE, 0, &file) != FcResultMatch)
        return nullptr;
    FcPatternGetInteger (font, FC_INDEX, 0, &index);

    const auto key = std::make_pair (std::string (reinterpret_cast<const char*> (file)), index);
    if (const auto found = opened.find (key); found != opened.end())
        return found->second;

    FT_Face face = nullptr;
    if (FT_New_Face (library, key.first.c_str(), index, &face) != 0)
        face = nullptr;
    else if (! FT_IS_SCALABLE (face) || face->units_per_EM == 0)
    {
        FT_Done_Face (face);
        face = nullptr;
    }

    // A null entry is stored as well, so a file that failed to open is not tried again.
    opened[key] = face;
    return face;
}
