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

juce::String& condensedName()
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
            // Fontconfig gives the nearest face for a family it lacks, so the condensed cut
            // is taken only when it really sets text narrower.
            condensedName() = latinName() + " Condensed";
            const auto sample = utf8 ("Female treble");
            if (latinName().isEmpty() || captionWidth (sample, 13.0f, Cut::condensed) > 0.95f * captionWidth (sample, 13.0f))
                condensedName() = latinName();
            // Captions are set by FreeType from the font files, not by JUCE: a face JUCE lists
            // but FreeType cannot open would leave the captions blank.
            return HintedTextLine (captionText (utf8 ("A \xe4\xb8\xad"), 12.0f, colours::text)).hasAllFaces();
        }
    return false;
}

juce::Font captionFont (float height, Cut cut)
{
    const auto& name = cut == Cut::condensed && condensedName().isNotEmpty() ? condensedName() : latinName();
    return name.isEmpty() ? juce::Font (height) : juce::Font (name, height, juce::Font::plain);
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

juce::AttributedString captionText (const juce::String& text, float height, juce::Colour colour, Cut cut)
{
    // The CJK face carries no Latin letters and JUCE draws no glyph from another face,
    // so the text is split into runs, each in a face that has its letters.
    juce::AttributedString out;
    juce::String run;
    bool runIsCjk = false;
    const auto flush = [&] {
        if (run.isNotEmpty())
            out.append (run,
                        runIsCjk ? juce::Font (cjkName(), cjkHeight (height), juce::Font::plain) : captionFont (latinHeight (height), cut),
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
                  juce::Justification just, Cut cut)
{
    drawCaptionIn (g, text, area.toFloat(), height, colour, just, cut);
}

namespace
{
std::vector<SetCaption>*& recording()
{
    thread_local std::vector<SetCaption>* captions = nullptr;
    return captions;
}

/** The lines a caption is set in, and how much they are squeezed. */
struct CaptionLines
{
    std::vector<HintedTextLine> lines;
    float horizontalScale = 1.0f;

    float width() const
    {
        float widest = 0.0f;
        for (const auto& line : lines)
            widest = juce::jmax (widest, line.getWidth());
        return widest;
    }
    float pitch() const { return lines.front().getHeight(); }
    float height() const { return pitch() * static_cast<float> (lines.size()); }
};

/** The heights to try, from the one asked for down to where captionText stops making any
    run smaller. */
std::vector<float> heightsFrom (float height)
{
    const float smallest = juce::jmin (latinHeight (0.0f), cjkHeight (0.0f));
    std::vector<float> heights { height };
    for (float h = height - 0.5f; h >= smallest; h -= 0.5f)
        heights.push_back (h);
    if (heights.back() > smallest && smallest < height)
        heights.push_back (smallest);
    return heights;
}

/** The text broken at the space that makes its longer half shortest. */
std::optional<std::pair<juce::String, juce::String>> balancedHalves (const juce::String& text, float height, Cut cut)
{
    std::optional<std::pair<juce::String, juce::String>> best;
    float bestWidth = 0.0f;
    for (int i = text.indexOfChar (' '); i > 0; i = text.indexOfChar (i + 1, ' '))
    {
        auto halves = std::make_pair (text.substring (0, i).trimEnd(), text.substring (i + 1).trimStart());
        if (halves.first.isEmpty() || halves.second.isEmpty())
            continue;
        const float width = juce::jmax (captionWidth (halves.first, height, cut), captionWidth (halves.second, height, cut));
        if (! best.has_value() || width < bestWidth)
        {
            best = std::move (halves);
            bestWidth = width;
        }
    }
    return best;
}

CaptionLines setLines (const juce::String& text, juce::Rectangle<float> area, float height, juce::Colour colour, Cut cut)
{
    const auto heights = heightsFrom (height);
    for (const float h : heights)
    {
        CaptionLines one;
        one.lines.emplace_back (captionText (text, h, colour, cut));
        if (one.width() <= area.getWidth())
            return one;
    }

    for (const float h : heights)
        if (const auto halves = balancedHalves (text, h, cut))
        {
            CaptionLines two;
            two.lines.emplace_back (captionText (halves->first, h, colour, cut));
            two.lines.emplace_back (captionText (halves->second, h, colour, cut));
            if (two.width() <= area.getWidth() && two.height() <= area.getHeight() + 0.5f)
                return two;
        }

    // Nothing fits: one line at the smallest legible height, squeezed into the area.
    const auto runs = captionText (text, heights.back(), colour, cut);
    const float natural = HintedTextLine (runs).getWidth();
    CaptionLines squeezed;
    squeezed.horizontalScale = juce::jmax (0.6f, area.getWidth() / natural);
    squeezed.lines.emplace_back (runs, squeezed.horizontalScale);
    return squeezed;
}
} // namespace

CaptionRecorder::CaptionRecorder() { recording() = &captions; }
CaptionRecorder::~CaptionRecorder() { recording() = nullptr; }

std::vector<float> legibleHeightsFrom (float height) { return heightsFrom (height); }

void drawCaptionIn (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height, juce::Colour colour,
                    juce::Justification just, Cut cut)
{
    const auto set = setLines (text, area, height, colour, cut);
    const float blockHeight = set.height();

    // The block's ink rows, from its top.
    juce::Range<int> ink;
    for (size_t i = 0; i < set.lines.size(); ++i)
        if (const auto rows = set.lines[i].getInkRows(); ! rows.isEmpty())
        {
            const auto shifted = rows + juce::roundToInt (set.pitch() * static_cast<float> (i));
            ink = ink.isEmpty() ? shifted : ink.getUnionWith (shifted);
        }

    float y = area.getY();
    if (just.testFlags (juce::Justification::verticallyCentred) && blockHeight > area.getHeight() && ink.getLength() <= area.getHeight())
        // A line taller than its picture (a 12-pixel status line, say) is centred by its
        // ink, so that no stroke is cut off at the top or the bottom.
        y = std::floor (area.getCentreY() - (float) ink.getLength() / 2.0f) - (float) ink.getStart();
    else if (just.testFlags (juce::Justification::verticallyCentred))
        y = area.getCentreY() - blockHeight / 2.0f;
    else if (just.testFlags (juce::Justification::bottom))
        y = area.getBottom() - blockHeight;

    juce::Rectangle<float> placed;
    for (size_t i = 0; i < set.lines.size(); ++i)
    {
        const auto& line = set.lines[i];
        float x = area.getX();
        if (just.testFlags (juce::Justification::horizontallyCentred))
            x = area.getCentreX() - line.getWidth() / 2.0f;
        else if (just.testFlags (juce::Justification::right))
            x = area.getRight() - line.getWidth();
        const juce::Point<float> topLeft (x, y + set.pitch() * static_cast<float> (i));
        line.draw (g, topLeft);
        const juce::Rectangle<float> lineBox (topLeft.x, topLeft.y, line.getWidth(), line.getHeight());
        placed = i == 0 ? lineBox : placed.getUnion (lineBox);
    }

    if (auto* captions = recording())
    {
        bool allGlyphs = true;
        float smallestEm = 0.0f;
        for (const auto& line : set.lines)
        {
            allGlyphs = allGlyphs && line.hasAllGlyphs();
            if (line.getSmallestEm() > 0.0f)
                smallestEm = smallestEm == 0.0f ? line.getSmallestEm() : juce::jmin (smallestEm, line.getSmallestEm());
        }
        captions->push_back ({ text, area, placed, static_cast<int> (set.lines.size()), smallestEm, set.horizontalScale, allGlyphs });
    }
}

float captionWidth (const juce::String& text, float height, Cut cut)
{
    return HintedTextLine (captionText (text, height, juce::Colours::white, cut)).getWidth();
}
} // namespace style
