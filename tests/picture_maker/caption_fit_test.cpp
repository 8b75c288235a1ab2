// Every caption drawn into the pictures, in both languages, is set at its natural width
// and legible size, inside the place it was given, with every glyph its face has; on a
// button it keeps clear of the button's edges.
#include "Drawing.h"
#include "Style.h"

#include <gtest/gtest.h>

namespace
{
using pictures::Kind;

/** Air a caption keeps from a button's left and right edges (the border is 1 px). */
constexpr float minButtonMargin = 5.0f;

bool IsButton (Kind kind) { return kind == Kind::CaptionButton || kind == Kind::IconButton || kind == Kind::Swatch; }

class PictureCaptions : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        juce::String face;
        ASSERT_TRUE (style::chooseCaptionTypeface (face));
    }

    juce::ScopedJuceInitialiser_GUI juce;
};

TEST_F (PictureCaptions, EveryCaptionFitsAtNaturalWidthWithAMargin)
{
    int captions = 0;
    for (const int language : { pictures::Chinese, pictures::English })
        for (const auto& p : pictures::AllPictures())
        {
            style::CaptionRecorder recorder;
            renderPicture (p, language);
            for (const auto& c : recorder.captions)
            {
                ++captions;
                SCOPED_TRACE (juce::String (pictures::LanguageFolder (language)) + "/" + p.path + " \"" + c.text + "\": lines "
                              + c.lines.toString() + " in area " + c.area.toString() + ", " + juce::String (c.lineCount) + " line(s)");
                EXPECT_EQ (c.horizontalScale, 1.0f) << "squeezed sideways";
                EXPECT_TRUE (c.allGlyphs) << "a missing-glyph box";
                EXPECT_GE (c.smallestEm, 11.0f);
                EXPECT_GE (c.lines.getX(), c.area.getX() - 0.5f);
                EXPECT_LE (c.lines.getRight(), c.area.getRight() + 0.5f);
                if (IsButton (p.kind))
                {
                    EXPECT_GE (c.lines.getX(), minButtonMargin);
                    EXPECT_LE (c.lines.getRight(), static_cast<float> (p.width) - minButtonMargin);
                    EXPECT_GE (c.lines.getY(), -0.5f);
                    EXPECT_LE (c.lines.getBottom(), static_cast<float> (p.height) + 0.5f);
                }
            }
        }
    // The recorder saw the captions of both languages.
    EXPECT_GT (captions, 400);
}

// A caption too long for one line at the least legible size goes onto two lines, broken
// where its halves are most even, each at natural width; one with nowhere to break, or
// no room for a second line, is the only kind still squeezed.
TEST_F (PictureCaptions, LongCaptionsTakeTwoLinesBeforeBeingSqueezed)
{
    struct Case
    {
        const char* text;
        juce::Rectangle<float> area;
        int lines;
        bool squeezed;
    };
    const float oneLineWidth = style::captionWidth ("Female treble", 12.0f);
    const Case cases[] = {
        { "Female treble", { 0.0f, 0.0f, 200.0f, 26.0f }, 1, false },
        { "Female treble", { 0.0f, 0.0f, std::ceil (oneLineWidth * 0.8f), 30.0f }, 2, false },
        { "A much longer caption text", { 0.0f, 0.0f, 110.0f, 30.0f }, 2, false },
        { "Femaletreble", { 0.0f, 0.0f, std::ceil (oneLineWidth * 0.6f), 30.0f }, 1, true },
        { "Female treble", { 0.0f, 0.0f, std::ceil (oneLineWidth * 0.8f), 16.0f }, 1, true },
    };
    for (const auto& c : cases)
    {
        juce::Image image (juce::Image::ARGB, 240, 40, true);
        juce::Graphics g (image);
        style::CaptionRecorder recorder;
        style::drawCaptionIn (g, c.text, c.area, 13.0f, juce::Colours::white, juce::Justification::centred);
        ASSERT_EQ (recorder.captions.size(), 1u);
        const auto& set = recorder.captions.front();
        SCOPED_TRACE (juce::String (c.text) + " in " + c.area.toString() + ": " + set.lines.toString());
        EXPECT_EQ (set.lineCount, c.lines);
        EXPECT_EQ (set.horizontalScale < 1.0f, c.squeezed);
        if (! c.squeezed)
        {
            EXPECT_LE (set.lines.getWidth(), c.area.getWidth());
            EXPECT_LE (set.lines.getHeight(), c.area.getHeight());
        }
    }
}
} // namespace
