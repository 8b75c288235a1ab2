#pragma once

#include "pictures/PictureManifest.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The panel's one look: a dark control surface with a single teal accent.
namespace style
{
namespace colours
{
const juce::Colour ground { 0xff111317 }; // window ground
const juce::Colour card { 0xff181b21 };   // grouped areas
const juce::Colour cardEdge { 0xff252a32 };
const juce::Colour well { 0xff0c0e11 }; // slider grooves, waveform area
const juce::Colour text { 0xffdce1e8 };
const juce::Colour textDim { 0xff8c95a3 };
const juce::Colour textOff { 0xff4e5560 };
const juce::Colour accent { 0xff22c7a9 };
const juce::Colour accentLight { 0xff5debd0 };
const juce::Colour accentDark { 0xff128a74 };
const juce::Colour accentInk { 0xff062019 };
const juce::Colour warn { 0xfff0a83a };
const juce::Colour bad { 0xffe5534b };
} // namespace colours

/** Colours of a control face in one state. */
struct FaceStyle
{
    juce::Colour fillTop, fillBottom, border, ink;
    float borderWidth = 1.0f;
    int shiftY = 0; // content moves down while pressed
};

/** Small controls turn solid accent when on; large ones get an accent frame and ink,
    which keeps big areas calm. */
FaceStyle faceStyle (pictures::Face face, bool large);

/** The cut of the Latin face a caption is set in. Buttons that stand side by side share
    one: the condensed cut when a caption of any of them does not fit the normal one. */
enum class Cut
{
    normal,
    condensed
};

/** The face for Latin text; Chinese runs take the CJK face (see captionText). The
    condensed cut is the normal face when no condensed one is installed. */
juce::Font captionFont (float height, Cut cut = Cut::normal);

/** Picks the caption faces; false when no CJK face that JUCE can read is installed or the
    chosen faces cannot be opened for drawing. */
bool chooseCaptionTypeface (juce::String& chosenName);

/** The caption in the picture's language. */
juce::String caption (const pictures::PictureSpec& picture, int language);
juce::String utf8 (const char* text);

/** A rounded control face filling the bounds. */
void drawFace (juce::Graphics& g, juce::Rectangle<float> bounds, const FaceStyle& s, float radius);

/** Text at its natural width: in one line at the height asked for when it fits the area,
    else at the largest smaller height down to the least that stays legible (11 px to the
    em for Latin, 12 for Chinese), else in two lines broken at a space when the area is
    tall enough for them. Only text that fits none of these is squeezed sideways. */
void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float height, juce::Colour colour,
                  juce::Justification just = juce::Justification::centred, Cut cut = Cut::normal);
void drawCaptionIn (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height, juce::Colour colour,
                    juce::Justification just = juce::Justification::centred, Cut cut = Cut::normal);

/** The heights drawCaption tries, from the one asked for down to the least legible. */
std::vector<float> legibleHeightsFrom (float height);

/** A caption as drawCaption set it, for checking the layouts of the pictures. */
struct SetCaption
{
    juce::String text;
    juce::Rectangle<float> area;  // where it was asked to go
    juce::Rectangle<float> lines; // pen start to the end of the widest advance, first line's top to last line's bottom
    int lineCount = 1;
    float smallestEm = 0.0f;      // of all runs, in pixels
    float horizontalScale = 1.0f; // below 1 when squeezed
    bool allGlyphs = true;        // every character had a glyph in its run's face
};

/** While one exists, every caption drawn (on this thread) is added to it. */
class CaptionRecorder
{
public:
    CaptionRecorder();
    ~CaptionRecorder();
    CaptionRecorder (const CaptionRecorder&) = delete;
    CaptionRecorder& operator= (const CaptionRecorder&) = delete;

    std::vector<SetCaption> captions;
};

/** The width drawCaption needs for the text at this height in one line. */
float captionWidth (const juce::String& text, float height, Cut cut = Cut::normal);

/** The text split into runs of Latin and CJK faces. */
juce::AttributedString captionText (const juce::String& text, float height, juce::Colour colour, Cut cut = Cut::normal);
} // namespace style
