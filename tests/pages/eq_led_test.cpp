// The EQ and light pages: their value-to-byte and byte-to-control rules as tables, and
// the pages inside a headless main panel whose device entry points are recorders.
#include "main_panel_fixture.h"
#include "pages/EqLedRules.h"
#include "pages/EqPage.h"
#include "pages/LedPage.h"

namespace
{
namespace rules = eq_led_rules;

// Colour buttons, left to right.
enum
{
    // Button indices, which are also bit positions in litMask. Their order is not the
    // colour-number order: White is button 0 but colour number 7, with breath bit 0x40.
    White,
    SkyBlue,
    Green,
    Blue,
    Yellow,
    Purple,
    Red,
    Orange
};

// The tables pin down rounding down: EQ level 7 is 7/15 = 46.7% and reads 46%, and brightness 0 is
// 1/8 = 12.5% and reads 12%.
TEST (EqLedRules, LabelTextsOverTheWholeRange)
{
    const char* eq[] = { "0%", "6%", "13%", "20%", "26%", "33%", "40%", "46%", "53%", "60%", "66%", "73%", "80%", "86%", "93%", "100%" };
    for (int v = 0; v <= 15; ++v)
        EXPECT_EQ (rules::EqLevelText (v), eq[v]) << v;

    const char* brightness[] = { "12%", "25%", "37%", "50%", "62%", "75%", "87%", "100%" };
    for (int b = 0; b <= 7; ++b)
        EXPECT_EQ (rules::BrightnessText (b), brightness[b]) << b;
}

TEST (EqLedRules, ColourNumbersAndBreathBits)
{
    // Row i belongs to button i. The number is what the colour byte holds for that single colour,
    // and the bit is its place in the breathing set. Each bit is 1 << (number - 1): Blue is number
    // 2, bit 0x02; Orange is number 8, bit 0x80.
    const struct
    {
        int number;
        int bit;
    } colours[] = {
        { 7, 0x40 }, { 6, 0x20 }, { 4, 0x08 }, { 2, 0x02 }, { 5, 0x10 }, { 3, 0x04 }, { 1, 0x01 }, { 8, 0x80 },
    };
    for (int i = 0; i < rules::kColourCount; ++i)
    {
        EXPECT_EQ (rules::ColourNumber (i), colours[i].number) << i;
        EXPECT_EQ (rules::ColourBit (i), colours[i].bit) << i;
    }
}

// Preset bytes 0 to 10 light their own button; any byte above 10 lights none, reported as -1.
TEST (EqLedRules, PresetLitByTheBlock)
{
    const struct
    {
        int byte;
        int lit;
    } cases[] = { { 0, 0 }, { 5, 5 }, { 10, 10 }, { 11, -1 }, { 255, -1 } };
    for (const auto& c : cases)
    {
        UIPara block {};
        block[ui_para::kEqPreset] = (std::uint8_t) c.byte;
        EXPECT_EQ (rules::LitEqPreset (block), c.lit) << c.byte;
    }
}

// A zeroed block with only the three light bytes set, so each case controls just what the light
// rules read.
UIPara lightBlock (int mode, int colour, int set)
{
    UIPara block {};
    block[ui_para::kLightMode] = (std::uint8_t) mode;
    block[ui_para::kLightColour] = (std::uint8_t) colour;
    block[ui_para::kBreathingColours] = (std::uint8_t) set;
    return block;
}

// Packs the lit flags with button i at bit i, the same layout as the tables' 1 << White through 1
// << Orange.
int litMask (const std::array<bool, rules::kColourCount>& lit)
{
    int mask = 0;
    for (int i = 0; i < rules::kColourCount; ++i)
        if (lit[(size_t) i])
            mask |= 1 << i;
    return mask;
}

TEST (EqLedRules, LightButtonsForABlock)
{
    // litColours as a mask over the buttons left to right (bit 0 White ... bit 7 Orange).
    const struct
    {
        // Modes 0 and 3 disable the colours and the slider but still show the single colour, while
        // mode 1 lights the button whose number is in the colour byte. Mode 2 lights every button
        // whose bit is in the set: 0x41 is 0x40 (White) plus 0x01 (Red). An unknown mode lights no
        // mode button, shows the single colour and reports slider -1, meaning the slider is left
        // as it was.
        int mode, colour, set;
        int litMode;
        int lit;
        bool coloursEnabled;
        int slider;
    } cases[] = {
        { 0, 1, 0x01, 0, 1 << Red, false, 0 }, // off: colour still shown, disabled
        { 1, 4, 0xFF, 1, 1 << Green, true, 1 },
        { 1, 8, 0x01, 1, 1 << Orange, true, 1 },
        { 1, 0, 0x01, 1, 0, true, 1 }, // colour outside 1 to 8 lights none
        { 1, 9, 0x01, 1, 0, true, 1 },
        { 2, 1, 0x41, 2, (1 << White) | (1 << Red), true, 1 },
        { 2, 7, 0xFF, 2, 0xFF, true, 1 },
        { 3, 6, 0x01, 3, 1 << SkyBlue, false, 0 },
        { 4, 2, 0xFF, -1, 1 << Blue, true, -1 }, // unknown mode: the single colour
        { 255, 5, 0x01, -1, 1 << Yellow, true, -1 },
    };
    for (const auto& c : cases)
    {
        const auto shown = rules::LightButtonsFor (lightBlock (c.mode, c.colour, c.set));
        EXPECT_EQ (shown.litMode, c.litMode) << c.mode;
        EXPECT_EQ (litMask (shown.litColours), c.lit) << c.mode << "/" << c.colour;
        EXPECT_EQ (shown.coloursEnabled, c.coloursEnabled) << c.mode;
        EXPECT_EQ (shown.sliderEnabled, c.slider) << c.mode;
    }
}

// ClickColour edits the block in place and returns whether the clicked button ends lit. In Breath
// it toggles the button's bit, except the only remaining bit: 0x41 with White clicked becomes
// 0x01, while 0x01 with Red clicked stays. Every other mode writes the button's number to the
// colour byte and keeps the set, and the mode byte never changes.
TEST (EqLedRules, ColourClicks)
{
    const struct
    {
        int mode, colour, set, button;
        int colourAfter, setAfter;
        bool lit;
    } cases[] = {
        { 1, 1, 0x01, Green, 4, 0x01, true },  // single colour: byte 17 only
        { 1, 4, 0x41, Green, 4, 0x41, true },  // the lit one again
        { 4, 1, 0x01, Orange, 8, 0x01, true }, // unknown modes pick a single colour too
        { 2, 3, 0x01, Blue, 3, 0x03, true },   // Breath: add a bit, byte 17 untouched
        { 2, 3, 0x41, White, 3, 0x01, false }, // remove a bit while others stay
        { 2, 3, 0x01, Red, 3, 0x01, true },    // the last bit cannot be cleared
        { 2, 3, 0x80, Orange, 3, 0x80, true }, { 2, 3, 0xFF, Orange, 3, 0x7F, false },
    };
    for (const auto& c : cases)
    {
        auto block = lightBlock (c.mode, c.colour, c.set);
        const bool lit = rules::ClickColour (block, c.button);
        EXPECT_EQ (lit, c.lit) << c.mode << "/" << c.set << "/" << c.button;
        EXPECT_EQ (block[ui_para::kLightColour], c.colourAfter) << c.button;
        EXPECT_EQ (block[ui_para::kBreathingColours], c.setAfter) << c.button;
        EXPECT_EQ (block[ui_para::kLightMode], c.mode);
    }
}

/** The main panel with its device pages, connected to a recorded device. */
class EqLedPageTest : public MainPanelTest
{
protected:
    // Page 3 of the panel is the EQ page and page 2 the light page, matching nav_btn (3) and
    // nav_btn (2) in the navigation test.
    olvanq_eq3_set& eq() { return *dynamic_cast<olvanq_eq3_set*> (panel->page_component (3)); }
    olvanq_led_set& led() { return *dynamic_cast<olvanq_led_set*> (panel->page_component (2)); }

    /** The one block sent since the last check, with every byte but `changed` equal to `before`. */
    void expectOneSend (const UIPara& before, std::initializer_list<std::pair<int, int>> changed)
    {
        // Exactly one send is allowed. The expected block is before with the changed pairs patched
        // in, and the session's own copy must equal what was sent.
        ASSERT_EQ (DeviceDouble::sent.size(), 1u);
        auto expected = before;
        for (auto [index, value] : changed)
            expected[(size_t) index] = (std::uint8_t) value;
        EXPECT_EQ (DeviceDouble::sent[0], expected);
        EXPECT_EQ (hard().get_ui_para(), expected);
        // Cleared so the next expectOneSend or expectNoSend sees only later sends.
        DeviceDouble::sent.clear();
    }

    void expectNoSend()
    {
        EXPECT_TRUE (DeviceDouble::sent.empty());
        DeviceDouble::sent.clear();
    }

    int litPreset()
    {
        int lit = -1, count = 0;
        for (int k = 0; k < rules::kEqPresetCount; ++k)
            if (eq().preset_btn (k).getToggleState())
                lit = k, ++count;
        // -1 when none is lit and -2 when several are, so a preset group showing two lit buttons
        // fails every preset check.
        return count > 1 ? -2 : lit;
    }

    int litColours()
    {
        std::array<bool, rules::kColourCount> lit {};
        for (int i = 0; i < rules::kColourCount; ++i)
            lit[(size_t) i] = led().colour_btn (i).getToggleState();
        return litMask (lit);
    }

    int litMode()
    {
        int lit = -1;
        // The highest lit mode wins; unlike litPreset, several lit modes are not reported as such.
        for (int m = 0; m < rules::kLightModeCount; ++m)
            if (led().mode_btn (m).getToggleState())
                lit = m;
        return lit;
    }
};

TEST_F (EqLedPageTest, PagesAreReachedByNavigationAndDisabledWithoutADevice)
{
    build();

    click (panel->nav_btn (3));
    EXPECT_TRUE (eq().isVisible());
    EXPECT_FALSE (led().isVisible());
    click (panel->nav_btn (2));
    EXPECT_TRUE (led().isVisible());
    EXPECT_FALSE (eq().isVisible());
    click (panel->nav_btn (0));
    EXPECT_FALSE (led().isVisible());
    // Both pages share one rectangle of the panel, and navigation shows only one of them at a
    // time.
    EXPECT_EQ (eq().getBounds(), juce::Rectangle<int> (186, 328, 822, 238));
    EXPECT_EQ (led().getBounds(), eq().getBounds());

    // Disabled until connect brings a device, and again after a disconnected status.
    EXPECT_FALSE (eq().isEnabled());
    EXPECT_FALSE (led().isEnabled());
    connect ("QD4", blockWith ({}));
    EXPECT_TRUE (eq().isEnabled());
    EXPECT_TRUE (led().isEnabled());
    status (HID_STATUS_DISCONNECTED);
    EXPECT_FALSE (eq().isEnabled());
    EXPECT_FALSE (led().isEnabled());
    // Navigation and enabling send nothing to the device.
    expectNoSend();
}

TEST_F (EqLedPageTest, ConstructedState)
{
    build();

    // The EQ page waits for the first refresh; the light page shows the session's
    // starting block at once (mode off, colour Red, set Red, brightness 0).
    EXPECT_EQ (litPreset(), -1);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (eq().level_slider (i).getValue(), 0.0);
        EXPECT_EQ (eq().level_label (i).getText(), "0");
        // The sliders keep the name they were built with.
        EXPECT_EQ (eq().level_slider (i).getName(), "new slider");
    }
    EXPECT_EQ (eq().preset_btn (4).getBounds(), juce::Rectangle<int> (50, 113, 82, 26));
    EXPECT_EQ (eq().preset_btn (10).getBounds(), juce::Rectangle<int> (218, 156, 82, 26));
    EXPECT_EQ (eq().level_slider (1).getBounds(), juce::Rectangle<int> (528, 139, 200, 50));
    EXPECT_EQ (eq().level_label (1).getBounds(), juce::Rectangle<int> (748, 154, 60, 20));

    EXPECT_EQ (litMode(), 0);
    EXPECT_EQ (litColours(), 1 << Red);
    // With the mode off, the lit Red button and the brightness slider are disabled; brightness 0
    // reads 12%, not 0%.
    EXPECT_FALSE (led().colour_btn (Red).isEnabled());
    EXPECT_FALSE (led().brightness_slider().isEnabled());
    EXPECT_EQ (led().brightness_label().getText(), "12%");
    EXPECT_EQ (led().mode_btn (3).getBounds(), juce::Rectangle<int> (523, 30, 74, 74));
    EXPECT_EQ (led().colour_btn (Orange).getBounds(), juce::Rectangle<int> (696, 122, 60, 60));
    EXPECT_EQ (led().brightness_slider().getBounds(), juce::Rectangle<int> (190, 198, 444, 12));
    EXPECT_EQ (led().brightness_label().getBounds(), juce::Rectangle<int> (654, 194, 60, 20));
    expectNoSend();
}

TEST_F (EqLedPageTest, EqPresetClicks)
{
    build();
    connect ("QD4", blockWith ({ { ui_para::kEqPreset, 2 }, { ui_para::kEqLevel1, 7 } }));
    ASSERT_EQ (litPreset(), 2);

    click (eq().preset_btn (2)); // the lit one: stays lit, nothing sent
    EXPECT_EQ (litPreset(), 2);
    expectNoSend();

    // Every other preset, 0 included, sends the whole block with only the preset byte changed.
    for (int k : { 5, 10, 0 })
    {
        const auto before = hard().get_ui_para();
        click (eq().preset_btn (k));
        expectOneSend (before, { { ui_para::kEqPreset, k } });
        EXPECT_EQ (litPreset(), k);
    }
}

TEST_F (EqLedPageTest, EqSlidersWriteTheirOwnBytesAndLabels)
{
    build();
    connect ("QD4", blockWith ({ { ui_para::kEqLevel1, 3 }, { ui_para::kEqLevel2, 9 } }));
    EXPECT_EQ (eq().level_label (0).getText(), "20%");
    EXPECT_EQ (eq().level_label (1).getText(), "60%");

    const struct
    {
        int slider;
        int value;
        const char* label;
    } moves[] = {
        { 0, 15, "100%" },
        { 0, 1, "6%" },
        { 1, 14, "93%" },
        { 1, 0, "0%" },
    };
    for (const auto& m : moves)
    {
        const auto before = hard().get_ui_para();
        move (eq().level_slider (m.slider), m.value);
        // Slider 0 writes kEqLevel1 and slider 1 writes kEqLevel2. The label follows the value, so
        // 1 reads 6% and 14 reads 93%.
        expectOneSend (before, { { m.slider == 0 ? ui_para::kEqLevel1 : ui_para::kEqLevel2, m.value } });
        EXPECT_EQ (eq().level_label (m.slider).getText(), m.label);
    }
    // Slider 0's label kept its last value through slider 1's moves.
    EXPECT_EQ (eq().level_label (0).getText(), "6%");
}

TEST_F (EqLedPageTest, EqSliderToTheHeldValueBeforeTheFirstRefreshSendsNothing)
{
    build();
    status (HID_STATUS_CONNECTED);
    // A battery report brings the device's block into the session without a refresh.
    DeviceDouble::block = blockWith ({ { ui_para::kEqLevel1, 7 } });
    status (HID_STATUS_BATTERY);
    // The battery report updated the session but not the controls: only a refresh moves the EQ
    // sliders, so the slider still shows 0.
    ASSERT_EQ (eq().level_slider (0).getValue(), 0.0);

    // Moving to the value the session already holds, 7, updates the label to 46% but sends no
    // block.
    move (eq().level_slider (0), 7);
    EXPECT_EQ (eq().level_label (0).getText(), "46%");
    expectNoSend();
}

TEST_F (EqLedPageTest, DeviceBlocksMoveTheEqControlsAndNeverSend)
{
    build();
    connect ("QD4", blockWith ({}));

    const struct
    {
        int level1, level2, preset;
        int slider1, slider2;
        const char* label1;
        const char* label2;
        int lit;
    } cases[] = {
        { 15, 3, 10, 15, 3, "100%", "20%", 10 },
        { 0, 15, 0, 0, 15, "0%", "100%", 0 },
        { 8, 8, 11, 8, 8, "53%", "53%", -1 },
        { 1, 2, 200, 1, 2, "6%", "13%", -1 },
    };
    for (const auto& c : cases)
    {
        // The preset bytes 11 and 200 light no preset, yet the levels in the same block still
        // apply.
        deviceBlock (blockWith ({ { ui_para::kEqLevel1, c.level1 }, { ui_para::kEqLevel2, c.level2 }, { ui_para::kEqPreset, c.preset } }));
        EXPECT_EQ (eq().level_slider (0).getValue(), c.slider1);
        EXPECT_EQ (eq().level_slider (1).getValue(), c.slider2);
        EXPECT_EQ (eq().level_label (0).getText(), c.label1);
        EXPECT_EQ (eq().level_label (1).getText(), c.label2);
        EXPECT_EQ (litPreset(), c.lit) << c.preset;
    }
    expectNoSend();
}

TEST_F (EqLedPageTest, LightModesSetEveryButtonAnew)
{
    build();
    connect ("QD4", blockWith ({ { ui_para::kLightMode, 1 }, { ui_para::kLightColour, 4 }, { ui_para::kBreathingColours, 0x41 } }));
    EXPECT_EQ (litMode(), 1);
    EXPECT_EQ (litColours(), 1 << Green);

    click (led().mode_btn (1)); // the lit mode: stays lit, nothing sent
    EXPECT_EQ (litMode(), 1);
    expectNoSend();

    const struct
    {
        int mode;
        int lit;
        bool coloursEnabled;
        bool sliderEnabled;
    } steps[] = {
        { 2, (1 << White) | (1 << Red), true, true }, // Breath shows the set
        { 1, 1 << Green, true, true },                // back to the single colour
        { 0, 1 << Green, false, false },              // off and Cycle keep the colour, disabled
        { 3, 1 << Green, false, false },
        { 2, (1 << White) | (1 << Red), true, true },
    };
    for (const auto& s : steps)
    {
        // Each mode click sends only the mode byte. The colour and set bytes stay, so Breath shows
        // the 0x41 set again and single mode shows Green (number 4) again.
        const auto before = hard().get_ui_para();
        click (led().mode_btn (s.mode));
        expectOneSend (before, { { ui_para::kLightMode, s.mode } });
        EXPECT_EQ (litMode(), s.mode);
        EXPECT_EQ (litColours(), s.lit) << s.mode;
        for (int i = 0; i < rules::kColourCount; ++i)
            EXPECT_EQ (led().colour_btn (i).isEnabled(), s.coloursEnabled) << s.mode;
        EXPECT_EQ (led().brightness_slider().isEnabled(), s.sliderEnabled) << s.mode;
    }
}

TEST_F (EqLedPageTest, SingleColourClicksWriteTheColourNumber)
{
    build();
    connect ("QD4", blockWith ({ { ui_para::kLightMode, 1 }, { ui_para::kBreathingColours, 0x41 } }));

    for (int i = 0; i < rules::kColourCount; ++i)
    {
        const auto before = hard().get_ui_para();
        click (led().colour_btn (i));
        // Clicking the button whose number the colour byte already holds sends nothing, but the
        // button still ends lit.
        if (before[ui_para::kLightColour] == rules::ColourNumber (i))
            expectNoSend();
        else
            expectOneSend (before, { { ui_para::kLightColour, rules::ColourNumber (i) } });
        EXPECT_EQ (litColours(), 1 << i) << i;
        // Single-colour clicks never touch the breathing set, which stays 0x41 throughout.
        EXPECT_EQ (hard().get_ui_para()[ui_para::kBreathingColours], 0x41);
    }
}

TEST_F (EqLedPageTest, BreathColourClicksToggleBitsButKeepTheLast)
{
    build();
    connect ("QD4", blockWith ({ { ui_para::kLightMode, 2 }, { ui_para::kLightColour, 3 }, { ui_para::kBreathingColours, 0x41 } }));
    EXPECT_EQ (litColours(), (1 << White) | (1 << Red));

    auto before = hard().get_ui_para();
    click (led().colour_btn (White)); // one of two: cleared
    expectOneSend (before, { { ui_para::kBreathingColours, 0x01 } });
    EXPECT_EQ (litColours(), 1 << Red);

    click (led().colour_btn (Red)); // the last one stays lit, nothing sent
    EXPECT_EQ (litColours(), 1 << Red);
    expectNoSend();

    before = hard().get_ui_para();
    click (led().colour_btn (Blue)); // an unlit one is added; byte 17 stays
    expectOneSend (before, { { ui_para::kBreathingColours, 0x03 } });
    EXPECT_EQ (litColours(), (1 << Red) | (1 << Blue));
    EXPECT_EQ (hard().get_ui_para()[ui_para::kLightColour], 3);
}

TEST_F (EqLedPageTest, BrightnessSlider)
{
    build();
    connect ("QD4", blockWith ({ { ui_para::kLightMode, 1 }, { ui_para::kBrightness, 3 } }));
    // Brightness b reads (b + 1) / 8 rounded down, so 3 reads 50% and 4 reads 62%.
    EXPECT_EQ (led().brightness_slider().getValue(), 3.0);
    EXPECT_EQ (led().brightness_label().getText(), "50%");

    const struct
    {
        int value;
        const char* label;
    } moves[] = { { 7, "100%" }, { 0, "12%" }, { 4, "62%" } };
    for (const auto& m : moves)
    {
        const auto before = hard().get_ui_para();
        move (led().brightness_slider(), m.value);
        expectOneSend (before, { { ui_para::kBrightness, m.value } });
        EXPECT_EQ (led().brightness_label().getText(), m.label);
    }
}

TEST_F (EqLedPageTest, DeviceBlocksMoveTheLightControlsAndNeverSend)
{
    build();
    connect ("QD4", blockWith ({ { ui_para::kLightMode, 0 } }));
    ASSERT_FALSE (led().brightness_slider().isEnabled());

    // An unknown mode lights no mode button, enables the colours, shows byte 17 and
    // leaves the slider as the previous block left it (disabled here).
    deviceBlock (blockWith ({ { ui_para::kLightMode, 5 }, { ui_para::kLightColour, 8 }, { ui_para::kBrightness, 6 } }));
    EXPECT_EQ (litMode(), -1);
    EXPECT_EQ (litColours(), 1 << Orange);
    EXPECT_TRUE (led().colour_btn (Orange).isEnabled());
    EXPECT_FALSE (led().brightness_slider().isEnabled());
    EXPECT_EQ (led().brightness_slider().getValue(), 6.0);
    EXPECT_EQ (led().brightness_label().getText(), "87%");

    // Breath re-enables the slider; set 0xA0 is 0x80 (Orange) plus 0x20 (SkyBlue).
    deviceBlock (blockWith ({ { ui_para::kLightMode, 2 }, { ui_para::kBreathingColours, 0xA0 }, { ui_para::kBrightness, 7 } }));
    EXPECT_EQ (litMode(), 2);
    EXPECT_EQ (litColours(), (1 << SkyBlue) | (1 << Orange));
    EXPECT_TRUE (led().brightness_slider().isEnabled());
    EXPECT_EQ (led().brightness_label().getText(), "100%");

    // Mode 6 is unknown, so the slider keeps Breath's enabled state, and colour byte 0 lights no
    // button.
    deviceBlock (blockWith ({ { ui_para::kLightMode, 6 }, { ui_para::kLightColour, 0 } }));
    EXPECT_TRUE (led().brightness_slider().isEnabled());
    EXPECT_EQ (litColours(), 0);
    expectNoSend();
}

TEST_F (EqLedPageTest, WithoutADeviceSessionThePagesDoNothing)
{
    // No main panel: no session is published.
    ASSERT_EQ (GetHardPanel(), nullptr);
    // Without a session the pages keep what the clicks did locally. Toggles stick, but labels do
    // not follow the sliders and no block is sent.
    olvanq_eq3_set eqPage;
    olvanq_led_set ledPage;

    click (eqPage.preset_btn (3));
    EXPECT_TRUE (eqPage.preset_btn (3).getToggleState()); // keeps what the click gave it
    move (eqPage.level_slider (0), 9);
    EXPECT_EQ (eqPage.level_label (0).getText(), "0");
    // The refresh finds no session and leaves the slider at the moved 9.
    eqPage.refresh_from_ui_para();
    EXPECT_EQ (eqPage.level_slider (0).getValue(), 9.0);

    EXPECT_EQ (ledPage.brightness_label().getText(), "0"); // the constructor's refresh found nothing
    click (ledPage.mode_btn (2));
    EXPECT_TRUE (ledPage.mode_btn (2).getToggleState());
    EXPECT_FALSE (ledPage.mode_btn (0).getToggleState());
    click (ledPage.colour_btn (Red));
    EXPECT_TRUE (ledPage.colour_btn (Red).getToggleState());
    move (ledPage.brightness_slider(), 5);
    // The label keeps the constructor's "0" rather than a percentage.
    EXPECT_EQ (ledPage.brightness_label().getText(), "0");
    EXPECT_TRUE (DeviceDouble::sent.empty());
}
} // namespace
