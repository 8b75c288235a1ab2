/*
 * Draws the preset combo box as one picture chosen by the box's state, with a font sized from the
 * box's height. It also keeps the label's letters at full width, so a long name is not squeezed.
 */
#include "looks/ComboxLookBlue.h"

combox_look_blue::combox_look_blue() = default;
combox_look_blue::~combox_look_blue() = default;

void combox_look_blue::set_images (const juce::String& normalImage, const juce::String& pressedImage, const juce::String& unusedImage,
                                   const juce::String& disabledImage)
{
    normal = look_images::PictureOnFirstUse (normalImage);
    pressed = look_images::PictureOnFirstUse (pressedImage);
    unused = look_images::PictureOnFirstUse (unusedImage);
    disabled = look_images::PictureOnFirstUse (disabledImage);
}

void combox_look_blue::drawComboBox (juce::Graphics& g, int, int, bool isButtonDown, int, int, int, int, juce::ComboBox& box)
{
    // The disabled state outranks pressed. The picture goes at the box's top-left corner, whatever
    // the box's size.
    auto& picture = ! box.isEnabled() ? disabled : isButtonDown ? pressed : normal;
    look_images::DrawAt (g, picture.get(), 0, 0);
}

juce::Font combox_look_blue::getComboBoxFont (juce::ComboBox& box)
{
    // The font is 85 % of the box height, capped at 16: a 14-pixel box gets 11.9, and a 22-pixel
    // box gets 16 instead of 18.7.
    return juce::Font (juce::jmin (0.85f * static_cast<float> (box.getHeight()), 16.0f));
}

juce::Label* combox_look_blue::createComboBoxTextBox (juce::ComboBox& box)
{
    auto* label = LookAndFeel_V3::createComboBoxTextBox (box);
    // JUCE would first narrow the letters down to 70 % of their width, in either language.
    label->setMinimumHorizontalScale (1.0f);
    return label;
}
