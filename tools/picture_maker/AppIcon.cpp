#include "AppIcon.h"

#include "Style.h"

namespace
{
using style::colours::accent;
using style::colours::accentDark;
using style::colours::accentLight;

void strokeRound (juce::Graphics& g, const juce::Path& p, float width)
{
    g.strokePath (p, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

juce::Image drawAppIcon (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);

    // Everything is laid out on a 256-unit square and scaled, so every size has the same
    // proportions; small sizes leave out the grille, which would only blur.
    const float k = static_cast<float> (size) / 256.0f;
    g.addTransform (juce::AffineTransform::scale (k));
    const bool detailed = size >= 96;

    // The tile: the window's ground with a faint card edge, inset so the corners stay soft.
    const juce::Rectangle<float> tile (8.0f, 8.0f, 240.0f, 240.0f);
    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xff20252d), 0.0f, tile.getY(), style::colours::ground, 0.0f, tile.getBottom(), false));
    g.fillRoundedRectangle (tile, 52.0f);
    g.setColour (style::colours::cardEdge);
    g.drawRoundedRectangle (tile.reduced (1.5f), 50.5f, 3.0f);

    // The capsule: a rounded head in the accent, darker towards its right side.
    const juce::Rectangle<float> head (94.0f, 36.0f, 68.0f, 112.0f);
    g.setGradientFill (juce::ColourGradient (accentLight, head.getX(), 0.0f, accentDark, head.getRight(), 0.0f, false));
    g.fillRoundedRectangle (head, 34.0f);

    if (detailed)
    {
        // Grille slots across the upper part of the head.
        g.setColour (style::colours::accentInk.withAlpha (0.55f));
        for (float y = 62.0f; y <= 110.0f; y += 16.0f)
            g.fillRoundedRectangle (110.0f, y, 36.0f, 6.0f, 3.0f);
    }

    // The holder: a U around the lower head, then the stem and the foot.
    juce::Path holder;
    holder.startNewSubPath (72.0f, 104.0f);
    holder.lineTo (72.0f, 118.0f);
    holder.cubicTo (72.0f, 150.0f, 98.0f, 174.0f, 128.0f, 174.0f);
    holder.cubicTo (158.0f, 174.0f, 184.0f, 150.0f, 184.0f, 118.0f);
    holder.lineTo (184.0f, 104.0f);
    holder.startNewSubPath (128.0f, 174.0f);
    holder.lineTo (128.0f, 206.0f);
    holder.startNewSubPath (96.0f, 210.0f);
    holder.lineTo (160.0f, 210.0f);
    g.setColour (style::colours::text);
    strokeRound (g, holder, detailed ? 12.0f : 16.0f);

    // A small status light on the head, as the device picture has on its handle.
    g.setColour (accent.brighter (0.6f).withAlpha (0.9f));
    g.fillEllipse (122.0f, 126.0f, 12.0f, 12.0f);

    return image;
}
