#include "HintedText.h"
#include "Style.h"

#include <gtest/gtest.h>

namespace
{
class HintedCaption : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        juce::String face;
        ASSERT_TRUE (style::chooseCaptionTypeface (face));
    }

    juce::ScopedJuceInitialiser_GUI juce;
};

const juce::Colour ink { 0xffdce1e8 };

juce::Image Blank (juce::Image::PixelFormat format = juce::Image::ARGB) { return juce::Image (format, 200, 40, true); }

/** The caption as the pictures used to get it: JUCE's own unhinted outlines. */
juce::Image DrawnByJuce (const juce::String& text, float height, juce::Rectangle<float> area, juce::Justification just)
{
    auto image = Blank();
    juce::Graphics g (image);
    juce::TextLayout layout;
    layout.createLayout (style::captionText (text, height, ink), 100000.0f);
    float x = area.getX(), y = area.getY();
    if (just.testFlags (juce::Justification::horizontallyCentred))
        x = area.getCentreX() - layout.getWidth() / 2.0f;
    else if (just.testFlags (juce::Justification::right))
        x = area.getRight() - layout.getWidth();
    if (just.testFlags (juce::Justification::verticallyCentred))
        y = area.getCentreY() - layout.getHeight() / 2.0f;
    else if (just.testFlags (juce::Justification::bottom))
        y = area.getBottom() - layout.getHeight();
    layout.draw (g, { x, y, layout.getWidth(), layout.getHeight() });
    return image;
}

juce::Image DrawnHinted (const juce::String& text, float height, juce::Rectangle<float> area, juce::Justification just,
                         juce::Image::PixelFormat format = juce::Image::ARGB)
{
    auto image = Blank (format);
    juce::Graphics g (image);
    style::drawCaptionIn (g, text, area, height, ink, just);
    return image;
}

/** How much of a pixel is ink: its alpha on a clear image, its brightness on a black one. */
float Coverage (const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt (x, y);
    return image.hasAlphaChannel() ? c.getFloatAlpha() : c.getBrightness() / ink.getBrightness();
}

juce::Rectangle<int> InkBounds (const juce::Image& image)
{
    juce::Rectangle<int> bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (Coverage (image, x, y) > 0.25f)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds;
}

/** The share of inked pixels that are (nearly) solid: a stem split over two pixels has none. */
float SolidShare (const juce::Image& image)
{
    int inked = 0, solid = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const float c = Coverage (image, x, y);
            inked += c > 0.1f ? 1 : 0;
            solid += c > 0.8f ? 1 : 0;
        }
    return inked == 0 ? 0.0f : static_cast<float> (solid) / static_cast<float> (inked);
}
} // namespace

// Stems of the smallest captions land on whole pixels, wherever the caption starts, where
// JUCE's outlines spread them over two half-covered pixels.
TEST_F (HintedCaption, SmallCaptionsHaveSolidStems)
{
    struct Case
    {
        const char* text;
        float x;
    };
    for (const auto& c : { Case { "lllHHH", 10.0f },
                           Case { "lllHHH", 10.5f },
                           Case { "lllHHH", 10.3f },
                           Case { "\xe4\xb8\xad\xe5\x9b\xbd\xe5\xb7\xa5", 10.0f },
                           Case { "\xe4\xb8\xad\xe5\x9b\xbd\xe5\xb7\xa5", 10.5f } })
    {
        const auto text = style::utf8 (c.text);
        const juce::Rectangle<float> area (c.x, 5.0f, 150.0f, 20.0f);
        const float hinted = SolidShare (DrawnHinted (text, 12.0f, area, juce::Justification::centredLeft));
        const float unhinted = SolidShare (DrawnByJuce (text, 12.0f, area, juce::Justification::centredLeft));
        SCOPED_TRACE (text + " at x " + juce::String (c.x) + ": " + juce::String (hinted) + " vs " + juce::String (unhinted));
        EXPECT_GT (hinted, 0.5f);
        EXPECT_GT (hinted, unhinted + 0.15f);
    }
}

// Hinting sharpens the edges and rounds the advances, so the ink may grow or shrink by a
// pixel or two (the autohinter pulls the tops of ideographs down onto a whole row); the
// caption still sits where the unhinted layout put it, for every alignment.
TEST_F (HintedCaption, KeepsThePlacementOfEachAlignment)
{
    using J = juce::Justification;
    const juce::Rectangle<float> area (20.0f, 4.0f, 160.0f, 32.0f);
    for (const auto& text : { style::utf8 ("Wireless On"),
                              style::utf8 ("\xe6\x97\xa0\xe7\xba\xbf\xe5\xb7\xb2\xe8\xbf\x9e"),
                              style::utf8 ("USB \xe9\xba\xa6\xe5\x85\x8b\xe9\xa3\x8e 2") })
        for (const juce::Justification just : std::initializer_list<juce::Justification> { J::centred,
                                                                                           J::centredLeft,
                                                                                           J::centredRight,
                                                                                           J::topLeft,
                                                                                           J::bottomRight,
                                                                                           J::centredTop,
                                                                                           J::centredBottom })
        {
            const auto hinted = InkBounds (DrawnHinted (text, 12.0f, area, just)).toFloat();
            const auto unhinted = InkBounds (DrawnByJuce (text, 12.0f, area, just)).toFloat();
            SCOPED_TRACE (text + " justified " + juce::String (just.getFlags()) + ": " + hinted.toString() + " vs " + unhinted.toString());
            const float xEdge = just.testFlags (J::left)    ? hinted.getX() - unhinted.getX()
                                : just.testFlags (J::right) ? hinted.getRight() - unhinted.getRight()
                                                            : hinted.getCentreX() - unhinted.getCentreX();
            const float yEdge = just.testFlags (J::top)      ? hinted.getY() - unhinted.getY()
                                : just.testFlags (J::bottom) ? hinted.getBottom() - unhinted.getBottom()
                                                             : hinted.getCentreY() - unhinted.getCentreY();
            EXPECT_LE (std::abs (xEdge), 1.0f);
            EXPECT_LE (std::abs (yEdge), 2.0f);
            EXPECT_NEAR (hinted.getWidth(), unhinted.getWidth(), 3.0f);
            EXPECT_NEAR (hinted.getHeight(), unhinted.getHeight(), 2.0f);
        }
}

// A caption wider than its area is set inside it (here on two lines) rather than cut or spilled.
TEST_F (HintedCaption, KeepsTextThatDoesNotFitInsideItsArea)
{
    const auto text = style::utf8 ("Noise reduction \xe9\x99\x8d\xe5\x99\xaa");
    const float natural = style::captionWidth (text, 12.0f);
    const juce::Rectangle<float> area (30.0f, 5.0f, std::floor (natural * 0.75f), 30.0f);
    const auto bounds = InkBounds (DrawnHinted (text, 12.0f, area, juce::Justification::centred));
    EXPECT_GE (bounds.getX(), area.getX() - 1.0f);
    EXPECT_LE (bounds.getRight(), area.getRight() + 1.0f);
    EXPECT_GT (bounds.getWidth(), area.getWidth() * 0.9f);
}

// The glyphs are laid in the caption colour on both kinds of picture: the clear PNGs keep
// the colour and take the coverage as alpha, the opaque JPEGs blend it over the ground.
TEST_F (HintedCaption, InkTakesTheCaptionColour)
{
    for (const char* text : { "Hl", "\xe4\xb8\xad" })
    {
        const auto clear = DrawnHinted (style::utf8 (text), 12.0f, { 0.0f, 0.0f, 200.0f, 40.0f }, juce::Justification::centred);
        const auto opaque =
            DrawnHinted (style::utf8 (text), 12.0f, { 0.0f, 0.0f, 200.0f, 40.0f }, juce::Justification::centred, juce::Image::RGB);
        juce::Colour darkest, brightest;
        for (int y = 0; y < clear.getHeight(); ++y)
            for (int x = 0; x < clear.getWidth(); ++x)
            {
                const auto c = clear.getPixelAt (x, y);
                if (c.getAlpha() > 160)
                {
                    EXPECT_NEAR (c.getRed(), ink.getRed(), 2) << text << " at " << x << "," << y;
                    EXPECT_NEAR (c.getGreen(), ink.getGreen(), 2);
                    EXPECT_NEAR (c.getBlue(), ink.getBlue(), 2);
                }
                darkest = c.getAlpha() > darkest.getAlpha() ? c : darkest;
                const auto o = opaque.getPixelAt (x, y);
                EXPECT_EQ (o.getAlpha(), 255);
                EXPECT_LE (o.getBlue(), ink.getBlue());
                brightest = o.getBrightness() > brightest.getBrightness() ? o : brightest;
            }
        EXPECT_GT (darkest.getAlpha(), 230) << text;
        EXPECT_GT (brightest.getBrightness(), ink.getBrightness() * 0.9f) << text;
    }
}

TEST_F (HintedCaption, EmptyTextDrawsNothingAndTakesNoSpace)
{
    EXPECT_TRUE (InkBounds (DrawnHinted ({}, 12.0f, { 0.0f, 0.0f, 200.0f, 40.0f }, juce::Justification::centred)).isEmpty());
    EXPECT_EQ (style::captionWidth ({}, 12.0f), 0.0f);
    EXPECT_EQ (HintedTextLine (juce::AttributedString()).getWidth(), 0.0f);
}
