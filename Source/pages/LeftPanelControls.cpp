// The main panel's device controls: each user change goes through hard_panel's one
// copy/compare/send rule; a refresh sets every control from the device's block.
#include "pages/AboutPage.h"
#include "pages/EqPage.h"
#include "pages/HardPanel.h"
#include "pages/LedPage.h"
#include "pages/LeftPanel.h"
#include "pages/PanelRules.h"
#include "pages/PresetPage.h"

#include <cstdio>

namespace
{
// The third slider writes byte 6 and the fourth byte 5; the level memories follow the
// byte order (3, 4, 5, 6).
constexpr int sliderByte[4] = { ui_para::kLevelSlider1, ui_para::kLevelSlider2, ui_para::kLevelSlider3, ui_para::kLevelSlider4 };
// Indexed by slider and holding a levelMemory slot. For example, the third slider (i = 2) writes
// byte 6 and so keeps its memory in levelMemory[3].
constexpr int sliderMemory[4] = { 0, 1, 3, 2 };

using panel_rules::LevelLearning;

// The three on/off switch pairs and the block byte each one sets.
constexpr struct
{
    // Indices into switchButtons. The table's order (a, b, c) differs from the enum's (a, c, b);
    // each row links a pair by name, so only the byte column decides what a pair writes.
    left_panel::SwitchButton on, off;
    int byte;
} switchPairs[] = {
    { left_panel::switch_a_on, left_panel::switch_a_off, ui_para::kMainSwitch13 },
    { left_panel::switch_b_on, left_panel::switch_b_off, ui_para::kMainSwitch11 },
    { left_panel::switch_c_on, left_panel::switch_c_off, ui_para::kMainSwitch12 },
};

// Sets the buttons without notification, so no buttonClicked runs again. If lit is not in the
// group, every button goes off.
void light (std::initializer_list<juce::ToggleButton*> group, const juce::ToggleButton* lit)
{
    for (auto* button : group)
        button->setToggleState (button == lit, juce::dontSendNotification);
}

/** Lights button `lit` of the group and switches the others off; -1 switches all off. */
template <size_t N>
void lightOne (const std::array<std::unique_ptr<juce::ToggleButton>, N>& group, int lit)
{
    // Any lit outside 0..N-1, such as -1, matches no index and switches the whole group off.
    for (size_t i = 0; i < N; ++i)
        group[i]->setToggleState ((int) i == lit, juce::dontSendNotification);
}
} // namespace

// dontSendNotification keeps this from calling sliderValueChanged and writing the block back.
void left_panel::set_level_controls (int index, int level)
{
    levelSliders[(size_t) index]->setValue (level, juce::dontSendNotification);
    levelLabels[(size_t) index]->setText (panel_rules::LevelLabelText (level), juce::dontSendNotification);
}

// Packs what panel_rules needs for one slider: the level in the block, that slider's remembered
// level, and whether its mute button is on.
panel_rules::LevelControl left_panel::level_control (int index, std::uint8_t level) const
{
    return { level, levelMemory[(size_t) sliderMemory[index]], muteButtons[(size_t) index]->getToggleState() };
}

// The inverse of level_control: stores the rule's memory, mute state and level back into the
// controls.
void left_panel::show_level_control (int index, const panel_rules::LevelControl& control)
{
    levelMemory[(size_t) sliderMemory[index]] = control.memory;
    muteButtons[(size_t) index]->setToggleState (control.muted, juce::dontSendNotification);
    set_level_controls (index, control.level);
}

// Finds which of the four sliders moved and edits its byte inside change_ui_para. The memory and
// mute state are updated together with the byte, so the controls and the block agree.
void left_panel::sliderValueChanged (juce::Slider* slider)
{
    for (int i = 0; i < 4; ++i)
    {
        if (slider != levelSliders[(size_t) i].get())
            continue;

        // The slider value is cut to a whole number before it is narrowed to one byte.
        const auto level = static_cast<std::uint8_t> (static_cast<int> (slider->getValue()));
        device()->change_ui_para ([&] (UIPara& block) {
            auto& byte = block[(size_t) sliderByte[i]];
            const auto moved = panel_rules::MoveLevel (level_control (i, byte), level);
            show_level_control (i, moved);
            byte = moved.level;
        });
    }
}

// The first navigation button passes the current page with its top bit set; the other buttons pass
// their own index. Execution then goes on to the checks below.
void left_panel::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < 6; ++i)
        if (button == navButtons[(size_t) i].get())
            select_page (static_cast<std::uint8_t> (i == 0 ? (currentPage | 0x80) : i));

    if (button == headPair.get())
    {
        // Pairing is a request through set_env, not a block byte, so it returns before
        // change_ui_para.
        device()->set_env (HID_ENV_PAIR_HEAD, 0);
        return;
    }

    if (button == mainPair.get())
    {
        device()->set_env (HID_ENV_PAIR_MAIN, 0);
        return;
    }

    // Every other button is handled inside change_ui_para. handle_control_click's result is not
    // used here, so a button that matches no group still runs it.
    device()->change_ui_para ([&] (UIPara& block) { handle_control_click (button, block); });
}

// Tries each control group in turn. The first match edits the block and the controls and returns
// true; a button that matches nothing returns false and writes nothing.
bool left_panel::handle_control_click (juce::Button* button, UIPara& block)
{
    // The toggle state the click has already left, not the state before it.
    const bool nowOn = button->getToggleState();

    for (int i = 0; i < 4; ++i)
    {
        if (button != muteButtons[(size_t) i].get())
            continue;

        auto& byte = block[(size_t) sliderByte[i]];
        const auto clicked = panel_rules::ClickMute (level_control (i, byte), nowOn);
        show_level_control (i, clicked);
        byte = clicked.level;
        return true;
    }

    for (const auto& pair : switchPairs)
    {
        auto& onButton = *switchButtons[(size_t) pair.on];
        auto& offButton = *switchButtons[(size_t) pair.off];

        if (button != &onButton && button != &offButton)
            continue;

        const bool clickedOn = button == &onButton;
        // The on button writes 1 and the off button writes 0, whichever of them was lit before.
        block[(size_t) pair.byte] = clickedOn ? 1 : 0;

        // A pair always shows one lit button: a click on the lit one keeps it lit.
        if (nowOn)
            (clickedOn ? offButton : onButton).setToggleState (false, juce::dontSendNotification);
        else
            button->setToggleState (true, juce::dontSendNotification);
        return true;
    }

    // Switching on restores a level from duckLevelMemory through DuckingSwitchedOn. Switching off
    // writes 0 and keeps the memory. The level buttons can be used only while the switch is on.
    if (button == duckSwitch.get())
    {
        if (nowOn)
        {
            duckLevelMemory = panel_rules::DuckingSwitchedOn (duckLevelMemory);
            block[ui_para::kDucking] = duckLevelMemory;
            lightOne (duckLevelButtons, panel_rules::LitDuckButton (duckLevelMemory));
        }
        else
        {
            block[ui_para::kDucking] = 0;
        }

        for (auto& b : duckLevelButtons)
            b->setEnabled (nowOn);
        return true;
    }

    for (int i = 0; i < panel_rules::kDuckLevelCount; ++i)
    {
        if (button != duckLevelButtons[(size_t) i].get())
            continue;

        // Levels start at 1 because byte value 0 means ducking off. For example, the second button
        // (i = 1) writes 2.
        duckLevelMemory = static_cast<std::uint8_t> (i + 1);
        block[ui_para::kDucking] = duckLevelMemory;
        lightOne (duckLevelButtons, i);
        return true;
    }

    if (button == denoiseSwitch.get())
    {
        // The memories are read but not changed here, so off then on brings back the last classic
        // or AI choice.
        const auto written = panel_rules::DenoiseSwitchBytes (nowOn, { denoiseClassicMemory, denoiseAiMemory });
        block[ui_para::kClassicNoise] = written.classic;
        block[ui_para::kAiNoise] = written.ai;

        for (auto& b : denoiseButtons)
            b->setEnabled (nowOn);
        return true;
    }

    for (int i = 0; i < panel_rules::kDenoiseButtonCount; ++i)
    {
        if (button != denoiseButtons[(size_t) i].get())
            continue;

        // Each button sets both bytes at once, so choosing a classic level also sets the AI byte
        // as the rule gives it, and the other way round. Both values are remembered for the
        // switch.
        const auto written = panel_rules::DenoiseButtonBytes (i);
        denoiseClassicMemory = written.classic;
        denoiseAiMemory = written.ai;
        block[ui_para::kClassicNoise] = written.classic;
        block[ui_para::kAiNoise] = written.ai;
        lightOne (denoiseButtons, i);
        return true;
    }

    if (button == headOff.get() || button == headOn.get())
    {
        const bool on = button == headOn.get();
        // Logs the byte's previous value before overwriting it.
        std::printf (on ? "on:%d\n" : "off:%d\n", block[ui_para::kTransmitterSwitch]);
        std::fflush (stdout);
        block[ui_para::kTransmitterSwitch] = on ? 1 : 0;
        // Pairing the transmitter is offered only while it is switched on.
        headPair->setEnabled (on);
        light ({ headOn.get(), headOff.get() }, on ? headOn.get() : headOff.get());
        return true;
    }

    return false;
}

void left_panel::show_transmitter_picture (const UIPara& block)
{
    // Only a switched-on transmitter reports a state worth showing.
    if (block[ui_para::kTransmitterSwitch] != 1)
    {
        show_picture (*headStatePic, headClose);
        return;
    }

    // A state outside 0..2 leaves the picture as it was.
    switch (block[ui_para::kTransmitterState])
    {
        case 0:
            show_picture (*headStatePic, headClose);
            break;
        case 1:
            show_picture (*headStatePic, headWork);
            break;
        case 2:
            show_picture (*headStatePic, headPairing);
            break;
        default:
            break;
    }
}

// The flag decides what states other than 1 and 2 do. The battery message passes true and shows
// the unconnected picture; refresh passes false and keeps the current picture.
void left_panel::show_receiver_picture (const UIPara& block, bool otherStatesMeanUnconnected)
{
    switch (block[ui_para::kReceiverState])
    {
        case 2:
            show_picture (*mainStatePic, mainPairing);
            break;
        case 1:
            show_picture (*mainStatePic, mainConnected);
            break;
        default:
            if (otherStatesMeanUnconnected)
                show_picture (*mainStatePic, mainUnconnect);
            break;
    }
}

// A nonzero withConnect (the new-connect message passes 1) tells RefreshLevel that this block
// comes with a new connection.
void left_panel::refresh_from_ui_para (int withConnect)
{
    auto* hard = device();
    if (hard == nullptr)
        return;

    const auto& block = hard->get_ui_para();
    const bool connect = withConnect != 0;

    // The second level keeps its memory current; the others learn it once.
    for (int i = 0; i < 4; ++i)
    {
        const auto learning = i == 1 ? LevelLearning::followsEveryBlock : LevelLearning::learnsOnce;
        const auto deviceLevel = block[(size_t) sliderByte[i]];
        show_level_control (i, panel_rules::RefreshLevel (level_control (i, deviceLevel), deviceLevel, connect, learning));
    }

    for (const auto& pair : switchPairs)
        light ({ switchButtons[(size_t) pair.on].get(), switchButtons[(size_t) pair.off].get() },
               switchButtons[(size_t) (block[(size_t) pair.byte] != 0 ? pair.on : pair.off)].get());

    // Enables below only narrow what set_controls_enabled allowed: a late block after
    // the device went away must not bring controls back.
    const panel_rules::NoiseReduction noise { block[ui_para::kClassicNoise], block[ui_para::kAiNoise] };
    // A negative result means noise reduction is off. The switch goes off, the buttons are
    // disabled, and the memories are kept.
    const int litDenoise = panel_rules::LitDenoiseButton (noise);
    denoiseSwitch->setToggleState (litDenoise >= 0, juce::dontSendNotification);
    for (auto& b : denoiseButtons)
        b->setEnabled (controlsEnabled && litDenoise >= 0);
    if (litDenoise >= 0)
    {
        // Off keeps the memories, so switching back on restores the last setting.
        denoiseClassicMemory = noise.classic;
        denoiseAiMemory = noise.ai;
        lightOne (denoiseButtons, litDenoise);
    }

    const auto ducking = block[ui_para::kDucking];
    const int litDuck = panel_rules::LitDuckButton (ducking);
    // Unlike denoising, the ducking memory takes the device's byte even when it is 0. Switching on
    // then starts from whatever DuckingSwitchedOn makes of 0.
    duckLevelMemory = ducking;
    duckSwitch->setToggleState (litDuck >= 0, juce::dontSendNotification);
    for (auto& b : duckLevelButtons)
        b->setEnabled (controlsEnabled && litDuck >= 0);
    if (litDuck >= 0)
        lightOne (duckLevelButtons, litDuck);

    const auto transmitter = block[ui_para::kTransmitterSwitch];
    headPair->setEnabled (controlsEnabled && transmitter != 0);
    light ({ headOn.get(), headOff.get() }, transmitter != 0 ? headOn.get() : headOff.get());
    show_transmitter_picture (block);
    show_receiver_picture (block, false);

    // Creates the pages if they do not exist yet, so the eqPage, presetPage and ledPage
    // dereferences below are never null.
    build_pages();
    eqPage->refresh_from_ui_para();
    presetPage->SyncToggleButtons();
    ledPage->refresh_from_ui_para();
    hard->refresh_from_ui_para();
    // Main pairing is not offered for the rl7 model class, matching open_when_device_on.
    mainPair->setEnabled (controlsEnabled && model_class() != panel_rules::rl7Models);
}
