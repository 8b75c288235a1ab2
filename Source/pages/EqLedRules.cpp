#include "pages/EqLedRules.h"

namespace eq_led_rules
{
namespace
{
// Left to right on the page.
constexpr int colourNumbers[kColourCount] = { 7, 6, 4, 2, 5, 3, 1, 8 };

juce::String percent (int value) { return juce::String (value) + "%"; }
} // namespace

juce::String EqLevelText (int level) { return percent (level * 100 / kEqMaxLevel); }

int LitEqPreset (const UIPara& block)
{
    const int preset = block[ui_para::kEqPreset];
    return preset < kEqPresetCount ? preset : -1;
}

int ColourNumber (int button) { return colourNumbers[button]; }

std::uint8_t ColourBit (int button) { return static_cast<std::uint8_t> (1u << (colourNumbers[button] - 1)); }

juce::String BrightnessText (int brightness) { return percent ((brightness * 100 + 100) / 8); }

LightButtons LightButtonsFor (const UIPara& block)
{
    LightButtons shown;
    const int mode = block[ui_para::kLightMode];

    if (mode < kLightModeCount)
    {
        shown.litMode = mode;
        // Brightness means something only while the light shows one colour or breathes.
        shown.sliderEnabled = (mode == lightOn || mode == lightBreath) ? 1 : 0;
    }

    // Unknown modes keep the colours usable, so the user can still pick one.
    shown.coloursEnabled = mode != lightOff && mode != lightCycle;

    for (int i = 0; i < kColourCount; ++i)
        shown.litColours[(size_t) i] = mode == lightBreath ? (block[ui_para::kBreathingColours] & ColourBit (i)) != 0
                                                           : block[ui_para::kLightColour] == ColourNumber (i);
    return shown;
}

bool ClickColour (UIPara& block, int button)
{
    if (block[ui_para::kLightMode] != lightBreath)
    {
        block[ui_para::kLightColour] = static_cast<std::uint8_t> (ColourNumber (button));
        return true;
    }

    auto& set = block[ui_para::kBreathingColours];
    const auto bit = ColourBit (button);

    if ((set & bit) == 0)
    {
        set = static_cast<std::uint8_t> (set | bit);
        return true;
    }

    // The device refuses an empty Breath set, so the last colour stays.
    set = static_cast<std::uint8_t> (set & ~bit);
    if (set == 0)
    {
        set = bit;
        return true;
    }
    return false;
}
} // namespace eq_led_rules
