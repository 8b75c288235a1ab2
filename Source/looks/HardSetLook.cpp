/*
 * Draws a toggle button as one of four pictures, chosen by its enabled, pressed and mouse-over
 * state. drawToggleButton forwards the button's size and state to drawTickBox. drawTickBox reads
 * only the enabled and interaction flags and ignores the position, size and tick arguments. Every
 * picture is drawn at the button's top-left corner.
 */
#include "looks/HardSetLook.h"

hard_set_look::hard_set_look() = default;
hard_set_look::~hard_set_look() = default;

void hard_set_look::set_images (const juce::String& normalImage, const juce::String& mouseOverImage, const juce::String& pressedImage,
                                const juce::String& disabledImage)
{
    normal = look_images::PictureOnFirstUse (normalImage);
    mouseOver = look_images::PictureOnFirstUse (mouseOverImage);
    pressed = look_images::PictureOnFirstUse (pressedImage);
    disabled = look_images::PictureOnFirstUse (disabledImage);
}

void hard_set_look::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                      bool shouldDrawButtonAsDown)
{
    const float w = static_cast<float> (button.getWidth());
    const float h = static_cast<float> (button.getHeight());
    // The x, y, size and toggle-state values passed here have no effect on what drawTickBox draws.
    drawTickBox (g,
                 button,
                 4.0f,
                 (h - w) / 2.0f,
                 w,
                 h,
                 button.getToggleState(),
                 button.isEnabled(),
                 shouldDrawButtonAsHighlighted,
                 shouldDrawButtonAsDown);
}

void hard_set_look::drawTickBox (juce::Graphics& g, juce::Component&, float, float, float, float, bool, bool isEnabled,
                                 bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The picture chosen depends only on these three flags, so a ticked and an unticked button
    // look the same.
    auto& picture = ! isEnabled ? disabled : shouldDrawButtonAsDown ? pressed : shouldDrawButtonAsHighlighted ? mouseOver : normal;
    look_images::DrawAt (g, picture.get(), 0, 0);
}
