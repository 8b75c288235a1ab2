#pragma once

#include "looks/LookImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws momentary buttons from four pictures: disabled first, then pressed, then mouse
    over, else at rest. The toggle state plays no part. */
class hard_set_look : public juce::LookAndFeel_V3
{
public:
    hard_set_look();
    ~hard_set_look() override;

    /** Relative names under the UI folder, e.g. "pair/3.png". */
    void set_images (const juce::String& normalImage, const juce::String& mouseOverImage, const juce::String& pressedImage,
                     const juce::String& disabledImage);

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    // Looked up when first drawn: most states are never shown.
    look_images::PictureOnFirstUse normal, mouseOver, pressed, disabled;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (hard_set_look)
};
