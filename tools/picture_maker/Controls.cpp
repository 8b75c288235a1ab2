/*
 * Draws each kind of control picture onto a Graphics context whose size is the one the PictureSpec
 * gives. Each routine reads the spec's face (its state), its detail number and its exact size to
 * pick colours and layout, and several branch on exact sizes to tell variants of one kind apart.
 * Button-like routines get a face style from style::faceStyle and paint it with style::drawFace
 * first, then add a symbol or a caption in the requested language. drawSharedCaption scans the
 * whole manifest, so buttons of one kind and size get captions that match in height and cut.
 */
#include "Drawing.h"
#include "Icons.h"
#include "Style.h"

using pictures::Face;
using pictures::PictureSpec;
namespace colours = style::colours;

namespace
{
// The whole picture as a float rectangle at the origin, which is the area drawFace fills for most
// buttons.
juce::Rectangle<float> bounds (const PictureSpec& p) { return { 0.0f, 0.0f, static_cast<float> (p.width), static_cast<float> (p.height) }; }

// Corner radius is a quarter of the height, capped at 6: a 16 px button gets 4, and anything 24 px
// or taller gets 6.
float radiusFor (const PictureSpec& p) { return juce::jmin (6.0f, p.height / 4.0f); }

/** Air between a button's caption and its left and right edges: clear of the border and
    the rounded corners. */
constexpr int sideMargin = 6;

/** Buttons of one kind and size stand side by side (the EQ presets, the light colours):
    their captions share one size and one cut of the face, the largest at which every
    caption of them fits the area in one line, trying the normal cut before the condensed
    one. When none fits, each caption finds its own way. */
void drawSharedCaption (juce::Graphics& g, const PictureSpec& p, int language, juce::Rectangle<int> area, float askedHeight,
                        juce::Colour ink)
{
    // Collects the caption, in this language, of every manifest picture whose kind and exact width
    // and height match p, so the fitting test covers all siblings and not only p's own text.
    std::vector<juce::String> group;
    for (const auto& other : pictures::AllPictures())
        if (other.kind == p.kind && other.width == p.width && other.height == p.height)
            group.push_back (style::caption (other, language));
    // True only when no caption in the group is wider than the area at this height and cut; a
    // single too-wide sibling rejects the size for all of them.
    const auto allFit = [&] (float height, style::Cut cut) {
        for (const auto& caption : group)
            if (style::captionWidth (caption, height, cut) > static_cast<float> (area.getWidth()))
                return false;
        return true;
    };

    // Only p's own text is drawn, but at the size and cut chosen for the whole group, so
    // neighbours line up.
    const auto text = style::caption (p, language);
    // Every height is tried in the normal cut before any in the condensed one, so the normal cut
    // wins even where the condensed cut would allow a larger height; within a cut, the first
    // height from legibleHeightsFrom that fits is used.
    for (const auto cut : { style::Cut::normal, style::Cut::condensed })
        for (const float height : style::legibleHeightsFrom (askedHeight))
            if (allFit (height, cut))
            {
                style::drawCaption (g, text, area, height, ink, juce::Justification::centred, cut);
                return;
            }
    // No shared size fits, so the caption is drawn at the asked height with drawCaption's default
    // justification and cut.
    style::drawCaption (g, text, area, askedHeight, ink);
}

// Controls sitting on the ground colour draw faint text there; status colours by state.
juce::Colour stateColour (int state) { return state == 2 ? colours::warn : state == 1 ? colours::accent : colours::textOff; }
} // namespace

// The caption starts at x 15, just right of the 6 px dot at x 5 to 11, and brightens to full text
// colour only in the connected state.
void drawStatusLine (juce::Graphics& g, const PictureSpec& p, int language)
{
    // detail: 0 no device, 1 connecting, 2 connected
    const juce::Colour dot = p.detail == 0 ? colours::bad : p.detail == 1 ? colours::warn : colours::accent;
    g.setColour (dot);
    g.fillEllipse (5.0f, 3.0f, 6.0f, 6.0f);
    const juce::Colour ink = p.detail == 2 ? colours::text : colours::textDim;
    style::drawCaption (g, style::caption (p, language), { 15, 0, p.width - 15, p.height }, 12.0f, ink, juce::Justification::centredLeft);
}

// Every shape sits at fixed y positions around the horizontal centre, so the picture must be about
// 160 px tall (the base ellipse ends at y 160). Later shapes overlap earlier ones, and the collar
// drawn last covers the joint between the head, which ends at y 90, and the handle, which starts
// at y 92.
void drawDevice (juce::Graphics& g, const PictureSpec& p)
{
    const bool on = p.face == Face::On;
    const float cx = p.width / 2.0f;
    const juce::Colour body = on ? juce::Colour (0xff3a414d) : juce::Colour (0xff23272e);
    const juce::Colour edge = on ? juce::Colour (0xff7a8596) : juce::Colour (0xff353b44);
    const juce::Colour grille = on ? juce::Colour (0xff9aa4b2) : juce::Colour (0xff3a4049);

    // Base and stem.
    g.setColour (body.darker (0.3f));
    g.fillEllipse (cx - 38.0f, 146.0f, 76.0f, 14.0f);
    g.setColour (edge.withAlpha (0.8f));
    g.drawEllipse (cx - 38.0f, 146.0f, 76.0f, 14.0f, 1.0f);
    g.setColour (body);
    g.fillRect (cx - 4.0f, 128.0f, 8.0f, 20.0f);

    // Handle, tapering downwards.
    juce::Path handle;
    handle.startNewSubPath (cx - 19.0f, 92.0f);
    handle.lineTo (cx + 19.0f, 92.0f);
    handle.lineTo (cx + 13.0f, 132.0f);
    handle.lineTo (cx - 13.0f, 132.0f);
    handle.closeSubPath();
    // A horizontal gradient from the handle's left edge to its right edge; both y values are 0, so
    // the shading changes only across the handle.
    g.setGradientFill (juce::ColourGradient (body.brighter (0.15f), cx - 19.0f, 0.0f, body.darker (0.25f), cx + 19.0f, 0.0f, false));
    g.fillPath (handle);
    g.setColour (edge);
    g.strokePath (handle, juce::PathStrokeType (1.0f));

    // Status light on the handle.
    const juce::Rectangle<float> led (cx - 3.0f, 108.0f, 6.0f, 6.0f);
    // When on, a translucent disc 3 px larger on every side is drawn first, so the LED looks like
    // it glows.
    if (on)
    {
        g.setColour (colours::accent.withAlpha (0.35f));
        g.fillEllipse (led.expanded (3.0f));
    }
    g.setColour (on ? colours::accent : juce::Colour (0xff2d3239));
    g.fillEllipse (led);

    // Head with its grille.
    const juce::Rectangle<float> head (cx - 28.0f, 8.0f, 56.0f, 82.0f);
    g.setGradientFill (juce::ColourGradient (body.brighter (0.25f), head.getX(), 0.0f, body.darker (0.35f), head.getRight(), 0.0f, false));
    g.fillRoundedRectangle (head, 27.0f);
    // The save and restore bracket the clip, so the outline and collar drawn afterwards are not
    // cut to the grille's inner rectangle.
    g.saveState();
    juce::Path clip;
    clip.addRoundedRectangle (head.reduced (5.0f), 23.0f);
    g.reduceClipRegion (clip);
    g.setColour (grille.withAlpha (0.6f));
    // Dots lie 5 px apart. Rows start at y 14 and step by 5, so integer y alternates between even
    // and odd (14, 19, 24), and each odd row shifts 2.5 px to stagger the pattern. The loops run
    // to the head's full bottom and right edges, and the clip trims the dots outside the inner
    // rounded rectangle.
    for (float y = head.getY() + 6.0f; y < head.getBottom(); y += 5.0f)
        for (float x = head.getX() + 6.0f + (static_cast<int> (y) % 2 ? 2.5f : 0.0f); x < head.getRight(); x += 5.0f)
            g.fillEllipse (x, y, 2.0f, 2.0f);
    g.restoreState();
    g.setColour (on ? colours::accent : edge);
    g.drawRoundedRectangle (head, 27.0f, on ? 2.0f : 1.2f);
    g.setColour (edge);
    g.fillRoundedRectangle (cx - 24.0f, 86.0f, 48.0f, 7.0f, 3.0f);
}

// detail is the number of lit bars. Levels 0 and 1 show the bad colour, 2 shows warn and 3 or more
// show accent. Six 2 px bars, 3 px apart from x 4, fill the 22 px body; level 4 lights bars 0 to
// 3, and anything above 6 lights all six.
void drawBattery (juce::Graphics& g, const PictureSpec& p)
{
    const int level = p.detail;
    const juce::Colour fill = level <= 1 ? colours::bad : level == 2 ? colours::warn : colours::accent;
    g.setColour (colours::textDim);
    g.drawRoundedRectangle (1.5f, 1.5f, 22.0f, 11.0f, 2.0f, 1.0f);
    g.fillRoundedRectangle (24.0f, 4.5f, 2.5f, 5.0f, 1.0f);
    for (int i = 0; i < 6; ++i)
    {
        g.setColour (i < level ? fill : juce::Colour (0xff262a31));
        g.fillRect (4.0f + i * 3.0f, 4.0f, 2.0f, 6.0f);
    }
}

void drawWireless (juce::Graphics& g, const PictureSpec& p, int language)
{
    // State 0 draws the faint off colour, 1 accent and 2 warn; only state 2 draws an open ring
    // around a small dot instead of a solid disc.
    const juce::Colour dot = stateColour (p.detail);
    g.setColour (dot);
    if (p.detail == 2)
    {
        g.drawEllipse (4.5f, 4.0f, 7.0f, 7.0f, 1.3f); // pairing: an open ring
        g.fillEllipse (6.5f, 6.0f, 3.0f, 3.0f);
    }
    else
        g.fillEllipse (4.5f, 4.0f, 7.0f, 7.0f);
    const juce::Colour ink = p.detail == 0 ? colours::textDim : colours::text;
    style::drawCaption (g, style::caption (p, language), { 15, 0, p.width - 15, p.height }, 12.0f, ink, juce::Justification::centredLeft);
}

// The caption area is inset by sideMargin on both sides and moved down by the style's shiftY. The
// asked height is 52% of the height, capped at 15: a 24 px button asks for 12.48, and a 30 px one
// for 15.
void drawCaptionButton (juce::Graphics& g, const PictureSpec& p, int language)
{
    const auto s = style::faceStyle (p.face, false);
    style::drawFace (g, bounds (p), s, radiusFor (p));
    drawSharedCaption (g,
                       p,
                       language,
                       { sideMargin, s.shiftY, p.width - 2 * sideMargin, p.height },
                       juce::jmin (15.0f, p.height * 0.52f),
                       s.ink);
}

// The layout is chosen by the first matching test, in order: square, at least 90 px tall, at least
// 40 px tall, then the rest. A square picture takes the tile layout at any size.
void drawIconButton (juce::Graphics& g, const PictureSpec& p, int language)
{
    const bool large = p.height >= 40;
    const auto s = style::faceStyle (p.face, large);
    style::drawFace (g, bounds (p), s, large ? 8.0f : radiusFor (p));
    const auto text = style::caption (p, language);
    // At rest the symbol stays dim, even though the caption uses the style's ink.
    const juce::Colour iconColour = p.face == Face::Rest ? colours::textDim : s.ink;
    const int dy = s.shiftY;

    if (p.width == p.height) // light-mode tiles: symbol above the caption
    {
        drawIcon (g, p.icon, juce::Rectangle<float> (30.0f, 30.0f).withCentre ({ p.width / 2.0f, 27.0f + dy }), iconColour);
        style::drawCaption (g, text, { 3, 48 + dy, p.width - 6, 18 }, 14.0f, s.ink);
    }
    else if (p.height >= 90) // voice-mode tiles
    {
        drawIcon (g, p.icon, juce::Rectangle<float> (44.0f, 44.0f).withCentre ({ 56.0f, p.height / 2.0f + dy }), iconColour);
        style::drawCaption (g, text, { 96, dy, p.width - 106, p.height }, 24.0f, s.ink, juce::Justification::centredLeft);
    }
    else if (large) // navigation: accent bar, symbol, caption
    {
        // Only the On face gets the accent bar at the left edge, 8 px short of the top and bottom.
        if (p.face == Face::On)
        {
            g.setColour (colours::accent);
            g.fillRoundedRectangle (4.0f, 8.0f, 3.0f, p.height - 16.0f, 1.5f);
        }
        drawIcon (g, p.icon, juce::Rectangle<float> (20.0f, 20.0f).withCentre ({ 30.0f, p.height / 2.0f }), iconColour);
        style::drawCaption (g, text, { 50, 0, p.width - 56, p.height }, 16.0f, s.ink, juce::Justification::centredLeft);
    }
    else // small transport and action buttons: symbol and caption centred together
    {
        // The symbol and caption are centred as one group. For a 100 by 24 button, textHeight is
        // 12.48 and iconSize 11.52; with a 40 px caption, textWidth stays 40 (the limit is 100 -
        // 11.52 - 5 - 12 = 71.48), so left = (100 - 56.52) / 2 = 21.74.
        const float textHeight = juce::jmin (15.0f, p.height * 0.52f);
        const float iconSize = juce::jmin (13.0f, p.height * 0.48f);
        const float gap = 5.0f;
        const float textWidth = juce::jmin (style::captionWidth (text, textHeight), p.width - iconSize - gap - 12.0f);
        const float left = (p.width - (iconSize + gap + textWidth)) / 2.0f;
        drawIcon (g, p.icon, { left, (p.height - iconSize) / 2.0f + dy, iconSize, iconSize }, iconColour);
        style::drawCaptionIn (
            g,
            text,
            juce::Rectangle<float> (left + iconSize + gap, static_cast<float> (dy), textWidth + 2.0f, static_cast<float> (p.height)),
            textHeight,
            s.ink,
            juce::Justification::centredLeft);
    }
}

// detail holds an RGB colour in its low 24 bits. ORing in 0xff000000 makes it opaque, and any
// higher bits land in the alpha byte, which is already all ones.
void drawSwatch (juce::Graphics& g, const PictureSpec& p, int language)
{
    const auto s = style::faceStyle (p.face, true);
    style::drawFace (g, bounds (p), s, 8.0f);
    juce::Colour colour (static_cast<juce::uint32> (0xff000000u | static_cast<juce::uint32> (p.detail)));
    // A disabled swatch keeps a quarter of its saturation and 35% of its brightness, so the hue is
    // still visible but faint.
    if (p.face == Face::Disabled)
        colour = colour.withSaturation (colour.getSaturation() * 0.25f).withMultipliedBrightness (0.35f);
    const juce::Rectangle<float> spot = juce::Rectangle<float> (28.0f, 28.0f).withCentre ({ 30.0f, 24.0f });
    g.setColour (colour);
    g.fillEllipse (spot);
    // On draws a white ring 3 px outside the spot; Hover draws a thinner ring in the swatch's own
    // colour at 60% alpha. Other faces draw no ring.
    if (p.face == Face::On)
    {
        g.setColour (juce::Colours::white);
        g.drawEllipse (spot.expanded (3.0f), 2.0f);
    }
    else if (p.face == Face::Hover)
    {
        g.setColour (colour.withAlpha (0.6f));
        g.drawEllipse (spot.expanded (3.0f), 1.5f);
    }
    // The caption sits in a 16 px strip at y 42, under the spot, and is sized together with every
    // other swatch of the same size.
    drawSharedCaption (g, p, language, { sideMargin, 42, p.width - 2 * sideMargin, 16 }, 12.0f, s.ink);
}

// Only the On face moves the knob to the right (x 20 instead of 4); Rest, Pressed and any other
// face fall to the default colours.
void drawToggle (juce::Graphics& g, const PictureSpec& p)
{
    const juce::Rectangle<float> track (1.5f, 2.5f, 30.0f, 13.0f);
    juce::Colour trackFill, knob, edge;
    bool right = false;
    switch (p.face)
    {
        case Face::Disabled:
            trackFill = juce::Colour (0xff1b1e23);
            knob = juce::Colour (0xff383d45);
            edge = juce::Colour (0xff262a31);
            break;
        case Face::Hover:
            trackFill = juce::Colour (0xff39414e);
            knob = juce::Colours::white;
            edge = juce::Colour (0xff7a8596);
            break;
        case Face::On:
            trackFill = colours::accent;
            knob = juce::Colours::white;
            edge = colours::accentLight;
            right = true;
            break;
        default:
            trackFill = juce::Colour (0xff2a2f38);
            knob = colours::textDim;
            edge = juce::Colour (0xff3c4450);
            break;
    }
    g.setColour (trackFill);
    g.fillRoundedRectangle (track, 6.5f);
    g.setColour (edge);
    g.drawRoundedRectangle (track, 6.5f, 1.0f);
    g.setColour (knob);
    // The 9 px knob runs from y 4.5 to 13.5, inside the 13 px track (y 2.5 to 15.5), leaving 2 px
    // above and below.
    g.fillEllipse (right ? 20.0f : 4.0f, 4.5f, 9.0f, 9.0f);
}

void drawSpeaker (juce::Graphics& g, const PictureSpec& p)
{
    // The mute button: a speaker at rest, crossed out when on (muted).
    const juce::Colour ink = p.face == Face::Disabled ? colours::textOff
                             : p.face == Face::Hover  ? juce::Colours::white
                             : p.face == Face::On     ? colours::text
                                                      : colours::textDim;
    juce::Path cone;
    cone.startNewSubPath (2.0f, 5.5f);
    cone.lineTo (5.0f, 5.5f);
    cone.lineTo (9.0f, 2.0f);
    cone.lineTo (9.0f, 14.0f);
    cone.lineTo (5.0f, 10.5f);
    cone.lineTo (2.0f, 10.5f);
    cone.closeSubPath();
    g.setColour (ink);
    g.fillPath (cone);
    const juce::PathStrokeType line (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    if (p.face == Face::On)
    {
        g.setColour (colours::bad);
        juce::Path cross;
        cross.startNewSubPath (11.5f, 5.5f);
        cross.lineTo (16.5f, 10.5f);
        cross.startNewSubPath (16.5f, 5.5f);
        cross.lineTo (11.5f, 10.5f);
        g.strokePath (cross, line);
    }
    else
    {
        // Two arcs of radius 3 and 6 are centred at the cone's tip (x 9, y 8). JUCE measures arc
        // angles clockwise from 12 o'clock, so 0.6 to 2.55 radians opens them to the right of the
        // cone.
        for (int i = 0; i < 2; ++i)
        {
            juce::Path wave;
            const float rad = 3.0f + i * 3.0f;
            wave.addCentredArc (9.0f, 8.0f, rad, rad, 0.0f, 0.6f, 2.55f, true);
            g.strokePath (wave, line);
        }
    }
}

// A height of exactly 50 selects the EQ fader. Otherwise detail 1 gives a vertical 4 px groove
// down the picture and any other value a horizontal one across it.
void drawTrack (juce::Graphics& g, const PictureSpec& p)
{
    const bool enabled = p.face != Face::Disabled;
    const bool vertical = p.detail == 1;
    const juce::Colour groove = enabled ? colours::well : juce::Colour (0xff15171b);
    const juce::Colour edge = enabled ? juce::Colour (0xff3a414d) : juce::Colour (0xff23272e);
    const juce::Colour core = enabled ? colours::accentDark : juce::Colour (0xff262a31);

    if (p.height == 50) // the EQ fader: a groove between the two thumb centres, with a tick per step
    {
        const juce::Rectangle<float> slot (25.0f, 22.0f, 150.0f, 6.0f);
        g.setColour (groove);
        g.fillRoundedRectangle (slot, 3.0f);
        g.setColour (edge);
        g.drawRoundedRectangle (slot, 3.0f, 1.0f);
        g.setColour (core);
        g.fillRect (slot.reduced (3.0f, 2.0f));
        g.setColour (enabled ? colours::textDim : juce::Colour (0xff2d3239));
        // The 16 ticks (steps 0 to 15) are 146 / 15, about 9.73 px, apart, from x 27 to 173, 2 px
        // inside the slot's ends. Steps 0, 8 and 15 get 7 px ticks; the others get 4 px.
        for (int step = 0; step <= 15; ++step)
        {
            const float x = 27.0f + step * (146.0f / 15.0f);
            const float len = (step == 0 || step == 15 || step == 8) ? 7.0f : 4.0f;
            g.fillRect (x - 0.5f, 34.0f, 1.0f, len);
        }
        return;
    }

    // The half-pixel inset keeps the 1 px outline, which is centred on the rectangle's edge,
    // inside the image.
    const juce::Rectangle<float> slot =
        vertical ? juce::Rectangle<float> (4.0f, 0.5f, 4.0f, p.height - 1.0f) : juce::Rectangle<float> (0.5f, 4.0f, p.width - 1.0f, 4.0f);
    g.setColour (groove);
    g.fillRoundedRectangle (slot, 2.0f);
    g.setColour (edge);
    g.drawRoundedRectangle (slot, 2.0f, 1.0f);
    g.setColour (core);
    g.fillRect (vertical ? slot.reduced (1.5f, 2.0f) : slot.reduced (2.0f, 1.5f));
}

// A width of exactly 54 selects the EQ fader cap. Any other width draws a 10 px round knob at (1,
// 1).
void drawThumb (juce::Graphics& g, const PictureSpec& p)
{
    juce::Colour fill, ring;
    float ringWidth = 1.0f;
    switch (p.face)
    {
        case Face::Disabled:
            fill = juce::Colour (0xff30353d);
            ring = juce::Colour (0xff23272e);
            break;
        case Face::Hover:
            fill = juce::Colours::white;
            ring = colours::accent;
            ringWidth = 2.0f;
            break;
        case Face::Pressed:
            fill = colours::accent;
            ring = colours::accentLight;
            ringWidth = 1.5f;
            break;
        default:
            fill = colours::text;
            ring = juce::Colour (0xff0c0e11);
            break;
    }

    if (p.width == 54) // the EQ fader cap, centred on its position
    {
        const juce::Rectangle<float> cap (18.0f, 8.0f, 18.0f, 34.0f);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.fillRoundedRectangle (cap.translated (0.0f, 1.5f), 4.0f);
        g.setColour (fill);
        g.fillRoundedRectangle (cap, 4.0f);
        g.setColour (ring);
        // Shrinking the cap by half the ring width keeps the whole stroke inside the cap's fill.
        g.drawRoundedRectangle (cap.reduced (ringWidth / 2), 4.0f, ringWidth);
        g.setColour (p.face == Face::Pressed ? colours::accentInk : colours::ground.withAlpha (0.7f));
        g.fillRect (cap.getX() + 4.0f, cap.getCentreY() - 1.0f, cap.getWidth() - 8.0f, 2.0f);
        return;
    }

    const juce::Rectangle<float> knob (1.0f, 1.0f, 10.0f, 10.0f);
    g.setColour (fill);
    g.fillEllipse (knob);
    g.setColour (ring);
    // Shrinking by half the ring width minus 0.5 puts the ring's outer edge 0.5 px outside the
    // knob for every width: with width 1 the shrink is 0, and with width 2 it is 0.5, so either
    // way the ring reaches 0.5 to 11.5.
    g.drawEllipse (knob.reduced (ringWidth / 2 - 0.5f), ringWidth);

    // The light's brightness knob has a lit centre; the others a grip across their travel.
    const auto mark = p.face == Face::Disabled ? ring : fill.contrasting (0.45f);
    g.setColour (mark);
    // rfind with position 0 tests whether the path starts with this folder. Those knobs get the
    // centre dot, detail 1 gives a short horizontal bar, and anything else a vertical one.
    if (p.path.rfind ("volBIGsliser/", 0) == 0)
        g.fillEllipse (knob.getCentreX() - 1.5f, knob.getCentreY() - 1.5f, 3.0f, 3.0f);
    else if (p.detail == 1)
        g.fillRect (knob.getX() + 3.0f, knob.getCentreY() - 0.5f, 4.0f, 1.0f);
    else
        g.fillRect (knob.getCentreX() - 0.5f, knob.getY() + 3.0f, 1.0f, 4.0f);
}

void drawComboFace (juce::Graphics& g, const PictureSpec& p)
{
    // A JPEG: opaque, so the page colour sits behind the rounded corners.
    g.fillAll (colours::card);
    // Rest and Pressed replace both fill colours with one flat colour, while the border and ink
    // stay those of the face style.
    auto s = style::faceStyle (p.face, false);
    if (p.face == Face::Rest)
        s.fillTop = s.fillBottom = juce::Colour (0xff2c343f); // the preset box's own colour
    if (p.face == Face::Pressed)
        s.fillTop = s.fillBottom = juce::Colour (0xff1f2a30);
    style::drawFace (g, bounds (p), s, 5.0f);
    const juce::Colour arrow = p.face == Face::Disabled ? colours::textOff : p.face == Face::Pressed ? colours::accent : colours::textDim;
    juce::Path chevron;
    // The chevron is centred 16 px from the right edge and is 10 px wide and 5 px tall. It points
    // down normally and up when pressed; a faint divider 32 px from the right separates it from
    // the text area.
    const float cx = p.width - 16.0f, cy = p.height / 2.0f;
    if (p.face == Face::Pressed)
    {
        chevron.startNewSubPath (cx - 5.0f, cy + 2.5f);
        chevron.lineTo (cx, cy - 2.5f);
        chevron.lineTo (cx + 5.0f, cy + 2.5f);
    }
    else
    {
        chevron.startNewSubPath (cx - 5.0f, cy - 2.5f);
        chevron.lineTo (cx, cy + 2.5f);
        chevron.lineTo (cx + 5.0f, cy - 2.5f);
    }
    g.setColour (arrow);
    g.strokePath (chevron, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (s.border.withAlpha (0.6f));
    g.fillRect (p.width - 32.0f, 7.0f, 1.0f, p.height - 14.0f);
}

void drawTileFace (juce::Graphics& g, const PictureSpec& p)
{
    // The tile's look draws the text, so the faces stay plain. The name face also serves
    // 22-pixel buttons, which show only its top half.
    auto s = style::faceStyle (p.face, false);
    if (p.face == Face::Pressed)
        s = { colours::accentDark, juce::Colour (0xff0f7564), colours::accent, juce::Colours::white };
    // The half-pixel inset keeps the outline inside the image.
    style::drawFace (g, bounds (p).reduced (0.5f), s, 3.0f);

    // The plain tile face ends here; only the delete and menu kinds add a mark.
    if (p.kind == pictures::Kind::TileFace)
        return;

    // Hover turns the delete cross red and the menu chevron white; Pressed makes both white; every
    // other face draws them dim.
    const juce::Colour ink = p.face == Face::Pressed ? juce::Colours::white
                             : p.face == Face::Hover ? (p.kind == pictures::Kind::TileDelete ? colours::bad : juce::Colours::white)
                                                     : colours::textDim;
    g.setColour (ink);
    juce::Path mark;
    const float cx = p.width / 2.0f, cy = p.height / 2.0f;
    // Delete draws a 7 px cross; the menu kind draws a downward chevron, both centred in the
    // picture.
    if (p.kind == pictures::Kind::TileDelete)
    {
        mark.startNewSubPath (cx - 3.5f, cy - 3.5f);
        mark.lineTo (cx + 3.5f, cy + 3.5f);
        mark.startNewSubPath (cx + 3.5f, cy - 3.5f);
        mark.lineTo (cx - 3.5f, cy + 3.5f);
    }
    else
    {
        mark.startNewSubPath (cx - 4.0f, cy - 2.0f);
        mark.lineTo (cx, cy + 2.5f);
        mark.lineTo (cx + 4.0f, cy - 2.0f);
    }
    g.strokePath (mark, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Two chevrons point outwards from the middle (tips at x 7 and 23), centred on half the height.
// Only hover adds the rounded plate behind them and draws them in the accent colour.
void drawWideSwitch (juce::Graphics& g, const PictureSpec& p)
{
    const bool hover = p.face == Face::Hover;
    if (hover)
    {
        g.setColour (juce::Colour (0xff2f3641));
        g.fillRoundedRectangle (3.0f, 6.0f, 24.0f, 22.0f, 5.0f);
    }
    g.setColour (hover ? colours::accent : colours::textDim);
    const juce::PathStrokeType line (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const float cy = p.height / 2.0f;
    juce::Path arrows;
    arrows.startNewSubPath (12.0f, cy - 5.0f);
    arrows.lineTo (7.0f, cy);
    arrows.lineTo (12.0f, cy + 5.0f);
    arrows.startNewSubPath (18.0f, cy - 5.0f);
    arrows.lineTo (23.0f, cy);
    arrows.lineTo (18.0f, cy + 5.0f);
    g.strokePath (arrows, line);
}
