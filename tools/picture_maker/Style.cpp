#include "Style.h"

#include "HintedText.h"

#include <cmath>
#include <optional>

namespace style
{
namespace
{
juce::String& latinName()
{
    static juce::String name;
    return name;
}

juce::String& cjkName()
{
    static juce::String name;
    return name;
}
} // namespace

FaceStyle faceStyle (pictures::Face face, bool large)
{
    using pictures::Face;
    switch (face)
    {
        case Face::Disabled:
            return { juce::Colour (0xff1b1e23), juce::Colour (0xff191c20), juce::Colour (0xff262a31), colours::textOff };
        case Face::Hover:
            return { juce::Colour (0xff39414e), juce::Colour (0xff2f3641), juce::Colour (0xff7a8596), juce::Colours::white };
        case Face::On:
            if (large)
                return { juce::Colour (0xff16403a), juce::Colour (0xff12322e), colours::accent, colours::accentLight, 2.0f };
            return { juce::Colour (0xff2ad9b8), juce::Colour (0xff19b096), colours::accentLight, colours::accentInk };
        case Face::Pressed:
            return { juce::Colour (0xff0f6f5e), juce::Colour (0xff0d5e50), colours::accent, juce::Colour (0xffe9fffa), 1.0f, 1 };
        case Face::Rest:
        case Face::Plain:
        default:
            return { juce::Colour (0xff2a2f38), juce::Colour (0xff22262e), juce::Colour (0xff383f4b), colours::text };
    }
}

bool chooseCaptionTypeface (juce::String& chosenName)
{
    const auto names = juce::Font::findAllTypefaceNames();
    for (const char* candidate : { "DejaVu Sans", "Liberation Sans", "FreeSans" })
        if (names.contains (candidate))
        {
            latinName() = candidate;
            break;
        }
    for (const char* candidate : { "Droid Sans Fallback", "Noto Sans CJK SC", "WenQuanYi Micro Hei" })
        if (names.contains (candidate))
        {
            cjkName() = candidate;
            chosenName = juce::String (candidate) + " + " + (latinName().isEmpty() ? juce::String ("default") : latinName());
            // Captions are set by FreeType from the font files, not by JUCE: a face JUCE lists
            // but FreeType cannot open would leave the captions blank.
            return HintedTextLine (captionText (utf8 ("A \xe4\xb8\xad"), 12.0f, colours::text)).hasAllFaces();
        }
    return false;
}

juce::Font captionFont (float height)
{
    return latinName().isEmpty() ? juce::Font (height) : juce::Font (latinName(), height, juce::Font::plain);
}

namespace
{
// JUCE sizes a font by its ascent plus descent, which is more than the em the glyphs are
// drawn to, by a different amount in each face. Captions keep at least 12 px to the em
// for Chinese and 11 px for Latin, below which strokes run together.
constexpr float minCjkEm = 12.0f;
constexpr float minLatinEm = 11.0f;

float cjkHeight (float height)
{
    // An ideograph is one em wide.
    static const float emPerHeight =
        juce::Font (cjkName(), 100.0f, juce::Font::plain).getStringWidthFloat (juce::String::charToString (0x4e2d)) / 100.0f;
    return emPerHeight > 0.0f ? juce::jmax (height, minCjkEm / emPerHeight) : height;
}

float latinHeight (float height)
{
    // The Latin faces chosen here have an em of about 0.86 of their height.
    return juce::jmax (height, std::ceil (minLatinEm / 0.86f));
}
} // namespace

juce::AttributedString captionText (const juce::String& text, float height, juce::Colour colour)
{
    // The CJK face carries no Latin letters and JUCE draws no glyph from another face,
    // so the text is split into runs, each in a face that has its letters.
    juce::AttributedString out;
    juce::String run;
    bool runIsCjk = false;
    const auto flush = [&] {
        if (run.isNotEmpty())
            out.append (run,
                        runIsCjk ? juce::Font (cjkName(), cjkHeight (height), juce::Font::plain) : captionFont (latinHeight (height)),
                        colour);
        run.clear();
    };
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const juce::juce_wchar c = *p;
        const bool cjk = c >= 0x2e80;
        if (cjk != runIsCjk && c != ' ')
        {
            flush();
            runIsCjk = cjk;
        }
        run += juce::String::charToString (c);
    }
    flush();
    return out;
}

juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

juce::String caption (const pictures::PictureSpec& picture, int language)
{
    return utf8 (language == pictures::Chinese ? picture.captionCn.c_str() : picture.captionEn.c_str());
}

void drawFace (juce::Graphics& g, juce::Rectangle<float> bounds, const FaceStyle& s, float radius)
{
    const auto inner = bounds.reduced (s.borderWidth * 0.5f);
    g.setGradientFill (juce::ColourGradient (s.fillTop, 0.0f, bounds.getY(), s.fillBottom, 0.0f, bounds.getBottom(), false));
    g.fillRoundedRectangle (inner, radius);
    g.setColour (s.border);
    g.drawRoundedRectangle (inner, radius, s.borderWidth);
}

void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float height, juce::Colour colour,
                  juce::Justification just)
{
    drawCaptionIn (g, text, area.toFloat(), height, colour, just);
}

void drawCaptionIn (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height, juce::Colour colour,
                    juce::Justification just)
{
    const auto runs = captionText (text, height, colour);
    const HintedTextLine natural (runs);
    const float w = natural.getWidth(), h = natural.getHeight();
    const float scale = w > area.getWidth() ? juce::jmax (0.6f, area.getWidth() / w) : 1.0f;
    // Only a squeezed line needs hinting afresh.
    std::optional<HintedTextLine> squeezed;
    if (scale != 1.0f)
        squeezed.emplace (runs, scale);
    const auto& line = squeezed.has_value() ? *squeezed : natural;
    const float drawnWidth = line.getWidth();

    float x = area.getX();
    if (just.testFlags (juce::Justification::horizontallyCentred))
        x = area.getCentreX() - drawnWidth / 2.0f;
    else if (just.testFlags (juce::Justification::right))
        x = area.getRight() - drawnWidth;
    float y = area.getY();
    const auto ink = line.getInkRows();
    if (just.testFlags (juce::Justification::verticallyCentred) && h > area.getHeight() && ink.getLength() <= area.getHeight())
        // A line taller than its picture (a 12-pixel status line, say) is centred by its
        // ink, so that no stroke is cut off at the top or the bottom.
        y = std::floor (area.getCentreY() - (float) ink.getLength() / 2.0f) - (float) ink.getStart();
    else if (just.testFlags (juce::Justification::verticallyCentred))
        y = area.getCentreY() - h / 2.0f;
    else if (just.testFlags (juce::Justification::bottom))
        y = area.getBottom() - h;

    line.draw (g, { x, y });
}

float captionWidth (const juce::String& text, float height)
{
    return HintedTextLine (captionText (text, height, juce::Colours::white)).getWidth();
}
} // namespace style
