// Every text the panel shows is laid out with the face its default look chooses, and
// each of its characters must come out as a real glyph rather than the missing-glyph box.
// The texts are read from the sources themselves (every string literal), so a text added
// later is checked without anyone listing it here.
#include "shell/DialogLookfeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/** The string literals of C++ source text, each run of adjacent literals joined into one
    text as the compiler joins them. Escapes are decoded to the bytes they stand for;
    comments and character literals are skipped. Texts that are not valid UTF-8 (binary
    data) are left out. */
std::vector<juce::String> StringLiterals (const std::string& source)
{
    std::vector<juce::String> texts;
    std::string bytes;
    bool inRun = false;
    const auto endRun = [&] {
        if (inRun && juce::CharPointer_UTF8::isValidString (bytes.c_str(), static_cast<int> (bytes.size())))
            texts.push_back (juce::String::fromUTF8 (bytes.c_str(), static_cast<int> (bytes.size())));
        bytes.clear();
        inRun = false;
    };
    const auto hexValue = [] (char c) { return juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (c)); };

    // Where a search ends: the found place plus the length of what was searched for.
    const auto after = [&] (size_t found, size_t length) { return found == std::string::npos ? source.size() : found + length; };

    size_t i = 0;
    while (i < source.size())
    {
        const char c = source[i];
        if (source.compare (i, 2, "//") == 0)
            i = after (source.find ('\n', i), 0);
        else if (source.compare (i, 2, "/*") == 0)
            i = after (source.find ("*/", i + 2), 2);
        else if (c == '\'')
        {
            for (++i; i < source.size() && source[i] != '\''; ++i)
                i += source[i] == '\\' ? 1 : 0;
            ++i;
            endRun();
        }
        else if (source.compare (i, 3, "R\"(") == 0)
        {
            const auto end = after (source.find (")\"", i + 3), 0);
            bytes += source.substr (i + 3, end - i - 3);
            inRun = true;
            i = end + 2;
        }
        else if (c == '"')
        {
            inRun = true;
            for (++i; i < source.size() && source[i] != '"'; ++i)
            {
                if (source[i] != '\\')
                {
                    bytes += source[i];
                    continue;
                }
                const char e = source[++i];
                if (e == 'x')
                {
                    int value = 0;
                    while (i + 1 < source.size() && hexValue (source[i + 1]) >= 0)
                        value = value * 16 + hexValue (source[++i]);
                    bytes += static_cast<char> (value);
                }
                else if (e == 'u' || e == 'U')
                {
                    const int digits = e == 'u' ? 4 : 8;
                    const auto code =
                        static_cast<juce::juce_wchar> (std::stoul (source.substr (i + 1, static_cast<size_t> (digits)), nullptr, 16));
                    bytes += juce::String::charToString (code).toStdString();
                    i += static_cast<size_t> (digits);
                }
                else
                    bytes += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == '0' ? '\0' : e;
            }
            ++i;
        }
        else
        {
            if (! juce::CharacterFunctions::isWhitespace (static_cast<juce::juce_wchar> (static_cast<unsigned char> (c))))
                endRun();
            ++i;
        }
    }
    endRun();
    return texts;
}

TEST (StringLiterals, ReadsTextsAsTheCompilerJoinsThem)
{
    struct Case
    {
        const char* source;
        std::vector<const char*> texts;
    };
    const Case cases[] = {
        { R"src(f ("a", "b");)src", { "a", "b" } },
        // A hex escape runs on while hex digits follow, so a UTF-8 text is split into
        // literals where a letter follows an escaped character.
        { R"src(x = "\xe4\xb8\xad" "A\xe2\x80\x91" "key";)src",
          { "\xe4\xb8\xad"
            "A\xe2\x80\x91"
            "key" } },
        { R"src(x = "one" // "not a text"
                   "two"; /* "nor this" */ y = "three";)src",
          { "onetwo", "three" } },
        { R"src(c = '"'; s = "q\"uote\\"; t = "\u4e2d\n";)src", { "q\"uote\\", "\xe4\xb8\xad\n" } },
        { R"src(r = R"(raw "text")";)src", { "raw \"text\"" } },
        { R"src(bad = "\xff\xfe";)src", {} },
    };
    for (const auto& c : cases)
    {
        std::vector<juce::String> expected;
        for (const auto* text : c.texts)
            expected.push_back (juce::String::fromUTF8 (text));
        EXPECT_EQ (StringLiterals (c.source), expected) << c.source;
    }
}

/** What the face draws for the character: its outline and advance. */
struct Drawn
{
    juce::Path outline;
    float advance = 0.0f;
};

Drawn Draw (juce::Typeface& face, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    Drawn drawn;
    if (glyphs.size() == 1)
    {
        face.getOutlineForGlyph (glyphs[0], drawn.outline);
        drawn.advance = offsets[1];
    }
    return drawn;
}

class PanelFace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        face = look.getTypefaceForFont (juce::Font (14.0f));
        ASSERT_NE (face, nullptr);
        // A plane-16 private-use character no installed face has: the box.
        box = Draw (*face, 0x10fffd).outline;
        ASSERT_FALSE (box.isEmpty()) << "the face draws a box for a character nobody has";
    }

    bool showsBox (juce::juce_wchar character) { return Draw (*face, character).outline == box; }

    juce::ScopedJuceInitialiser_GUI juce;
    dialog_lookfeel look;
    juce::Typeface::Ptr face;
    juce::Path box;
};

// Characters the Chinese collection lacks come from another installed face, at the size
// of the text around them; characters it has stay its own.
TEST_F (PanelFace, TakesMissingCharactersFromAnotherFace)
{
    const auto hyphen = Draw (*face, '-');
    const auto nonBreaking = Draw (*face, 0x2011);
    EXPECT_FALSE (nonBreaking.outline.isEmpty());
    EXPECT_FALSE (nonBreaking.outline == box);
    // The borrowed hyphen is about as wide and as high as the face's own, not scaled by
    // the other face's units or height.
    EXPECT_NEAR (nonBreaking.advance, hyphen.advance, hyphen.advance * 0.5f);
    EXPECT_NEAR (nonBreaking.outline.getBounds().getCentreY(), hyphen.outline.getBounds().getCentreY(), 0.08f);

    // The face's own glyphs: Chinese, Latin and digits are not replaced.
    auto collection = dialog_lookfeel::LoadFirstCollectionFace ({ "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" });
    ASSERT_NE (collection, nullptr);
    for (const juce::juce_wchar own : { juce::juce_wchar (0x4e2d), juce::juce_wchar ('A'), juce::juce_wchar ('7'), juce::juce_wchar ('-') })
        EXPECT_EQ (Draw (*face, own).advance, Draw (*collection, own).advance) << static_cast<int> (own);
}

TEST_F (PanelFace, DrawsEveryTextOfThePanelWithoutAMissingGlyph)
{
    const juce::File sources (PANEL_SOURCE_DIR);
    const auto files = sources.findChildFiles (juce::File::findFiles, true, "*.cpp;*.h");
    ASSERT_GT (files.size(), 20);

    int texts = 0, chinese = 0;
    for (const auto& file : files)
        for (const auto& text : StringLiterals (file.loadFileAsString().toStdString()))
        {
            ++texts;
            for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            {
                const auto c = *p;
                chinese += c >= 0x4e00 && c <= 0x9fff ? 1 : 0;
                if (! juce::CharacterFunctions::isWhitespace (c) && c >= 0x20)
                {
                    EXPECT_FALSE (showsBox (c)) << "U+" << juce::String::toHexString (static_cast<int> (c)).paddedLeft ('0', 4) << " in \""
                                                << text << "\" of " << file.getRelativePathFrom (sources);
                }
            }
        }
    // The reading found the texts of both languages.
    EXPECT_GT (texts, 500);
    EXPECT_GT (chinese, 300);
}
} // namespace
