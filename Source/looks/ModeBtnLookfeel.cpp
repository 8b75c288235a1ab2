/*
 * Keeps four lazily looked-up pictures for an on/off button and draws the one that matches the
 * button's state at the component's corner. The look keeps its own set as a fallback, while a
 * PictureToggleButton carries its own set, so drawTickBox picks the set for each component at
 * paint time.
 */
#include "looks/ModeBtnLookfeel.h"

void OnOffPictures::set (const juce::String& mouseOverImage, const juce::String& onImage, const juce::String& offImage,
                         const juce::String& disabledImage)
{
    // Each assignment makes a fresh lazy picture, so a name set again is looked up anew at the
    // next draw instead of keeping the old image.
    mouseOver = look_images::PictureOnFirstUse (mouseOverImage);
    on = look_images::PictureOnFirstUse (onImage);
    off = look_images::PictureOnFirstUse (offImage);
    disabled = look_images::PictureOnFirstUse (disabledImage);
}

void OnOffPictures::setFromFolder (const juce::String& folder)
{
    set (folder + "3.png", folder + "4.png", folder + "2.png", folder + "1.png");
}

const juce::Image& OnOffPictures::forState (bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted)
{
    // An on button keeps its on picture under the mouse.
    auto& picture = ! isEnabled ? disabled : ticked ? on : shouldDrawButtonAsHighlighted ? mouseOver : off;
    return picture.get();
}

mode_btn_lookfeel::mode_btn_lookfeel() = default;
mode_btn_lookfeel::~mode_btn_lookfeel() = default;

void mode_btn_lookfeel::set_images (const juce::String& mouseOverImage, const juce::String& onImage, const juce::String& offImage,
                                    const juce::String& disabledImage)
{
    pictures.set (mouseOverImage, onImage, offImage, disabledImage);
}

void mode_btn_lookfeel::set_images_from_folder (const juce::String& folder) { pictures.setFromFolder (folder); }

void mode_btn_lookfeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                          bool shouldDrawButtonAsDown)
{
    // The picture carries any text, so the button's own text is not drawn.
    drawTickBox (g,
                 button,
                 0.0f,
                 0.0f,
                 128.0f,
                 30.0f,
                 button.getToggleState(),
                 button.isEnabled(),
                 shouldDrawButtonAsHighlighted,
                 shouldDrawButtonAsDown);
}

void mode_btn_lookfeel::drawTickBox (juce::Graphics& g, juce::Component& component, float, float, float, float, bool ticked, bool isEnabled,
                                     bool shouldDrawButtonAsHighlighted, bool)
{
    // The rectangle is not used.
    auto* own = dynamic_cast<PictureToggleButton*> (&component);
    auto& shown = own != nullptr ? own->pictures : pictures;
    look_images::DrawAt (g, shown.forState (ticked, isEnabled, shouldDrawButtonAsHighlighted), 0, 0);
}
