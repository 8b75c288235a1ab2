#pragma once

#include <juce_core/juce_core.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fontconfig/fontconfig.h>

#include <map>
#include <string>
#include <utility>

/** The installed faces a face borrows a glyph from when it has none for a character, in
    the order fontconfig prefers them for sans-serif text. Nothing is listed or opened
    until the first character is asked for: most texts never need a second face, and
    listing the fonts costs start-up time. Not safe to use from two threads at once. */
class FallbackFaces
{
public:
    /** Faces are opened in the library, which must outlive this. */
    explicit FallbackFaces (FT_Library library);
    ~FallbackFaces();

    FallbackFaces (const FallbackFaces&) = delete;
    FallbackFaces& operator= (const FallbackFaces&) = delete;

    /** The first scalable face with a glyph for the character, or null when no installed
        face has one. */
    FT_Face faceFor (juce::juce_wchar character);

private:
    FT_Face open (FcPattern* font);

    FT_Library library;
    bool listed = false;
    FcFontSet* fonts = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> opened; // null for a face that would not open
};
