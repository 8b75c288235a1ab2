#pragma once

#include "looks/LookImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The four pictures of an on/off button, named up front and looked up when first drawn
    (most states are never shown). */
class OnOffPictures
{
public:
    /** Relative names under the UI folder, e.g. "record/rec/3.png"; a missing file leaves
        that state blank. */
    void set (const juce::String& mouseOverImage, const juce::String& onImage, const juce::String& offImage,
              const juce::String& disabledImage);

    /** The four pictures of a folder ("…/" ending in a slash), named as every on/off
        button's are: 3.png mouse over, 4.png on, 2.png off, 1.png disabled. */
    void setFromFolder (const juce::String& folder);

    /** Disabled first, then on, then mouse over, else off. */
    const juce::Image& forState (bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted);

private:
    look_images::PictureOnFirstUse mouseOver, on, off, disabled;
};

/** A toggle button that carries its own pictures, so that one mode_btn_lookfeel draws a
    whole panel of buttons that each show different ones: a look costs far more to make
    than a button, and the main panel shows dozens of them in its first frame. */
class PictureToggleButton : public juce::ToggleButton
{
public:
    OnOffPictures pictures;
};

/** Draws on/off buttons from four pictures: disabled first, then on, then mouse over,
    else off. Pressing does not change the picture. A PictureToggleButton shows its own pictures,
    any other button the look's. */
class mode_btn_lookfeel : public juce::LookAndFeel_V3
{
public:
    mode_btn_lookfeel();
    ~mode_btn_lookfeel() override;

    /** The look's own pictures; see OnOffPictures::set. The caller repaints its
        controls afterwards. */
    void set_images (const juce::String& mouseOverImage, const juce::String& onImage, const juce::String& offImage,
                     const juce::String& disabledImage);
    /** The look's own pictures from a folder; see OnOffPictures::setFromFolder. */
    void set_images_from_folder (const juce::String& folder);

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    OnOffPictures pictures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (mode_btn_lookfeel)
};
