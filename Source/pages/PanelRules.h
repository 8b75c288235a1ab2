#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Small rules of the main panel, kept apart from the controls so they can be checked
// as tables.
namespace panel_rules
{
/** The page to show at start for the number stored in "set.ini": 0 to 5 as they are,
    anything else the mode page (128). */
int StartPageFor (int stored);

/** "37%" for level 3: the level as a share of 8, truncated. */
juce::String LevelLabelText (int level);

/** The kinds of microphone the panel tells apart by the model text they report. */
enum ModelClass
{
    unknownModel = 0, // any other text, "QD" (no device) included
    qd4Models = 1,    // "QD4", "QD4X"
    rl7Models = 2     // "RL7", "RL5": no receiver pairing; the wireless link decides the device picture
};

/** The class of a model text, compared exactly (case and spaces count). */
ModelClass ModelClassFor (const juce::String& model);

// ---------------------------------------------------------------------------------------
// Levels and their mutes
// ---------------------------------------------------------------------------------------

constexpr int kMaxLevel = 8;

/** A level memory above kMaxLevel marks a level not yet learned from the device or the
    user; every memory starts there. */
constexpr std::uint8_t kUnlearnedLevel = 100;

/** One level slider with its mute button and the level its mute returns to. */
struct LevelControl
{
    std::uint8_t level = 0; // the slider and its byte
    std::uint8_t memory = kUnlearnedLevel;
    bool muted = false;

    bool operator== (const LevelControl& other) const { return level == other.level && memory == other.memory && muted == other.muted; }
};

/** The user moved the slider: the level is remembered (0 too), and any level but 0
    switches the mute off. */
LevelControl MoveLevel (LevelControl control, std::uint8_t level);

/** The user clicked the mute, which is now on or off: on writes 0; off brings back the
    remembered level, or keeps the level as it is while none has been learned, rather
    than write a level the device would refuse. The memory stays. */
LevelControl ClickMute (LevelControl control, bool nowMuted);

/** How a level's memory learns from the device's blocks. */
enum class LevelLearning
{
    learnsOnce,       // learns from the first block without connect, then only from the user
    followsEveryBlock // tracks the device's level whenever the mute is off
};

/** The device reports a level; `connect` marks a refresh for a change of the wireless
    connection rather than a new block. */
LevelControl RefreshLevel (LevelControl control, std::uint8_t deviceLevel, bool connect, LevelLearning learning);

// ---------------------------------------------------------------------------------------
// Noise reduction: a classic level (byte 8) or an AI mode (byte 14)
// ---------------------------------------------------------------------------------------

constexpr int kDenoiseButtonCount = 4; // the two classic levels, then the two AI modes

struct NoiseReduction
{
    std::uint8_t classic = 0;
    std::uint8_t ai = 0;

    bool operator== (const NoiseReduction& other) const { return classic == other.classic && ai == other.ai; }
};

/** The button a block lights, -1 when both bytes are 0 (noise reduction off). A classic
    level up to 9 lights the first button, above it the second; AI mode 1 the third,
    any other the fourth; both set light the first. */
int LitDenoiseButton (NoiseReduction bytes);

/** What a click on button 0 to 3 writes: classic 6 or 14, AI mode 1 or 3 (not 2), the
    other byte 0. */
NoiseReduction DenoiseButtonBytes (int button);

/** What the switch writes: the remembered setting when it is now on, nothing when off. */
NoiseReduction DenoiseSwitchBytes (bool nowOn, NoiseReduction memory);

// ---------------------------------------------------------------------------------------
// Ducking (byte 7): 0 off, 1 to 3 the level
// ---------------------------------------------------------------------------------------

constexpr int kDuckLevelCount = 3;

/** The level button a byte lights, -1 when ducking is off: 1 the first, 2 the second,
    any other value the third. */
int LitDuckButton (std::uint8_t ducking);

/** The byte the switch writes when turned on, which is also the memory afterwards: the
    remembered level, or level 1 while none is known. */
std::uint8_t DuckingSwitchedOn (std::uint8_t memory);
} // namespace panel_rules
