/*
 * Draws each pictures::Icon as line art inside a rectangle in one colour. drawIcon sets the
 * colour, derives a stroke width from the rectangle's width, then a switch builds each symbol from
 * paths whose coordinates are fractions of that width, offset from the rectangle's top-left or
 * centre. The helpers in the anonymous namespace are shared between cases: stroke gives outlines
 * rounded caps and curved joins, arrowHead makes the chevron used by circularArrow and the tray
 * arrows, and bulb serves the Light, LightOff and LightOn icons.
 */
#include "Icons.h"

namespace
{
using juce::Path;
using juce::PathStrokeType;
using juce::Point;

void stroke (juce::Graphics& g, const Path& p, float width)
{
    // Curved joins and rounded end caps, so short strokes at small sizes end softly rather than in
    // square corners.
    g.strokePath (p, PathStrokeType (width, PathStrokeType::curved, PathStrokeType::rounded));
}

// An open chevron with its point at tip. Unrotated, its arms rise size to each side and 0.9 × size
// upwards, so it points down. angle turns it clockwise about the tip, in radians, so pi points it
// up.
Path arrowHead (Point<float> tip, float angle, float size)
{
    Path p;
    p.startNewSubPath (tip.translated (-size, -size * 0.9f));
    p.lineTo (tip);
    p.lineTo (tip.translated (size, -size * 0.9f));
    p.applyTransform (juce::AffineTransform::rotation (angle, tip.x, tip.y));
    return p;
}

void circularArrow (juce::Graphics& g, juce::Rectangle<float> r, float line)
{
    const auto c = r.getCentre();
    const float rad = r.getWidth() * 0.36f;
    Path arc;
    // JUCE measures arc angles clockwise from twelve o'clock, so 0.5 to 5.6 rad leaves a gap of
    // about 1.2 rad just left of the top. For a 24 px box the radius is 8.64 px.
    arc.addCentredArc (c.x, c.y, rad, rad, 0.0f, 0.5f, 5.6f, true);
    stroke (g, arc, line);
    const auto end = c.getPointOnCircumference (rad, 5.6f);
    // Rotating the downward chevron by the end angle minus pi/2 lines it up with the arc's
    // clockwise direction at that point, so the head points onward out of the gap.
    stroke (g, arrowHead (end, 5.6f - juce::MathConstants<float>::halfPi, r.getWidth() * 0.13f), line);
}

void bulb (juce::Graphics& g, juce::Rectangle<float> r, float line, bool filled)
{
    const float w = r.getWidth();
    // The glass is a circle 0.44 of the width across, raised 0.1 of the width above the centre to
    // leave room for the base lines below it.
    const auto glass = juce::Rectangle<float> (w * 0.44f, w * 0.44f).withCentre (r.getCentre().translated (0, -w * 0.1f));
    Path p;
    p.addEllipse (glass);
    // Filling comes before the stroke so the outline stays on top of the fill.
    if (filled)
        g.fillPath (p);
    stroke (g, p, line);
    const float baseY = glass.getBottom() + w * 0.06f;
    // Two base lines, each 0.2 of the width long; the first starts 0.06 of the width below the
    // glass and the second sits 0.09 lower.
    for (int i = 0; i < 2; ++i)
    {
        Path base;
        base.startNewSubPath (r.getCentreX() - w * 0.1f, baseY + i * w * 0.09f);
        base.lineTo (r.getCentreX() + w * 0.1f, baseY + i * w * 0.09f);
        stroke (g, base, line);
    }
}
} // namespace

void drawIcon (juce::Graphics& g, pictures::Icon icon, juce::Rectangle<float> r, juce::Colour colour)
{
    using pictures::Icon;
    g.setColour (colour);
    const float w = r.getWidth();
    // The stroke is 8.5% of the width but never under 1.3 px: a 24 px icon gets 2.04 px, while a
    // 12 px one would get 1.02 and is raised to 1.3.
    const float line = juce::jmax (1.3f, w * 0.085f);
    const auto c = r.getCentre();
    const float x0 = r.getX(), y0 = r.getY();

    switch (icon)
    {
        case Icon::None:
            break;

        case Icon::Modes: // sound bars
        {
            const float heights[] = { 0.35f, 0.7f, 1.0f, 0.55f, 0.3f };
            // Five bars from 0.14 to 0.86 of the width in steps of 0.18, each centred on the
            // middle row. At 20 px the tallest bar is 16 px and the shortest 4.8 px.
            for (int i = 0; i < 5; ++i)
            {
                const float h = heights[i] * w * 0.8f;
                const float x = x0 + w * (0.14f + i * 0.18f);
                Path p;
                p.startNewSubPath (x, c.y - h / 2);
                p.lineTo (x, c.y + h / 2);
                stroke (g, p, line * 1.1f);
            }
            break;
        }
        case Icon::Record: // ring with a dot
        {
            Path ring;
            ring.addEllipse (r.reduced (w * 0.12f));
            stroke (g, ring, line);
            g.fillEllipse (r.reduced (w * 0.33f));
            break;
        }
        case Icon::Light:
            bulb (g, r, line, false);
            break;
        case Icon::Equaliser:
        // Equaliser and Custom draw the same three faders, at 0.22, 0.5 and 0.78 of the width,
        // each knob at its own fraction of the height.
        case Icon::Custom: // three faders
        {
            const float knobs[] = { 0.65f, 0.3f, 0.55f };
            for (int i = 0; i < 3; ++i)
            {
                const float x = x0 + w * (0.22f + i * 0.28f);
                Path p;
                p.startNewSubPath (x, y0 + w * 0.1f);
                p.lineTo (x, y0 + w * 0.9f);
                stroke (g, p, line * 0.8f);
                g.fillEllipse (juce::Rectangle<float> (w * 0.2f, w * 0.2f).withCentre ({ x, y0 + w * knobs[i] }));
            }
            break;
        }
        case Icon::Presets: // a list
        {
            for (int i = 0; i < 3; ++i)
            {
                const float y = y0 + w * (0.25f + i * 0.25f);
                g.fillEllipse (juce::Rectangle<float> (w * 0.13f, w * 0.13f).withCentre ({ x0 + w * 0.16f, y }));
                Path p;
                p.startNewSubPath (x0 + w * 0.34f, y);
                p.lineTo (x0 + w * 0.88f, y);
                stroke (g, p, line);
            }
            break;
        }
        case Icon::About:
        {
            Path ring;
            ring.addEllipse (r.reduced (w * 0.08f));
            stroke (g, ring, line);
            g.fillEllipse (juce::Rectangle<float> (w * 0.12f, w * 0.12f).withCentre ({ c.x, y0 + w * 0.3f }));
            Path stem;
            stem.startNewSubPath (c.x, y0 + w * 0.45f);
            stem.lineTo (c.x, y0 + w * 0.72f);
            stroke (g, stem, line * 1.1f);
            break;
        }
        case Icon::Preset:
        {
            Path star;
            star.addStar (c, 5, w * 0.2f, w * 0.46f, 0.0f);
            stroke (g, star, line);
            break;
        }
        case Icon::Game:
        {
            Path pad;
            // Reducing by 0.05 of the width sideways and 0.25 vertically turns a square into a pad
            // 0.9 wide and 0.5 tall.
            pad.addRoundedRectangle (r.reduced (w * 0.05f, w * 0.25f), w * 0.2f);
            stroke (g, pad, line);
            Path cross;
            cross.startNewSubPath (x0 + w * 0.22f, c.y);
            cross.lineTo (x0 + w * 0.42f, c.y);
            cross.startNewSubPath (x0 + w * 0.32f, c.y - w * 0.1f);
            cross.lineTo (x0 + w * 0.32f, c.y + w * 0.1f);
            stroke (g, cross, line);
            g.fillEllipse (juce::Rectangle<float> (w * 0.1f, w * 0.1f).withCentre ({ x0 + w * 0.66f, c.y - w * 0.05f }));
            g.fillEllipse (juce::Rectangle<float> (w * 0.1f, w * 0.1f).withCentre ({ x0 + w * 0.78f, c.y + w * 0.07f }));
            break;
        }
        case Icon::Broadcast:
        {
            g.fillEllipse (juce::Rectangle<float> (w * 0.18f, w * 0.18f).withCentre (c));
            for (int i = 1; i <= 2; ++i)
            {
                // Two wave pairs with radii of 0.33 and 0.46 of the width around the central dot.
                const float rad = w * (0.2f + i * 0.13f);
                Path left, right;
                // Negative angles lie left of twelve o'clock, so these two arcs mirror each other
                // on either side, leaving the top and bottom open.
                left.addCentredArc (c.x, c.y, rad, rad, 0.0f, -2.3f, -0.85f, true);
                right.addCentredArc (c.x, c.y, rad, rad, 0.0f, 0.85f, 2.3f, true);
                stroke (g, left, line);
                stroke (g, right, line);
            }
            break;
        }
        case Icon::Conference:
        {
            const float xs[] = { 0.22f, 0.5f, 0.78f };
            for (int i = 0; i < 3; ++i)
            {
                const float x = x0 + w * xs[i];
                // The middle figure is drawn full size and higher up; the two side figures are
                // scaled to 0.8 and sit lower, behind it.
                const float s = i == 1 ? 1.0f : 0.8f;
                const float headY = y0 + w * (i == 1 ? 0.3f : 0.38f);
                Path head;
                head.addEllipse (juce::Rectangle<float> (w * 0.2f * s, w * 0.2f * s).withCentre ({ x, headY }));
                stroke (g, head, line * 0.9f);
                Path body;
                // The shoulders are an arc from -1.4 to 1.4 rad through the top of an ellipse
                // centred below the head.
                body.addCentredArc (x, headY + w * 0.36f * s, w * 0.17f * s, w * 0.2f * s, 0.0f, -1.4f, 1.4f, true);
                stroke (g, body, line * 0.9f);
            }
            break;
        }
        case Icon::Sing: // a pair of notes
        {
            const float headW = w * 0.22f, headH = w * 0.16f;
            const Point<float> h1 { x0 + w * 0.28f, y0 + w * 0.75f }, h2 { x0 + w * 0.72f, y0 + w * 0.65f };
            g.fillEllipse (juce::Rectangle<float> (headW, headH).withCentre (h1));
            g.fillEllipse (juce::Rectangle<float> (headW, headH).withCentre (h2));
            Path stems;
            // Each stem is inset from the right edge of its note head by half the line width, so
            // the outer edge of the stroke lines up with the side of the head; the beam slants up
            // from 0.2 to 0.1 of the width.
            stems.startNewSubPath (h1.x + headW / 2 - line / 2, h1.y);
            stems.lineTo (h1.x + headW / 2 - line / 2, y0 + w * 0.2f);
            stems.lineTo (h2.x + headW / 2 - line / 2, y0 + w * 0.1f);
            stems.lineTo (h2.x + headW / 2 - line / 2, h2.y);
            stroke (g, stems, line);
            break;
        }
        case Icon::LightOff:
        {
            bulb (g, r, line, false);
            Path slash;
            slash.startNewSubPath (x0 + w * 0.18f, y0 + w * 0.12f);
            slash.lineTo (x0 + w * 0.82f, y0 + w * 0.88f);
            stroke (g, slash, line);
            break;
        }
        case Icon::LightOn:
        {
            // The bulb is shrunk by 0.08 of the width on each side to leave room for the rays
            // around it.
            bulb (g, r.reduced (w * 0.08f), line, true);
            for (int i = 0; i < 5; ++i)
            {
                // Five rays from -1.9 to 1.9 rad in steps of 0.95, fanning over the top and a
                // little past each side.
                const float a = -1.9f + i * 0.95f;
                Path ray;
                const auto centre = c.translated (0, -w * 0.12f);
                ray.startNewSubPath (centre.getPointOnCircumference (w * 0.34f, a));
                ray.lineTo (centre.getPointOnCircumference (w * 0.46f, a));
                stroke (g, ray, line * 0.8f);
            }
            break;
        }
        case Icon::Breath:
        {
            g.fillEllipse (juce::Rectangle<float> (w * 0.22f, w * 0.22f).withCentre (c));
            for (int i = 1; i <= 2; ++i)
            {
                // The inner ring is drawn at 70% of the colour's alpha and the outer at 40%; the
                // rings are 0.48 and 0.74 of the width across.
                g.setColour (colour.withMultipliedAlpha (i == 1 ? 0.7f : 0.4f));
                Path ring;
                ring.addEllipse (juce::Rectangle<float> (w * (0.22f + i * 0.26f), w * (0.22f + i * 0.26f)).withCentre (c));
                stroke (g, ring, line);
            }
            break;
        }
        case Icon::Cycle:
        case Icon::Refresh:
            circularArrow (g, r, line);
            break;
        case Icon::Rec:
            // Colours with brightness below 0.4 are kept; brighter ones are blended 80% of the way
            // towards a fixed red.
            g.setColour (colour.getBrightness() < 0.4f ? colour : colour.interpolatedWith (juce::Colour (0xffe5534b), 0.8f));
            g.fillEllipse (r.reduced (w * 0.18f));
            break;
        case Icon::Stop:
            g.fillRoundedRectangle (r.reduced (w * 0.2f), w * 0.06f);
            break;
        case Icon::Pause:
            g.fillRoundedRectangle (x0 + w * 0.22f, y0 + w * 0.18f, w * 0.2f, w * 0.64f, w * 0.05f);
            g.fillRoundedRectangle (x0 + w * 0.58f, y0 + w * 0.18f, w * 0.2f, w * 0.64f, w * 0.05f);
            break;
        case Icon::Resume:
        case Icon::Play:
        {
            Path tri;
            // Resume starts its triangle further right, at 0.38 of the width, to make room for the
            // bar drawn between 0.14 and 0.28.
            const float left = icon == Icon::Resume ? 0.38f : 0.25f;
            tri.addTriangle (x0 + w * left, y0 + w * 0.16f, x0 + w * left, y0 + w * 0.84f, x0 + w * 0.88f, c.y);
            g.fillPath (tri);
            if (icon == Icon::Resume)
                g.fillRect (x0 + w * 0.14f, y0 + w * 0.16f, w * 0.14f, w * 0.68f);
            break;
        }
        case Icon::Save:
        case Icon::Import:
        {
            // An arrow into a tray: down for saving, up for bringing files in.
            const bool down = icon == Icon::Save;
            Path tray;
            // An open-topped tray running from 0.6 to 0.86 of the width down.
            tray.startNewSubPath (x0 + w * 0.12f, y0 + w * 0.6f);
            tray.lineTo (x0 + w * 0.12f, y0 + w * 0.86f);
            tray.lineTo (x0 + w * 0.88f, y0 + w * 0.86f);
            tray.lineTo (x0 + w * 0.88f, y0 + w * 0.6f);
            stroke (g, tray, line);
            Path shaft;
            shaft.startNewSubPath (c.x, y0 + w * 0.1f);
            shaft.lineTo (c.x, y0 + w * 0.64f);
            stroke (g, shaft, line);
            // Pointing down, the tip sits at 0.66, just past the shaft's end at 0.64. Pointing up,
            // it sits at the top of the shaft, and a rotation of pi flips the chevron.
            const Point<float> tip = down ? Point<float> (c.x, y0 + w * 0.66f) : Point<float> (c.x, y0 + w * 0.1f);
            stroke (g, arrowHead (tip, down ? 0.0f : juce::MathConstants<float>::pi, w * 0.2f), line);
            break;
        }
    }
}
