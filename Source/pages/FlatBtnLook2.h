#pragma once

#include "pages/LookImages.h"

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

    /** The font height for a button of this height. */
    static float TextHeight (int buttonHeight);

    /** Where the text goes in a button of this size. Low buttons (20 pixels or less) get
        their text 2 pixels lower than the indent alone gives, to centre it optically. */
    static juce::Rectangle<int> TextArea (int width, int height, bool connectedLeft, bool connectedRight);

private:
    // Looked up when first drawn: most states are never shown.
    look_images::PictureOnFirstUse mouseOver, pressed, normal, disabled;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (flat_btn_look2)
};
