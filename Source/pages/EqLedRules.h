#pragma once

#include "engine/ParaBlocks.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// The value-to-byte and byte-to-control rules of the EQ and light pages, kept apart
// from the components so they can be checked as tables.
namespace eq_led_rules
{
constexpr int kEqPresetCount = 11;
constexpr int kEqMaxLevel = 15;

/** "46%" for level 7: the level as a share of 15, truncated. */
juce::String EqLevelText (int level);

/** The preset button a block lights: byte 21 when it is 0 to 10, else -1 (none). */
int LitEqPreset (const UIPara& block);

// Light modes in byte 16, and the light-mode buttons in the same order.
enum LightMode
{
    lightOff = 0,
    lightOn = 1,
    lightBreath = 2,
    lightCycle = 3
};
constexpr int kLightModeCount = 4;
constexpr int kColourCount = 8;
constexpr int kMaxBrightness = 7;

/** The colour buttons from left to right: White, SkyBlue, Green, Blue, Yellow, Purple,
    Red, Orange. Each has a number (the single colour, byte 17) and a bit of the Breath
    colour set (byte 18), 2 to the power number - 1. */
int ColourNumber (int button);
std::uint8_t ColourBit (int button);

/** "62%" for brightness 4: b + 1 eighths, truncated, so it never reads 0%. */
juce::String BrightnessText (int brightness);

/** What the light page shows for a block. */
struct LightButtons
{
    int litMode = -1; // the lit light-mode button, -1 none
    std::array<bool, kColourCount> litColours {};
    bool coloursEnabled = false;
    int sliderEnabled = -1; // 1 enable, 0 disable, -1 leave as it is
};

LightButtons LightButtonsFor (const UIPara& block);

/** A click on colour button `button`, applied to the block. In Breath mode it toggles the
    colour's bit in the set, except the last bit, which stays; otherwise it makes the
    colour the single colour. Returns whether the button is lit afterwards. */
bool ClickColour (UIPara& block, int button);
} // namespace eq_led_rules
