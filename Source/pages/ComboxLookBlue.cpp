/*
 * Draws a combo box as one of its pictures, chosen by the enabled and pressed state, and sizes its
 * font to the box.
 */
#include "pages/ComboxLookBlue.h"

#include "pages/LookImages.h"

combox_look_blue::combox_look_blue() = default;
combox_look_blue::~combox_look_blue() = default;

void combox_look_blue::set_images (const juce::String& normalImage, const juce::String& pressedImage, const juce::String& unusedImage,
                                   const juce::String& disabledImage)
{
    // The pictures are looked up here rather than at the first draw, so a name missing from the
    // picture list asserts when set_images runs.
    normal = LoadPicture (normalImage);
    pressed = LoadPicture (pressedImage);
    unused = LoadPicture (unusedImage);
    disabled = LoadPicture (disabledImage);
}

void combox_look_blue::drawComboBox (juce::Graphics& g, int, int, bool isButtonDown, int, int, int, int, juce::ComboBox& box)
{
    const juce::Image& picture = ! box.isEnabled() ? disabled : isButtonDown ? pressed : normal;
    look_images::DrawAt (g, picture, 0, 0);
}

juce::Font combox_look_blue::getComboBoxFont (juce::ComboBox& box)
{
    // A 20-pixel box gives 17, which is capped to 16; a 15-pixel box gives 12.75.
    return juce::Font (juce::jmin (0.85f * static_cast<float> (box.getHeight()), 16.0f));
}
