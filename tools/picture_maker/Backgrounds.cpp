/*
 * Paints the fixed, text-bearing backgrounds of the panel's pictures: the title bar, the main
 * panel, the strip and the individual pages. Each drawing function takes a PictureSpec for its
 * size (and, for pages, its path) and a language that picks the English or Chinese captions. Four
 * small helpers give every drawing the same card, caption, heading and divider look, so a change
 * to one of them changes every picture. Every place is in the picture's own pixels.
 */
#include "Drawing.h"
#include "Icons.h"
#include "Style.h"

using pictures::PictureSpec;
namespace colours = style::colours;

namespace
{
// Any language other than pictures::Chinese gets the English text; both go through style::utf8 so
// the literals reach JUCE as text.
juce::String tr (int language, const char* en, const char* cn) { return style::utf8 (language == pictures::Chinese ? cn : en); }

void card (juce::Graphics& g, juce::Rectangle<float> r)
{
    // Fills the card first and then draws its edge half a pixel inside, so the one-pixel line
    // falls on whole pixels and stays within the fill.
    g.setColour (colours::card);
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (colours::cardEdge);
    g.drawRoundedRectangle (r.reduced (0.5f), 8.0f, 1.0f);
}

// Captions beside controls: right-aligned so they end just before the control.
void label (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
            juce::Justification just = juce::Justification::centredRight, float height = 14.0f, juce::Colour colour = colours::textDim)
{
    style::drawCaption (g, text, area, height, colour, just);
}

void heading (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float height = 15.0f)
{
    // The accent bar is 18 px wide and 2 px high, drawn over the bottom pixel row of the heading's
    // area, so it sits just under the text's start.
    style::drawCaption (g, text, area, height, colours::text, juce::Justification::centredLeft);
    g.setColour (colours::accent);
    g.fillRect (area.getX(), area.getBottom() - 1, 18, 2);
}

void rule (juce::Graphics& g, float x1, float y1, float x2, float y2)
{
    g.setColour (colours::cardEdge);
    g.drawLine (x1, y1, x2, y2, 1.0f);
}
} // namespace

void drawTitleBar (juce::Graphics& g, const PictureSpec& p, int language)
{
    // The gradient runs over the top 34 px; the one-pixel line at y 33 marks the bar's lower edge
    // across the whole width.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1d2128), 0.0f, 0.0f, juce::Colour (0xff15171c), 0.0f, 34.0f, false));
    g.fillAll();
    g.setColour (juce::Colour (0xff2a3039));
    g.fillRect (0, 33, p.width, 1);

    const auto text = style::caption (p, language);
    const float textWidth = style::captionWidth (text, 15.0f);
    // Centres the measured caption: with a width of 400 and a caption 100 px wide, the text starts
    // at 150 and the 8 px dot covers 134 to 142, ending 8 px before it; y 13 to 21 centres the dot
    // on the bar's middle at 17.
    const float left = (p.width - textWidth) / 2.0f;
    g.setColour (colours::accent);
    g.fillEllipse (left - 16.0f, 13.0f, 8.0f, 8.0f);
    // The text box is 4 px wider than the measured width, which gives the last glyph some room.
    style::drawCaptionIn (g,
                          text,
                          juce::Rectangle<float> (left, 0.0f, textWidth + 4.0f, 34.0f),
                          15.0f,
                          colours::text,
                          juce::Justification::centredLeft);
}

void drawPanelBackground (juce::Graphics& g, const PictureSpec& p, int language)
{
    g.fillAll (colours::ground);

    // Left column: the device card holds the microphone, its state and the battery.
    card (g, { 8.0f, 8.0f, 170.0f, 248.0f });
    // This rule divides the card's lower part (the battery) from the rest; the next one runs under
    // the card at y 262.
    rule (g, 18.0f, 214.0f, 168.0f, 214.0f);
    rule (g, 8.0f, 262.0f, 178.0f, 262.0f);

    // Pad column at x 1008; the wide window shows it.
    const float px = 1008.0f;
    g.setColour (colours::cardEdge);
    // A full-height one-pixel line marks where the pad column begins.
    g.fillRect (px, 0.0f, 1.0f, static_cast<float> (p.height));
    card (g, { px + 8.0f, 8.0f, 366.0f, 118.0f });
    label (g, tr (language, "Hot keys", "热键"), { static_cast<int> (px) + 16, 22, 68, 28 });
    label (g, tr (language, "Volume", "音量"), { static_cast<int> (px) + 16, 92, 102, 24 });
    label (g,
           tr (language, "Effects", "音效"),
           { static_cast<int> (px) + 14, 128, 200, 18 },
           juce::Justification::centredLeft,
           14.0f,
           colours::text);
    // The dark well under the Effects caption is drawn first; its edge is then set half a pixel in
    // and one pixel smaller, like the card edges.
    g.setColour (juce::Colour (0xff14171b));
    g.fillRoundedRectangle (px + 10.0f, 147.0f, 349.0f, 391.0f, 6.0f);
    g.setColour (colours::cardEdge);
    g.drawRoundedRectangle (px + 10.5f, 147.5f, 348.0f, 390.0f, 6.0f, 1.0f);
}

void drawStripBackground (juce::Graphics& g, const PictureSpec&, int language)
{
    // The strip is drawn at x 186 of the panel; every place below is in strip pixels.
    g.fillAll (colours::ground);
    card (g, { 8.0f, 8.0f, 806.0f, 112.0f });
    card (g, { 8.0f, 128.0f, 500.0f, 196.0f });
    card (g, { 516.0f, 128.0f, 298.0f, 196.0f });
    rule (g, 20.0f, 64.0f, 802.0f, 64.0f);

    label (g, tr (language, "Switch A", "开关 A"), { 16, 20, 82, 28 });
    label (g, tr (language, "Switch B", "开关 B"), { 262, 20, 82, 28 });
    label (g, tr (language, "Switch C", "开关 C"), { 517, 20, 84, 28 });
    label (g, tr (language, "Receiver", "接收器"), { 16, 81, 84, 28 });
    label (g, tr (language, "Transmitter", "发射器"), { 380, 81, 126, 28 });

    // Each level caption is 100 px wide and centred on its slider's x plus 6: for the slider at 65
    // the box runs from 21 to 121, centred at 71.
    const int sliderX[] = { 65, 190, 316, 441 };
    for (int i = 0; i < 4; ++i)
        label (g,
               tr (language, "Level", "音量") + " " + juce::String (i + 1),
               { sliderX[i] + 6 - 50, 146, 100, 22 },
               juce::Justification::centred);

    label (g, tr (language, "Ducking", "闪避"), { 529, 140, 200, 22 }, juce::Justification::centredLeft, 14.0f, colours::text);
    rule (g, 529.0f, 212.0f, 800.0f, 212.0f);
    label (g, tr (language, "Noise reduction", "降噪"), { 529, 218, 200, 22 }, juce::Justification::centredLeft, 14.0f, colours::text);
}

void drawPageBackground (juce::Graphics& g, const PictureSpec& p, int language)
{
    g.fillAll (colours::card);
    g.setColour (colours::cardEdge);
    g.fillRect (0, 0, p.width, 1);
    const auto title = style::caption (p, language);

    // The picture's path chooses the drawing. A path not named here gets only the card fill and
    // its top edge line; only hd, eq, zdy and rec draw the title.
    if (p.path == "PANEL/hd.jpg")
    {
        style::drawCaption (g, title, { 8, 1, 300, 15 }, 12.0f, colours::textDim, juce::Justification::centredLeft);
    }
    else if (p.path == "PANEL/eq.jpg")
    {
        heading (g, title, { 50, 38, 330, 24 });
        rule (g, 404.0f, 50.0f, 404.0f, 210.0f);
        label (g, tr (language, "Level A", "增益 A"), { 420, 78, 100, 20 });
        label (g, tr (language, "Level B", "增益 B"), { 420, 154, 100, 20 });
    }
    else if (p.path == "PANEL/led.jpg")
    {
        label (g, tr (language, "Light mode", "灯光模式"), { 40, 57, 134, 20 });
        label (g, tr (language, "Colour", "颜色"), { 4, 142, 58, 20 });
        label (g, tr (language, "Brightness", "亮度"), { 40, 194, 142, 20 });
    }
    else if (p.path == "PANEL/zdy.jpg")
    {
        heading (g, title, { 99, 40, 400, 24 });
        rule (g, 99.0f, 146.0f, 678.0f, 146.0f);
        label (g, tr (language, "Switch 1", "开关 1"), { 150, 177, 112, 28 });
        label (g, tr (language, "Switch 2", "开关 2"), { 404, 177, 114, 28 });
    }
    else if (p.path == "PANEL/about.jpg")
    {
        label (g, tr (language, "Device", "设备"), { 272, 18, 200, 24 }, juce::Justification::centredLeft, 15.0f, colours::text);
        label (g,
               tr (language, "Wireless peer", "无线配对设备"),
               { 541, 18, 240, 24 },
               juce::Justification::centredLeft,
               15.0f,
               colours::text);
        rule (g, 120.0f, 44.0f, 780.0f, 44.0f);
        const char* en[] = { "Model", "Serial number", "Firmware", "Hardware" };
        const char* cn[] = { "型号", "序列号", "固件版本", "硬件版本" };
        // Rows are 25 px apart from y 49, so the four captions end at y 144, above the rule at
        // 150.
        for (int row = 0; row < 4; ++row)
            label (g, tr (language, en[row], cn[row]), { 110, 49 + row * 25, 150, 20 });
        rule (g, 120.0f, 150.0f, 780.0f, 150.0f);
    }
    else if (p.path == "PANEL/rec.jpg")
    {
        heading (g, title, { 80, 10, 300, 24 });
        g.setColour (colours::well);
        g.fillRoundedRectangle (79.0f, 39.0f, 664.0f, 122.0f, 4.0f);
        g.setColour (colours::cardEdge);
        g.drawRoundedRectangle (79.5f, 39.5f, 663.0f, 121.0f, 4.0f, 1.0f);
        // A faint accent line across the well at y 100.
        g.setColour (colours::accentDark.withAlpha (0.5f));
        g.fillRect (84.0f, 100.0f, 654.0f, 1.0f);
    }
}
