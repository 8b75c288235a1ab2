// The main panel's level, mute, noise-reduction and ducking rules as tables, one per
// rule, without any component.
#include "pages/PanelRules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace panel_rules
{
// Found by argument lookup, so failures print the fields instead of raw bytes.
void PrintTo (const LevelControl& c, std::ostream* os)
{
    *os << "{level " << (int) c.level << ", memory " << (int) c.memory << (c.muted ? ", muted}" : ", unmuted}");
}

// The casts matter: the fields are streamed as numbers, where an unsigned byte on its own would
// print as a character.
void PrintTo (const NoiseReduction& n, std::ostream* os) { *os << "{classic " << (int) n.classic << ", ai " << (int) n.ai << "}"; }
} // namespace panel_rules

namespace
{
using namespace panel_rules;

// A short name so each case in the tables fits on one row; the level tables treat a memory of 9,
// just above the top level 8, the same way.
constexpr std::uint8_t unlearned = kUnlearnedLevel;

// Names each generated test after its case's name field, as in
// Cases/LevelMemory.FollowsTheUser/MoveToTheTop; GoogleTest accepts only letters, digits and
// underscores here, and each name must be unique within a table.
template <typename Case>
std::string CaseName (const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// ---------------------------------------------------------------------------------------
// Level memory: what the user's slider moves and mute clicks do

enum class UserAction
{
    move,
    mute,
    unmute
};

// One starting state, one user action and the state expected after it; the LevelControl braces are
// in the order level, memory, muted.
struct LevelMemoryCase
{
    const char* name;
    LevelControl before;
    UserAction action;
    std::uint8_t movedTo; // for move only
    LevelControl after;
};

// Prints only the case's name, so a failure names the row instead of dumping the struct's bytes.
void PrintTo (const LevelMemoryCase& c, std::ostream* os) { *os << c.name; }

class LevelMemory : public ::testing::TestWithParam<LevelMemoryCase>
{};

TEST_P (LevelMemory, FollowsTheUser)
{
    const auto& c = GetParam();
    // A move passes movedTo to MoveLevel. Mute and unmute both go to ClickMute, which gets true
    // only for mute, so movedTo is ignored for them.
    const auto after = c.action == UserAction::move ? MoveLevel (c.before, c.movedTo) : ClickMute (c.before, c.action == UserAction::mute);
    EXPECT_EQ (after, c.after);
}

// A move sets both level and memory to the target and unmutes, except that moving to 0 keeps
// whatever mute there was. Mute writes 0 and keeps the memory. Unmute restores a memory of 0 to 8
// and leaves the level as it was otherwise: {3, 9, true} unmutes to {3, 9, false}.
constexpr LevelMemoryCase levelMemoryCases[] = {
    { "MoveRemembersAndUnmutes", { 0, unlearned, true }, UserAction::move, 3, { 3, 3, false } },
    { "MoveToZeroRemembersZeroAndKeepsTheMute", { 2, 5, true }, UserAction::move, 0, { 0, 0, true } },
    { "MoveToZeroLeavesAnUnmutedSliderUnmuted", { 2, 5, false }, UserAction::move, 0, { 0, 0, false } },
    { "MoveToTheTop", { 7, 7, false }, UserAction::move, 8, { 8, 8, false } },
    { "MuteWritesZeroAndKeepsTheMemory", { 5, 5, false }, UserAction::mute, 0, { 0, 5, true } },
    { "MuteOfAnUnlearnedLevel", { 5, unlearned, false }, UserAction::mute, 0, { 0, unlearned, true } },
    { "UnmuteRestoresTheMemory", { 0, 5, true }, UserAction::unmute, 0, { 5, 5, false } },
    { "UnmuteRestoresTheTopLevel", { 0, 8, true }, UserAction::unmute, 0, { 8, 8, false } },
    { "UnmuteRestoresAZeroMemory", { 0, 0, true }, UserAction::unmute, 0, { 0, 0, false } },
    { "UnmuteOfAnUnlearnedLevelKeepsTheByte", { 5, unlearned, true }, UserAction::unmute, 0, { 5, unlearned, false } },
    { "UnmuteJustAboveTheLimitKeepsTheByte", { 3, 9, true }, UserAction::unmute, 0, { 3, 9, false } },
};

INSTANTIATE_TEST_SUITE_P (Cases, LevelMemory, ::testing::ValuesIn (levelMemoryCases), CaseName<LevelMemoryCase>);

// ---------------------------------------------------------------------------------------
// Mute learning: what a device block does to a level's memory and mute

struct MuteLearningCase
{
    // After a refresh the level is always the device's byte, so the case gives only the expected
    // memory and mute.
    const char* name;
    LevelLearning learning;
    bool connect;
    LevelControl before;
    std::uint8_t deviceLevel;
    std::uint8_t memory;
    bool muted;
};

void PrintTo (const MuteLearningCase& c, std::ostream* os) { *os << c.name; }

class MuteLearning : public ::testing::TestWithParam<MuteLearningCase>
{};

TEST_P (MuteLearning, FromTheDevicesBlock)
{
    const auto& c = GetParam();
    // connect marks the block that arrives as the device connects; learning picks which of the two
    // rules the level follows.
    const auto after = RefreshLevel (c.before, c.deviceLevel, c.connect, c.learning);
    EXPECT_EQ (after, (LevelControl { c.deviceLevel, c.memory, c.muted }));
}

constexpr auto follows = LevelLearning::followsEveryBlock;
constexpr auto once = LevelLearning::learnsOnce;

// The level takes the device's byte even while it stays muted: {3, 3, true} seeing 6 becomes {6,
// 3, true}. A zero block never lifts a mute. Under learnsOnce, only an unlearned memory, or one
// above 8, is taken from a block without connect. A connect unmutes a learned memory only under
// followsEveryBlock and only when that memory is nonzero.
constexpr MuteLearningCase muteLearningCases[] = {
    // The second level tracks the device while it is not muted, connect or not.
    { "FollowsUnmutedBlock", follows, false, { 5, 5, false }, 3, 3, false },
    { "FollowsUnmutedZeroOnConnect", follows, true, { 5, 5, false }, 0, 0, false },
    { "FollowsUnlearnedUnmuted", follows, false, { 0, unlearned, false }, 6, 6, false },
    { "MutedBlockUnmutesAndLearns", follows, false, { 0, 5, true }, 4, 4, false },
    { "MutedConnectUnmutesKeepingTheMemory", follows, true, { 0, 5, true }, 4, 5, false },
    { "MutedConnectUnmutesAnUnlearnedMemory", follows, true, { 0, unlearned, true }, 4, unlearned, false },
    { "MutedConnectKeepsAMuteAtZero", follows, true, { 0, 0, true }, 4, 0, true },
    { "MutedZeroBlockChangesNothing", follows, false, { 0, 5, true }, 0, 5, true },
    { "MutedZeroConnectChangesNothing", follows, true, { 0, 5, true }, 0, 5, true },

    // The others learn from the first block without connect, then only from the user.
    { "FirstBlockLearnsAndUnmutes", once, false, { 0, unlearned, true }, 5, 5, false },
    { "FirstBlockLearnsZeroAndKeepsTheMute", once, false, { 0, unlearned, true }, 0, 0, true },
    { "FirstBlockLearnsZeroUnmuted", once, false, { 0, unlearned, false }, 0, 0, false },
    { "JustAboveTheLimitStillLearns", once, false, { 0, 9, true }, 2, 2, false },
    { "LearnedMemoryIgnoresLaterBlocks", once, false, { 3, 3, true }, 6, 3, true },
    { "LearnedAtTheTopIgnoresLaterBlocks", once, false, { 8, 8, false }, 2, 8, false },
    { "LearnedZeroIgnoresLaterBlocks", once, false, { 0, 0, true }, 7, 0, true },
    { "ConnectUnmutesButLearnsNothing", once, true, { 0, unlearned, true }, 5, unlearned, false },
    { "ConnectUnmutesEvenAtZero", once, true, { 0, unlearned, true }, 0, unlearned, false },
    { "ConnectLeavesALearnedMute", once, true, { 0, 4, true }, 5, 4, true },
};

INSTANTIATE_TEST_SUITE_P (Cases, MuteLearning, ::testing::ValuesIn (muteLearningCases), CaseName<MuteLearningCase>);

// Traced with blocks 4, 6, 2. The first block, 4, unmutes both and sets both memories to 4. After
// that, learnsOnce keeps 4 while tracking takes 6 and then 2. Both levels end at 2.
TEST (MuteLearning, TheFirstBlockIsLearnedAndLaterOnesAreNot)
{
    // The same level seen by both kinds across a run of blocks.
    LevelControl firstOnly { 0, unlearned, true }, tracking { 0, unlearned, true };
    for (std::uint8_t level : { 4, 6, 2 })
    {
        firstOnly = RefreshLevel (firstOnly, level, false, LevelLearning::learnsOnce);
        tracking = RefreshLevel (tracking, level, false, LevelLearning::followsEveryBlock);
    }
    EXPECT_EQ (firstOnly, (LevelControl { 2, 4, false }));
    EXPECT_EQ (tracking, (LevelControl { 2, 2, false }));
}

// ---------------------------------------------------------------------------------------
// Noise reduction: the button a block lights, and what the buttons and the switch write

struct DenoiseLightCase
{
    const char* name;
    NoiseReduction bytes;
    // Index of the lit button: 0 and 1 are the classic ones, 2 and 3 the AI ones, and -1 means
    // none.
    int lit;
};

void PrintTo (const DenoiseLightCase& c, std::ostream* os) { *os << c.name; }

class DenoiseLighting : public ::testing::TestWithParam<DenoiseLightCase>
{};

TEST_P (DenoiseLighting, LightsOneButtonOrNone) { EXPECT_EQ (LitDenoiseButton (GetParam().bytes), GetParam().lit); }

// Any nonzero classic byte wins over the AI byte. Classic 1 to 9 lights button 0, and 10 or more,
// even 255, lights button 1. AI 1 lights button 2 and 2 or more lights button 3. Both zero lights
// nothing.
constexpr DenoiseLightCase denoiseLightCases[] = {
    { "BothZeroIsOff", { 0, 0 }, -1 },          { "ClassicLowest", { 1, 0 }, 0 },
    { "ClassicFirstLevel", { 6, 0 }, 0 },       { "ClassicNineIsTheFirst", { 9, 0 }, 0 },
    { "ClassicTenIsTheSecond", { 10, 0 }, 1 },  { "ClassicSecondLevel", { 14, 0 }, 1 },
    { "ClassicOutOfRange", { 255, 0 }, 1 },     { "AiFirstMode", { 0, 1 }, 2 },
    { "AiTwoIsTheSecondMode", { 0, 2 }, 3 },    { "AiSecondMode", { 0, 3 }, 3 },
    { "AiOutOfRange", { 0, 255 }, 3 },          { "BothSetLightTheFirst", { 14, 3 }, 0 },
    { "BothLowSetLightTheFirst", { 6, 1 }, 0 },
};

INSTANTIATE_TEST_SUITE_P (Cases, DenoiseLighting, ::testing::ValuesIn (denoiseLightCases), CaseName<DenoiseLightCase>);

// A press of one of the four buttons, or of the switch that turns noise reduction on or off as a
// whole.
enum class DenoiseClick
{
    button,
    switchOn,
    switchOff
};

struct DenoiseWriteCase
{
    const char* name;
    DenoiseClick click;
    int button;            // for button only
    NoiseReduction memory; // for the switch only
    NoiseReduction written;
};

void PrintTo (const DenoiseWriteCase& c, std::ostream* os) { *os << c.name; }

class DenoiseWrites : public ::testing::TestWithParam<DenoiseWriteCase>
{};

TEST_P (DenoiseWrites, TheOtherByteIsCleared)
{
    const auto& c = GetParam();
    // A button press writes fixed bytes for that button. The switch takes its on or off state and
    // the pair last remembered.
    const auto written =
        c.click == DenoiseClick::button ? DenoiseButtonBytes (c.button) : DenoiseSwitchBytes (c.click == DenoiseClick::switchOn, c.memory);
    EXPECT_EQ (written, c.written);
}

// The buttons write 6 or 14 for classic and 1 or 3 for AI, with the other byte 0. Switching on
// writes the remembered pair unchanged, even one with both bytes set. Switching off writes zeros.
constexpr DenoiseWriteCase denoiseWriteCases[] = {
    { "FirstClassicButton", DenoiseClick::button, 0, {}, { 6, 0 } },
    { "SecondClassicButton", DenoiseClick::button, 1, {}, { 14, 0 } },
    { "FirstAiButton", DenoiseClick::button, 2, {}, { 0, 1 } },
    { "SecondAiButtonWritesThree", DenoiseClick::button, 3, {}, { 0, 3 } },
    { "SwitchOnRestoresTheMemory", DenoiseClick::switchOn, 0, { 0, 3 }, { 0, 3 } },
    { "SwitchOnRestoresAReportedPair", DenoiseClick::switchOn, 0, { 14, 3 }, { 14, 3 } },
    { "SwitchOnWithNothingKnownWritesNothing", DenoiseClick::switchOn, 0, { 0, 0 }, { 0, 0 } },
    { "SwitchOffClearsBoth", DenoiseClick::switchOff, 0, { 14, 0 }, { 0, 0 } },
};

INSTANTIATE_TEST_SUITE_P (Cases, DenoiseWrites, ::testing::ValuesIn (denoiseWriteCases), CaseName<DenoiseWriteCase>);

// A round trip: the bytes each button writes, when reported back by the device, light that same
// button again, so a button never lights its neighbour.
TEST (DenoiseWrites, EachButtonLightsItselfWhenTheDeviceEchoesIt)
{
    for (int button = 0; button < kDenoiseButtonCount; ++button)
        EXPECT_EQ (LitDenoiseButton (DenoiseButtonBytes (button)), button) << button;
}

// ---------------------------------------------------------------------------------------
// Ducking: one byte serves as the report, the memory and what switching on writes

TEST (Ducking, ReportedAndSwitchedOn)
{
    // One row per reported ducking byte. The same byte also serves as the memory that switching on
    // starts from.
    const struct
    {
        std::uint8_t byte;
        int litWhenReported;     // -1 switch off
        std::uint8_t switchedOn; // the byte and memory after switching on with this memory
        int litAfterSwitchingOn;
    } cases[] = {
        { 0, -1, 1, 0 },                                                    // nothing known yet: level 1
        { 1, 0, 1, 0 },     { 2, 1, 2, 1 }, { 3, 2, 3, 2 }, { 4, 2, 4, 2 }, // out of range: kept as reported, the third button lit
        { 255, 2, 255, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("byte " + std::to_string (c.byte));
        EXPECT_EQ (LitDuckButton (c.byte), c.litWhenReported);
        EXPECT_EQ (DuckingSwitchedOn (c.byte), c.switchedOn);
        // Checks that what switching on writes lights the expected button once the device reports
        // it back.
        EXPECT_EQ (LitDuckButton (DuckingSwitchedOn (c.byte)), c.litAfterSwitchingOn);
    }
}
} // namespace
