/*
 * Maps device bytes and user clicks to panel state: start page, level label, model class, level
 * mutes and their memories, and which denoise or ducking button lights. Level functions take a
 * LevelControl by value and return the updated copy for the caller to store.
 */
#include "pages/PanelRules.h"

namespace panel_rules
{
int StartPageFor (int stored) { return (stored >= 0 && stored <= 5) ? stored : 128; }

// Integer division truncates: level 5 gives 500 / 8 = 62, so "62%"; level 8 gives "100%".
juce::String LevelLabelText (int level) { return juce::String (level * 100 / kMaxLevel) + "%"; }

ModelClass ModelClassFor (const juce::String& model)
{
    if (model == "QD4" || model == "QD4X")
        return qd4Models;

    if (model == "RL7" || model == "RL5")
        return rl7Models;

    return unknownModel;
}

LevelControl MoveLevel (LevelControl control, std::uint8_t level)
{
    control.level = level;
    // Memory takes 0 as well, so unmuting after moving to 0 writes 0 again.
    control.memory = level;
    if (level != 0)
        control.muted = false;
    return control;
}

LevelControl ClickMute (LevelControl control, bool nowMuted)
{
    control.muted = nowMuted;
    if (nowMuted)
        control.level = 0;
    else if (control.memory <= kMaxLevel)
        control.level = control.memory;
    return control;
}

LevelControl RefreshLevel (LevelControl control, std::uint8_t deviceLevel, bool connect, LevelLearning learning)
{
    control.level = deviceLevel;

    // Example: muted with memory 5, a block reporting 3 sets memory 3 and unmutes; a connect
    // refresh at 3 unmutes but keeps memory 5.
    if (learning == LevelLearning::followsEveryBlock)
    {
        if (! control.muted)
        {
            control.memory = deviceLevel;
        }
        else if (deviceLevel != 0)
        {
            // A new block unmutes and learns; a connection change unmutes only a level
            // that was not muted at 0.
            if (! connect)
            {
                control.memory = deviceLevel;
                control.muted = false;
            }
            else if (control.memory != 0)
            {
                control.muted = false;
            }
        }
        return control;
    }

    // Once learned, the memory belongs to the user and the mute is left alone.
    if (control.memory <= kMaxLevel)
        return control;

    // Still unlearned: a connect refresh unmutes but leaves memory at kUnlearnedLevel, so the next
    // block still learns.
    if (connect)
    {
        control.muted = false;
    }
    else
    {
        control.memory = deviceLevel;
        if (deviceLevel != 0)
            control.muted = false;
    }
    return control;
}

int LitDenoiseButton (NoiseReduction bytes)
{
    if (bytes.classic == 0 && bytes.ai == 0)
        return -1;

    if (bytes.ai == 0)
        return bytes.classic <= 9 ? 0 : 1;

    if (bytes.classic == 0)
        return bytes.ai == 1 ? 2 : 3;

    return 0;
}

NoiseReduction DenoiseButtonBytes (int button)
{
    constexpr NoiseReduction written[kDenoiseButtonCount] = { { 6, 0 }, { 14, 0 }, { 0, 1 }, { 0, 3 } };
    // button must be 0 to kDenoiseButtonCount - 1; the table is indexed directly.
    return written[button];
}

NoiseReduction DenoiseSwitchBytes (bool nowOn, NoiseReduction memory) { return nowOn ? memory : NoiseReduction {}; }

int LitDuckButton (std::uint8_t ducking)
{
    if (ducking == 0)
        return -1;

    return ducking == 1 ? 0 : ducking == 2 ? 1 : 2;
}

// Memory 0 gives 1; memory 3 stays 3.
std::uint8_t DuckingSwitchedOn (std::uint8_t memory) { return memory == 0 ? 1 : memory; }
} // namespace panel_rules
