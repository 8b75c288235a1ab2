#pragma once

#include "looks/LookImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the preset combo box on a picture: disabled, pressed or at rest. The box's own
    label shows the selected text, at full width; no arrow or outline is drawn over the
    picture. */
class combox_look_blue : public juce::LookAndFeel_V3
{
public:
    combox_look_blue();
    ~combox_look_blue() override;

    /** Relative names under the UI folder. The third picture is kept but never shown: a
        combo box has no mouse-over picture. */
    void set_images (const juce::String& normalImage, const juce::String& pressedImage, const juce::String& unusedImage,
                     const juce::String& disabledImage);

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    /** The box's label, which shortens a name too long for it with an ellipsis rather
        than squeezing its letters. */
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;

private:
    // Looked up when first drawn: most states are never shown.
    look_images::PictureOnFirstUse normal, pressed, unused, disabled;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (combox_look_blue)
};
