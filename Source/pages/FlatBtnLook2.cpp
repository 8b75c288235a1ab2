/*
 * Draws picture-backed text buttons. set_images names four state pictures, and each is looked up
 * only when first drawn. drawButtonBackground picks one of them from the enabled, down and
 * highlighted states. drawButtonText then lays the text over it, using the public static
 * TextHeight and TextArea for its size and place.
 */
#include "pages/FlatBtnLook2.h"

flat_btn_look2::flat_btn_look2() = default;
flat_btn_look2::~flat_btn_look2() = default;

void flat_btn_look2::set_images (const juce::String& mouseOverImage, const juce::String& pressedImage, const juce::String& normalImage,
                                 const juce::String& disabledImage)
{
    mouseOver = look_images::PictureOnFirstUse (mouseOverImage);
    pressed = look_images::PictureOnFirstUse (pressedImage);
    normal = look_images::PictureOnFirstUse (normalImage);
    disabled = look_images::PictureOnFirstUse (disabledImage);
}

void flat_btn_look2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool shouldDrawButtonAsHighlighted,
                                           bool shouldDrawButtonAsDown)
{
    // Disabled wins over down, and down over highlighted. The picture is drawn at the origin and
    // is not scaled to the button.
    auto& picture = ! button.isEnabled() ? disabled : shouldDrawButtonAsDown ? pressed : shouldDrawButtonAsHighlighted ? mouseOver : normal;
    look_images::DrawAt (g, picture.get(), 0, 0);
}

// 0.7 of the height, capped at 17: a 20-pixel button gets 14, and a 30-pixel one gets 17 rather
// than 21.
float flat_btn_look2::TextHeight (int buttonHeight) { return juce::jmin (0.7f * static_cast<float> (buttonHeight), 17.0f); }

juce::Rectangle<int> flat_btn_look2::TextArea (int width, int height, bool connectedLeft, bool connectedRight)
{
    // For an unconnected 100 by 20 button: yIndent is min(4, 6) = 4, cornerSize is 10, TextHeight
    // is 14 so limit is 7, and each indent is min(7, 2 + 5) = 7. The low-button rule moves top to
    // 6, giving {7, 6, 86, 12}.
    const int yIndent = juce::jmin (4, juce::roundToInt (0.3f * static_cast<float> (height)));
    const int cornerSize = juce::jmin (width, height) / 2;
    const int limit = juce::roundToInt (0.5f * TextHeight (height));
    const int leftIndent = juce::jmin (limit, 2 + cornerSize / (connectedLeft ? 4 : 2));
    const int rightIndent = juce::jmin (limit, 2 + cornerSize / (connectedRight ? 4 : 2));
    const int top = height <= 20 ? yIndent + 2 : yIndent;
    return { leftIndent, top, width - leftIndent - rightIndent, height - 2 * yIndent };
}

void flat_btn_look2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (juce::Font (TextHeight (button.getHeight())));
    // The toggle state picks the on or off text colour, which is dimmed to half alpha when the
    // button is disabled.
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.drawFittedText (button.getButtonText(),
                      TextArea (button.getWidth(), button.getHeight(), button.isConnectedOnLeft(), button.isConnectedOnRight()),
                      juce::Justification::centred,
                      2,
                      0.7f);
}
