/*
 * Draws text buttons on a state picture fitted to the button's height, with a wrapped, centred
 * caption. drawButtonBackground picks a picture and hands it to DrawWhole. drawButtonText asks
 * LayOutCaption for the lines. LayOutCaption tries each height in captionHeights through WrapLines
 * until nothing is elided, then centres the lines' box. The lines are drawn one font height apart.
 */
#include "looks/FlatBtnLook2.h"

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

void flat_btn_look2::DrawWhole (juce::Graphics& g, const juce::Image& picture, int height)
{
    // An unloaded picture or a zero-height button draws nothing.
    if (! picture.isValid() || height <= 0)
        return;

    if (height >= picture.getHeight())
    {
        look_images::DrawAt (g, picture, 0, 0);
        return;
    }

    // With a 40-row picture in a 25-pixel button, the top 12 rows are drawn at y 0 and the bottom
    // 13 at y 12, skipping the middle 15. An odd height gives the extra row to the lower part.
    const int upper = height / 2, lower = height - upper;
    look_images::DrawAt (g, picture.getClippedImage ({ 0, 0, picture.getWidth(), upper }), 0, 0);
    look_images::DrawAt (g, picture.getClippedImage ({ 0, picture.getHeight() - lower, picture.getWidth(), lower }), 0, upper);
}

void flat_btn_look2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool shouldDrawButtonAsHighlighted,
                                           bool shouldDrawButtonAsDown)
{
    // The order is disabled, then pressed, then mouse over, else at rest.
    auto& picture = ! button.isEnabled() ? disabled : shouldDrawButtonAsDown ? pressed : shouldDrawButtonAsHighlighted ? mouseOver : normal;
    DrawWhole (g, picture.get(), button.getHeight());
}

juce::StringArray flat_btn_look2::WrapLines (const juce::String& text, const juce::Font& font, float width, int maxLines, bool& elided)
{
    elided = false;
    const auto fits = [&] (const juce::String& s) { return font.getStringWidthFloat (s) <= width; };
    // The most characters of s, from its start, that fit; at least one, so lines advance.
    const auto longestFitting = [&] (const juce::String& s, const juce::String& suffix) {
        int n = 0;
        while (n < s.length() && fits (s.substring (0, n + 1).trimEnd() + suffix))
            ++n;
        return n;
    };
    const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);

    juce::StringArray lines;
    auto rest = text.trim();
    // If maxLines is zero or less, or the text is only spaces, no lines come back.
    while (rest.isNotEmpty() && maxLines > 0)
    {
        if (fits (rest))
        {
            lines.add (rest);
            break;
        }

        // This is the last allowed line, so whatever is left is cut to fit with the ellipsis.
        if (lines.size() == maxLines - 1)
        {
            lines.add (rest.substring (0, longestFitting (rest, ellipsis)).trimEnd() + ellipsis);
            elided = true;
            break;
        }

        // jmax moves on by at least one character, even when a single character is wider than the
        // line.
        const int n = juce::jmax (1, longestFitting (rest, {}));
        // Break at the last space that keeps the line within the width, else inside the word.
        const int space = rest.substring (0, n + 1).lastIndexOfChar (' ');
        const int end = space > 0 ? space : n;
        lines.add (rest.substring (0, end).trimEnd());
        rest = rest.substring (end).trimStart();
    }
    return lines;
}

flat_btn_look2::Caption flat_btn_look2::LayOutCaption (const juce::String& text, int width, int height)
{
    // Fifty pixels of height allow 2 lines; anything under 44 allows 1.
    const int maxLines = juce::jmax (1, height / 22);
    const float lineWidth = (float) (width - 2 * captionInset);

    Caption caption;
    for (const float fontHeight : captionHeights)
    {
        caption.fontHeight = fontHeight;
        bool elided = false;
        caption.lines = WrapLines (text, juce::Font (fontHeight), lineWidth, maxLines, elided);
        if (! elided)
            break;
    }

    const int lineHeight = juce::roundToInt (caption.fontHeight);
    const int total = lineHeight * caption.lines.size();
    // Two 13-pixel lines in a 50-pixel button make a 26-pixel box at y 12.
    caption.area = { captionInset, (height - total) / 2, width - 2 * captionInset, total };
    return caption;
}

void flat_btn_look2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto caption = LayOutCaption (button.getButtonText(), button.getWidth(), button.getHeight());
    g.setFont (juce::Font (caption.fontHeight));
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // Each line's box is one font height tall, moved down by that height per line.
    auto line = caption.area.withHeight (juce::roundToInt (caption.fontHeight));
    for (const auto& text : caption.lines)
    {
        g.drawText (text, line, juce::Justification::centred, false);
        line.translate (0, line.getHeight());
    }
}
