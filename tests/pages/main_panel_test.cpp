/*
 * Checks the panel_rules helpers and hard_panel::battery_level_text against tables of inputs and
 * expected outputs, then drives a whole left_panel through MainPanelTest. The panel tests cover
 * the start page read from set.ini and how navigation rewrites it, pages built on a later message
 * turn, the connection life cycle driven by HID statuses, and what each control writes into the
 * blocks DeviceDouble::sent records. Blocks coming from the device must set controls without any
 * send back, and closing the panel must send one last block.
 */
#include "effect_pad/SpecialVoicePanel.h"
#include "main_panel_fixture.h"
#include "pages/EqPage.h"
#include "pages/PanelRules.h"

#include <ostream>
#include <string>

namespace
{
// Stored pages 0 to 5 are kept; anything else, whether negative or above 5, gives 128, the page on
// which the StoredPage cases expect the hard panel to show.
TEST (PanelRules, StoredPageAtStart)
{
    const struct
    {
        int stored;
        int page;
    } cases[] = {
        { 0, 0 }, { 1, 1 }, { 3, 3 }, { 5, 5 }, { 6, 128 }, { 7, 128 }, { -1, 128 }, { 128, 128 }, { 131, 128 }, { 255, 128 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (panel_rules::StartPageFor (c.stored), c.page) << c.stored;
}

TEST (PanelRules, LevelLabelsAndModelClasses)
{
    // Levels 0 to 8 read as eighths of 100 with the fraction dropped: level 5 is 62.5 and shows as
    // 62%.
    const char* labels[] = { "0%", "12%", "25%", "37%", "50%", "62%", "75%", "87%", "100%" };
    for (int level = 0; level <= 8; ++level)
        EXPECT_EQ (panel_rules::LevelLabelText (level), labels[level]);

    const struct
    {
        const char* model;
        int modelClass;
    } classes[] = {
        { "QD4", 1 }, { "QD4X", 1 }, { "RL7", 2 }, { "RL5", 2 }, { "qd4", 0 }, { "QD", 0 }, { "", 0 }, { "QD4 ", 0 },
    };
    for (const auto& c : classes)
        EXPECT_EQ (panel_rules::ModelClassFor (c.model), c.modelClass) << c.model;
}

TEST (PanelRules, BatteryLevelText)
{
    const struct
    {
        int byte;
        const char* text;
    } cases[] = {
        { 201, "6" }, { 200, "5" }, { 190, "5" }, { 189, "4" }, { 178, "4" }, { 177, "3" },
        { 174, "3" }, { 173, "2" }, { 161, "2" }, { 160, "1" }, { 0, "1" },   { 255, "6" },
    };
    // The argument is the byte plus 200, so byte 190 passes 390 and reads 5; the pinned bands are
    // above 200 for 6, 190 to 200 for 5, 178 to 189 for 4, 174 to 177 for 3, 161 to 173 for 2, and
    // 160 or below for 1.
    for (const auto& c : cases)
        EXPECT_EQ (hard_panel::battery_level_text (c.byte + 200), c.text) << c.byte;
}

struct StoredPageCase
{
    const char* stored; // nullptr: no set.ini
    int page;
    int litButton; // -1: none
    // The mode the panel leaves in set.ini after construction, read back with 999 as the default
    // when the key is absent.
    int written;
};

void PrintTo (const StoredPageCase& c, std::ostream* os) { *os << "stored " << (c.stored == nullptr ? "nothing" : c.stored); }

/** "NoFile", or the stored text with its minus sign spelt out: "Stored3", "StoredMinus1". */
std::string StoredPageName (const ::testing::TestParamInfo<StoredPageCase>& info)
{
    if (info.param.stored == nullptr)
        return "NoFile";
    std::string name = "Stored";
    for (const char* c = info.param.stored; *c != 0; ++c)
        name += *c == '-' ? std::string ("Minus") : std::string (1, *c);
    return name;
}

class StoredPage : public MainPanelTest, public ::testing::WithParamInterface<StoredPageCase>
{};

TEST_P (StoredPage, ShowsAndRewritesThePage)
{
    const auto setIni = juce::File (GetSettingDir() + "set.ini");
    if (GetParam().stored != nullptr)
    {
        // Written before build() because the panel reads the stored page while it is being
        // constructed.
        ASSERT_TRUE (WriteIniString ("sset", "mode", GetParam().stored, setIni));
    }

    build();

    EXPECT_EQ (panel->get_current_page(), GetParam().page);
    // One of the six navigation buttons is lit per case, or none for page 0; page 128 lights
    // button 0.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (panel->nav_btn (i).getToggleState(), i == GetParam().litButton) << i;
    EXPECT_EQ (hard().isVisible(), GetParam().page == 128);
    if (GetParam().page >= 1 && GetParam().page <= 5)
    {
        EXPECT_TRUE (panel->page_component (GetParam().page)->isVisible());
    }
    EXPECT_EQ (ReadIniInt ("sset", "mode", 999, setIni), GetParam().written);
}

// Text that is not a number reads as page 0, unlike out-of-range numbers such as 7 or -1, which
// fall back to 128; in every case the resolved page is written back.
INSTANTIATE_TEST_SUITE_P (Cases, StoredPage,
                          ::testing::Values (StoredPageCase { nullptr, 128, 0, 128 }, StoredPageCase { "3", 3, 3, 3 },
                                             StoredPageCase { "1", 1, 1, 1 }, StoredPageCase { "0", 0, -1, 0 },
                                             StoredPageCase { "7", 128, 0, 128 }, StoredPageCase { "-1", 128, 0, 128 },
                                             StoredPageCase { "131", 128, 0, 128 }, StoredPageCase { "abc", 0, -1, 0 }),
                          StoredPageName);

// The stored mode keeps the previous page across a visit to button 0: leaving page 2 for it stores
// 128 + 2 = 130, and leaving it for page 3 stores a plain 3. None of this sends anything to the
// device.
TEST_F (MainPanelTest, NavigationKeepsThePreviousPageInTheModeNumber)
{
    build();
    const auto setIni = juce::File (GetSettingDir() + "set.ini");

    click (panel->nav_btn (2));
    EXPECT_EQ (ReadIniInt ("sset", "mode", 0, setIni), 2);
    click (panel->nav_btn (0));
    EXPECT_EQ (ReadIniInt ("sset", "mode", 0, setIni), 130);
    click (panel->nav_btn (0)); // the lit button stays lit and the number stays
    EXPECT_TRUE (panel->nav_btn (0).getToggleState());
    EXPECT_EQ (ReadIniInt ("sset", "mode", 0, setIni), 130);
    click (panel->nav_btn (3));
    EXPECT_EQ (ReadIniInt ("sset", "mode", 0, setIni), 3);
    EXPECT_TRUE (DeviceDouble::sent.empty());
}

// Counts only the direct children whose dynamic type is Page, so a page nested deeper is not seen.
template <typename Page>
int BuiltCount (const juce::Component& parent)
{
    int count = 0;
    for (auto* child : parent.getChildren())
        count += dynamic_cast<Page*> (child) != nullptr ? 1 : 0;
    return count;
}

TEST_F (MainPanelTest, PagesOffTheFirstFrameAreBuiltOnALaterTurnInThePanelsState)
{
    build();
    // Right after construction the EQ and special voice pages do not exist yet; their construction
    // waits for the message queue.
    EXPECT_EQ (BuiltCount<olvanq_eq3_set> (*panel), 0);
    EXPECT_EQ (BuiltCount<special_voice_panel> (*panel), 0);

    settle();
    ASSERT_EQ (BuiltCount<olvanq_eq3_set> (*panel), 1);
    ASSERT_EQ (BuiltCount<special_voice_panel> (*panel), 1);
    for (int page = 1; page <= 5; ++page)
    {
        // With no device connected, pages 1 to 5 are built disabled and hidden, while the pad
        // column and the hard panel show.
        EXPECT_FALSE (panel->page_component (page)->isEnabled()) << page;
        EXPECT_FALSE (panel->page_component (page)->isVisible()) << page;
    }
    EXPECT_TRUE (panel->pad_column()->isVisible());
    EXPECT_TRUE (hard().isVisible());
}

TEST_F (MainPanelTest, APageAskedForEarlyIsBuiltThenWithTheCurrentState)
{
    build();
    // Enabling first shows that a page built on demand takes the panel's current enabled state.
    panel->set_controls_enabled (true);

    auto* eq = panel->page_component (3);
    ASSERT_NE (eq, nullptr);
    EXPECT_TRUE (eq->isEnabled());
    EXPECT_FALSE (eq->isVisible());
    EXPECT_EQ (BuiltCount<olvanq_eq3_set> (*panel), 1);

    settle(); // the posted build finds the pages there and adds nothing
    EXPECT_EQ (BuiltCount<olvanq_eq3_set> (*panel), 1);
    EXPECT_EQ (BuiltCount<special_voice_panel> (*panel), 1);

    // The page returned earlier is the one that shows, so the posted build did not replace it.
    click (panel->nav_btn (3));
    EXPECT_TRUE (eq->isVisible());
    EXPECT_FALSE (hard().isVisible());
}

TEST_F (MainPanelTest, StartsWithEverythingDisabledAndNothingSent)
{
    build();
    EXPECT_FALSE (panel->level_slider (0).isEnabled());
    EXPECT_FALSE (panel->mute_btn (3).isEnabled());
    EXPECT_FALSE (panel->main_pair_btn().isEnabled());
    EXPECT_FALSE (hard().isEnabled());
    EXPECT_FALSE (panel->head_state_pic().isVisible());
    EXPECT_FALSE (panel->battery_btn().isVisible());
    EXPECT_TRUE (panel->nav_btn (1).isEnabled());
    // Before any block arrives the level label shows a bare 0, not a percentage.
    EXPECT_EQ (panel->level_label (0).getText(), "0");
    EXPECT_TRUE (DeviceDouble::sent.empty());
}

TEST_F (MainPanelTest, ConnectionLifeCycle)
{
    build();
    status (HID_STATUS_CONNECTED);
    // State 1 means connected with no block yet; state 2 follows the first HID_STATUS_NEW_PARA.
    EXPECT_EQ (hard().get_connection_state(), 1);
    EXPECT_EQ (panel->get_anim_frame(), 0);
    // Calling the timer callback directly steps the waiting animation: the frames go 0, 1, 2, and
    // the third tick wraps back to 0.
    panel->timerCallback();
    panel->timerCallback();
    EXPECT_EQ (panel->get_anim_frame(), 2);
    panel->timerCallback();
    EXPECT_EQ (panel->get_anim_frame(), 0);

    DeviceDouble::model = "QD4X";
    status (HID_STATUS_DEVICE_INFO);
    EXPECT_EQ (GetDeviceNameFilter(), "QD4X");

    DeviceDouble::block = blockWith ({ { 3, 5 } });
    status (HID_STATUS_NEW_PARA);
    EXPECT_EQ (hard().get_connection_state(), 2);
    EXPECT_TRUE (panel->level_slider (0).isEnabled());
    EXPECT_TRUE (panel->head_state_pic().isVisible());
    // Byte 3 holds the first level, so 5 reads as 62%; the animation timer has stopped once the
    // block arrived.
    EXPECT_EQ (panel->level_label (0).getText(), "62%");
    EXPECT_FALSE (panel->isTimerRunning());

    status (HID_STATUS_CONNECTED); // a second device: nothing happens again
    EXPECT_EQ (hard().get_connection_state(), 2);

    status (HID_STATUS_DISCONNECTED);
    EXPECT_EQ (hard().get_connection_state(), 0);
    // Unplugging clears the stored block and device info, resets the name filter to QD and
    // disables the controls again, all without a send.
    EXPECT_EQ (GetDeviceNameFilter(), "QD");
    EXPECT_EQ (hard().get_ui_para(), UIPara {});
    EXPECT_EQ (readDeviceInfoField (hard().get_device_info().model), "");
    EXPECT_FALSE (panel->level_slider (0).isEnabled());
    EXPECT_TRUE (DeviceDouble::sent.empty());
}

TEST_F (MainPanelTest, StatusBeforeThePanelIsPublishedIsDropped)
{
    build();
    // With no hard panel published, the queued status finds nothing to act on and the state stays
    // 0; the panel is published again before TearDown.
    SetHardPanel (nullptr);
    hard().on_hid_event (HID_STATUS_CONNECTED, 0);
    settle();
    EXPECT_EQ (hard().get_connection_state(), 0);
    SetHardPanel (&hard());
}

TEST_F (MainPanelTest, SliderDragWritesItsOwnByteOnceAStep)
{
    build();
    connect ("QD4", blockWith ({}));
    // Set without notification, so the panel does not act on this mute; moving the slider must
    // still clear it.
    panel->mute_btn (2).setToggleState (true, juce::dontSendNotification);

    for (int level : { 1, 2, 3 })
        move (panel->level_slider (2), level);

    // One block per step, each carrying only this slider's byte; the fourth slider's byte stays at
    // its zero default.
    ASSERT_EQ (DeviceDouble::sent.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (DeviceDouble::sent[i][ui_para::kLevelSlider3], i + 1); // the third slider owns byte 6
        EXPECT_EQ (DeviceDouble::sent[i][ui_para::kLevelSlider4], 0);
    }
    EXPECT_EQ (panel->level_label (2).getText(), "37%");
    EXPECT_FALSE (panel->mute_btn (2).getToggleState());
}

TEST_F (MainPanelTest, MuteRemembersTheLevel)
{
    build();
    connect ("QD4", blockWith ({ { 3, 5 } }));

    // Muting writes 0 to byte 3, and unmuting writes back the level held before, 5 here.
    click (panel->mute_btn (0));
    ASSERT_EQ (DeviceDouble::sent.size(), 1u);
    EXPECT_EQ (DeviceDouble::sent.back()[3], 0);
    EXPECT_EQ (panel->level_label (0).getText(), "0%");

    click (panel->mute_btn (0));
    EXPECT_EQ (DeviceDouble::sent.back()[3], 5);
    EXPECT_EQ (panel->level_label (0).getText(), "62%");

    // Once the slider itself sits at 0, a mute and unmute pair restores 0, so the remembered level
    // is the last slider value.
    move (panel->level_slider (0), 0);
    click (panel->mute_btn (0));
    click (panel->mute_btn (0));
    EXPECT_EQ (DeviceDouble::sent.back()[3], 0);
}

// The second level follows every block the device reports, so a level turned up on the
// device itself unmutes it; the first learned its level once and keeps the user's mute.
TEST_F (MainPanelTest, MutedLevelComesBack)
{
    build();
    connect ("QD4", blockWith ({ { 3, 5 }, { 4, 6 } }));
    click (panel->mute_btn (0));
    click (panel->mute_btn (1));
    ASSERT_EQ (DeviceDouble::sent.size(), 2u);
    EXPECT_EQ (DeviceDouble::sent.back()[ui_para::kLevelSlider2], 0);
    DeviceDouble::sent.clear();

    deviceBlock (blockWith ({ { 3, 0 }, { 4, 0 } })); // still silent on the device: still muted
    EXPECT_TRUE (panel->mute_btn (1).getToggleState());
    EXPECT_EQ (panel->level_label (1).getText(), "0%");

    // Byte 4 rising to 2 unmutes the second level and sets its slider, while the first stays muted
    // with its slider showing the device's 4.
    deviceBlock (blockWith ({ { 3, 4 }, { 4, 2 } }));
    EXPECT_FALSE (panel->mute_btn (1).getToggleState());
    EXPECT_EQ (panel->level_slider (1).getValue(), 2.0);
    EXPECT_EQ (panel->level_label (1).getText(), "25%");
    EXPECT_TRUE (panel->mute_btn (0).getToggleState());
    EXPECT_EQ (panel->level_slider (0).getValue(), 4.0);
    EXPECT_TRUE (DeviceDouble::sent.empty());

    // The level that came back is the one a later unmute restores.
    click (panel->mute_btn (1));
    click (panel->mute_btn (1));
    ASSERT_EQ (DeviceDouble::sent.size(), 2u);
    EXPECT_EQ (DeviceDouble::sent[0][ui_para::kLevelSlider2], 0);
    EXPECT_EQ (DeviceDouble::sent[1][ui_para::kLevelSlider2], 2);
}

TEST_F (MainPanelTest, UnmuteOfAnUnlearnedLevelNeverWritesAboveTheLimit)
{
    build();
    // Only a wireless-state refresh so far: it switches mutes off but learns no level.
    DeviceDouble::block = blockWith ({ { 3, 5 }, { 4, 5 }, { 5, 5 }, { 6, 5 }, { 26, 1 } });
    status (HID_STATUS_CONNECTED);
    status (HID_STATUS_LINK_STATE);
    DeviceDouble::sent.clear();

    // Each mute is clicked twice, so each unmute restores a level the panel never learned from a
    // HID_STATUS_NEW_PARA.
    for (int i = 0; i < 4; ++i)
    {
        click (panel->mute_btn (i));
        click (panel->mute_btn (i));
    }

    ASSERT_FALSE (DeviceDouble::sent.empty());
    // Levels run from 0 to 8, so no written level byte and no slider may go above 8.
    for (const auto& block : DeviceDouble::sent)
        for (int byte : { 3, 4, 5, 6 })
            EXPECT_LE (block[(size_t) byte], 8) << byte;
    for (int i = 0; i < 4; ++i)
        EXPECT_LE (panel->level_slider (i).getValue(), 8.0) << i;
}

TEST_F (MainPanelTest, NoiseReductionButtonsAndMemories)
{
    build();
    // A classic noise byte of 14 lights the second button.
    connect ("QD4", blockWith ({ { 8, 14 } }));
    EXPECT_TRUE (panel->denoise_btn (1).getToggleState());

    // The click flips the lit button off; the panel must light it again and send nothing.
    click (panel->denoise_btn (1)); // the lit one: stays lit, nothing sent
    EXPECT_TRUE (panel->denoise_btn (1).getToggleState());
    EXPECT_TRUE (DeviceDouble::sent.empty());

    // The fourth button writes AI noise 3 and zeroes the classic byte in the same block.
    click (panel->denoise_btn (3));
    ASSERT_EQ (DeviceDouble::sent.size(), 1u);
    EXPECT_EQ (DeviceDouble::sent.back()[ui_para::kAiNoise], 3);
    EXPECT_EQ (DeviceDouble::sent.back()[ui_para::kClassicNoise], 0);

    // Switching off writes 0 but keeps the choice lit and disabled; switching on again restores 3.
    click (panel->denoise_switch());
    EXPECT_EQ (DeviceDouble::sent.back()[ui_para::kAiNoise], 0);
    EXPECT_FALSE (panel->denoise_btn (3).isEnabled());
    EXPECT_TRUE (panel->denoise_btn (3).getToggleState());
    click (panel->denoise_switch());
    EXPECT_EQ (DeviceDouble::sent.back()[ui_para::kAiNoise], 3);
    EXPECT_TRUE (panel->denoise_btn (3).isEnabled());
}

TEST_F (MainPanelTest, DuckingKeepsItsLevelAcrossOffAndOn)
{
    build();
    connect ("QD4", blockWith ({}));

    // Switching on writes 1, the third level button writes 3 (button index plus one), off writes
    // 0, and on brings 3 back.
    click (panel->duck_switch());
    EXPECT_EQ (DeviceDouble::sent.back()[ui_para::kDucking], 1);
    click (panel->duck_level_btn (2));
    EXPECT_EQ (DeviceDouble::sent.back()[ui_para::kDucking], 3);
    click (panel->duck_switch());
    EXPECT_EQ (DeviceDouble::sent.back()[ui_para::kDucking], 0);
    EXPECT_TRUE (panel->duck_level_btn (2).getToggleState());
    EXPECT_FALSE (panel->duck_level_btn (2).isEnabled());
    click (panel->duck_switch());
    EXPECT_EQ (DeviceDouble::sent.back()[ui_para::kDucking], 3);
}

TEST_F (MainPanelTest, SwitchPairsAndTransmitter)
{
    build();
    connect ("QD4", blockWith ({ { 15, 1 } }));

    // Each on and off button writes 1 or 0 to its own byte: a to 13, b to 11 and c to 12.
    const struct
    {
        left_panel::SwitchButton button;
        int byte;
        int value;
    } cases[] = {
        { left_panel::switch_a_on, 13, 1 },  { left_panel::switch_a_off, 13, 0 }, { left_panel::switch_b_on, 11, 1 },
        { left_panel::switch_b_off, 11, 0 }, { left_panel::switch_c_on, 12, 1 },  { left_panel::switch_c_off, 12, 0 },
    };
    for (const auto& c : cases)
    {
        click (panel->switch_btn (c.button));
        EXPECT_EQ (DeviceDouble::sent.back()[(size_t) c.byte], c.value);
        EXPECT_TRUE (panel->switch_btn (c.button).getToggleState());
    }

    const auto before = DeviceDouble::sent.size();
    click (panel->switch_btn (left_panel::switch_c_off)); // lit: stays lit, no change
    EXPECT_TRUE (panel->switch_btn (left_panel::switch_c_off).getToggleState());
    EXPECT_EQ (DeviceDouble::sent.size(), before);

    // Turning the transmitter off writes 0 to its byte and disables the head pairing button until
    // it is turned on again.
    click (panel->head_off_btn());
    EXPECT_EQ (DeviceDouble::sent.back()[ui_para::kTransmitterSwitch], 0);
    EXPECT_FALSE (panel->head_pair_btn().isEnabled());
    click (panel->head_on_btn());
    EXPECT_TRUE (panel->head_pair_btn().isEnabled());

    click (panel->head_pair_btn());
    click (panel->main_pair_btn());
    // The pairing buttons go through hid_SetEnv, not a block: head pairing passes 3 and main
    // pairing passes 2, each with 0 as the second value.
    EXPECT_EQ (DeviceDouble::environments, (std::vector<std::pair<int, int>> { { 3, 0 }, { 2, 0 } }));
}

struct RefreshCase
{
    const char* name;
    std::vector<std::pair<int, int>> bytes;
    int litDenoise; // -1: switch off
    int litDucking; // -1: switch off
};

void PrintTo (const RefreshCase& c, std::ostream* os) { *os << c.name; }

class Refresh : public MainPanelTest, public ::testing::WithParamInterface<RefreshCase>
{};

// The device connects with a plain block and then reports the case's bytes; a refresh sets the
// controls and must not echo a block back.
TEST_P (Refresh, SetsTheControlsAndSendsNothing)
{
    build();
    connect ("QD4", blockWith ({}));
    UIPara block = blockWith ({});
    for (auto [index, value] : GetParam().bytes)
        block[(size_t) index] = (std::uint8_t) value;
    deviceBlock (block);

    EXPECT_TRUE (DeviceDouble::sent.empty());
    EXPECT_EQ (panel->denoise_switch().getToggleState(), GetParam().litDenoise >= 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel->denoise_btn (i).getToggleState(), i == GetParam().litDenoise) << i;
    EXPECT_EQ (panel->duck_switch().getToggleState(), GetParam().litDucking >= 0);
    if (GetParam().litDucking >= 0)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (panel->duck_level_btn (i).getToggleState(), i == GetParam().litDucking) << i;
    }
}

// Classic byte 10 lights the second button and 9 the first; AI values 1 and 2 light the third and
// fourth; with both bytes set the first button wins, and an out-of-range ducking byte of 9 lights
// the same button as 3.
INSTANTIATE_TEST_SUITE_P (
    Cases, Refresh,
    ::testing::Values (RefreshCase { "ClassicHigh", { { 8, 10 } }, 1, -1 }, RefreshCase { "ClassicLow", { { 8, 9 } }, 0, -1 },
                       RefreshCase { "SecondAi", { { 14, 2 } }, 3, -1 }, RefreshCase { "FirstAi", { { 14, 1 } }, 2, -1 },
                       RefreshCase { "BothSetLightsTheFirst", { { 8, 14 }, { 14, 3 } }, 0, -1 },
                       RefreshCase { "DuckingThree", { { 7, 3 } }, -1, 2 }, RefreshCase { "DuckingOutOfRange", { { 7, 9 } }, -1, 2 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// The RL7 model keeps main pairing disabled even with byte 26 at 1 and after a later block; a link
// state with byte 26 at 0 drops the connection to state 1 and disables the levels.
TEST_F (MainPanelTest, ClassTwoKeepsReceiverPairingDisabled)
{
    build();
    connect ("RL7", blockWith ({ { 26, 1 } }));
    EXPECT_FALSE (panel->main_pair_btn().isEnabled());
    deviceBlock (blockWith ({ { 26, 1 }, { 3, 2 } }));
    EXPECT_FALSE (panel->main_pair_btn().isEnabled());

    DeviceDouble::block = blockWith ({ { 26, 0 } });
    status (HID_STATUS_LINK_STATE);
    EXPECT_EQ (hard().get_connection_state(), 1);
    EXPECT_FALSE (panel->level_slider (0).isEnabled());
}

TEST_F (MainPanelTest, LateBlockAfterUnplugEnablesNothing)
{
    build();
    connect ("QD4", blockWith ({ { 7, 2 }, { 8, 6 }, { 15, 1 } }));
    // A block posted just before the device went away arrives after it.
    PostMyMessage (*panel, "hard_have_new_para");
    // The message posted above and the disconnect are both handled in this drain; afterwards none
    // of the checked controls may be enabled.
    status (HID_STATUS_DISCONNECTED);
    settle();

    EXPECT_FALSE (panel->main_pair_btn().isEnabled());
    EXPECT_FALSE (panel->head_pair_btn().isEnabled());
    EXPECT_FALSE (panel->duck_level_btn (1).isEnabled());
    EXPECT_FALSE (panel->denoise_btn (0).isEnabled());
}

TEST_F (MainPanelTest, BatteryMessageShowsTheIndicator)
{
    build();
    connect ("QD4", blockWith ({}));
    DeviceDouble::block = blockWith ({ { 22, 190 }, { 15, 1 }, { 24, 2 }, { 25, 0 } });
    // This status with the new block makes the indicator visible; it is hidden from construction
    // on.
    status (HID_STATUS_BATTERY);
    EXPECT_TRUE (panel->battery_btn().isVisible());
}

TEST_F (MainPanelTest, ModePageSendsTheModeOnce)
{
    build();
    connect ("QD4", blockWith ({}));
    // set_mode(4) sends one block with 4 in byte 0; neither repeating 4 nor asking for 6 sends
    // again.
    hard().set_mode (4);
    ASSERT_EQ (DeviceDouble::sent.size(), 1u);
    EXPECT_EQ (DeviceDouble::sent.back()[0], 4);
    hard().set_mode (4);
    hard().set_mode (6);
    EXPECT_EQ (DeviceDouble::sent.size(), 1u);
}

TEST_F (MainPanelTest, ClosingSendsTheLastBlockWithByteElevenSet)
{
    build();
    connect ("QD4", blockWith ({ { 3, 2 } }));
    // Destroying the panel sends a last block with the main switch byte at 1 that keeps the
    // device's byte 3 value of 2.
    panel.reset();
    ASSERT_FALSE (DeviceDouble::sent.empty());
    EXPECT_EQ (DeviceDouble::sent.back()[ui_para::kMainSwitch11], 1);
    EXPECT_EQ (DeviceDouble::sent.back()[3], 2);
}

TEST_F (MainPanelTest, TeardownReleasesNoLookStillInUse)
{
    build();
    connect ("QD4", blockWith ({}));
    DeviceDouble::block = blockWith ({ { ui_para::kBattery, 201 } });
    status (HID_STATUS_BATTERY); // the battery indicator takes another picture

    // A look destroyed while a control still draws with it trips JUCE's debug check,
    // which reports on standard error.
    ::testing::internal::CaptureStderr();
    panel.reset();
    const auto reported = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ (reported.find ("JUCE Assertion failure"), std::string::npos) << reported;
}

TEST_F (MainPanelTest, DoubleClickOnTheStatusPictureOpensSoundSettings)
{
    build();
    int opened = 0;
    // The hook is replaced by a counter, so the test sees each opening without a real window.
    panel->openSoundSettings = [&] { ++opened; };

    auto doubleClick = [&] (juce::Component& target, juce::ModifierKeys mods) {
        // A hand-built double click: click count 2, position zero, the target as both event and
        // original component, passed straight to the panel's handler.
        juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(),
                            {},
                            mods,
                            0.0f,
                            0.0f,
                            0.0f,
                            0.0f,
                            0.0f,
                            &target,
                            &target,
                            juce::Time::getCurrentTime(),
                            {},
                            juce::Time::getCurrentTime(),
                            2,
                            false);
        panel->mouseDoubleClick (e);
    };

    // Only a left double click on the status picture opens the settings; the device picture and
    // the right button do nothing.
    doubleClick (panel->device_pic(), juce::ModifierKeys::leftButtonModifier);
    doubleClick (panel->status_pic(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (opened, 0);
    doubleClick (panel->status_pic(), juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (opened, 1);
}
} // namespace
