#pragma once

#include "pages/LookImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws on/off buttons from four pictures: disabled first, then on, then mouse over,
    else off. Pressing does not change the picture. */
class mode_btn_lookfeel : public juce::LookAndFeel_V3
{
public:
    mode_btn_lookfeel();
    ~mode_btn_lookfeel() override;

    /** Relative names under the UI folder, e.g. "record/rec/3.png"; a missing file leaves
        that state blank. The caller repaints its controls afterwards. */
    void set_images (const juce::String& mouseOverImage, const juce::String& onImage, const juce::String& offImage,
                     const juce::String& disabledImage);

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    // Looked up when first drawn: most states are never shown.
    look_images::PictureOnFirstUse mouseOver, on, off, disabled;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (mode_btn_lookfeel)
};
