#pragma once

#include "looks/LookImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws text buttons (the pad's effect tiles) on a picture, with the button's text on top. */
class flat_btn_look2 : public juce::LookAndFeel_V3
{
public:
    flat_btn_look2();
    ~flat_btn_look2() override;

    /** Relative names under the UI folder, e.g. "tx/3.png". */
    void set_images (const juce::String& mouseOverImage, const juce::String& pressedImage, const juce::String& normalImage,
                     const juce::String& disabledImage);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Draws a picture whole in a button lower than the picture: its upper rows above its
        lower rows, both unscaled, so the button shows the picture's four corners and all
        its edges. A button as high as the picture, or higher, shows it as it is. */
    static void DrawWhole (juce::Graphics& g, const juce::Image& picture, int height);

    /** How a caption is set in a button of the given size. */
    struct Caption
    {
        float fontHeight = 0;
        juce::StringArray lines;
        juce::Rectangle<int> area; // the lines' box, centred in the button
    };

    /** Captions stay legible: a line per 22 pixels of height, words wrapped onto the
        next line (a word wider than a line between its characters), at 13 pixels or, when
        that leaves text over, 12; what still does not fit ends the last line with "…". */
    static Caption LayOutCaption (const juce::String& text, int width, int height);

    static constexpr float captionHeights[] = { 13.0f, 12.0f };
    static constexpr int captionInset = 4; // from the sides, past the picture's rounded corners

    /** The lines of text at most width wide, at most maxLines of them; the last ends in
        "…" when text is left over, and then elided is set. */
    static juce::StringArray WrapLines (const juce::String& text, const juce::Font& font, float width, int maxLines, bool& elided);

private:
    // Looked up when first drawn: most states are never shown.
    look_images::PictureOnFirstUse mouseOver, pressed, normal, disabled;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (flat_btn_look2)
};
