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
constexpr int sliderMemory[4] = { 0, 1, 3, 2 };
constexpr std::uint8_t classicLevels[2] = { 6, 14 };
constexpr std::uint8_t aiModes[2] = { 1, 3 };
constexpr int maxLevel = 8;

void light (std::initializer_list<juce::ToggleButton*> group, const juce::ToggleButton* lit)
{
    for (auto* button : group)
        button->setToggleState (button == lit, juce::dontSendNotification);
}
} // namespace

void left_panel::set_level_controls (int index, int level)
{
    levelSliders[(size_t) index]->setValue (level, juce::dontSendNotification);
    levelLabels[(size_t) index]->setText (panel_rules::LevelLabelText (level), juce::dontSendNotification);
}

void left_panel::sliderValueChanged (juce::Slider* slider)
{
    for (int i = 0; i < 4; ++i)
    {
        if (slider != levelSliders[(size_t) i].get())
            continue;

        const auto level = static_cast<std::uint8_t> (static_cast<int> (slider->getValue()));
        levelLabels[(size_t) i]->setText (panel_rules::LevelLabelText (level), juce::dontSendNotification);
        levelMemory[(size_t) sliderMemory[i]] = level;

        if (level != 0)
            muteButtons[(size_t) i]->setToggleState (false, juce::dontSendNotification);

        device()->change_ui_para ([&] (UIPara& block) { block[(size_t) sliderByte[i]] = level; });
    }
}

void left_panel::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < 6; ++i)
        if (button == navButtons[(size_t) i].get())
            select_page (static_cast<std::uint8_t> (i == 0 ? (currentPage | 0x80) : i));

    if (button == headPair.get())
    {
        device()->set_env (3, 0);
        return;
    }

    if (button == mainPair.get())
    {
        device()->set_env (2, 0);
        return;
    }

    device()->change_ui_para ([&] (UIPara& block) { handle_control_click (button, block); });
}

bool left_panel::handle_control_click (juce::Button* button, UIPara& block)
{
    const bool nowOn = button->getToggleState();

    for (int i = 0; i < 4; ++i)
    {
        if (button != muteButtons[(size_t) i].get())
            continue;

        auto& byte = block[(size_t) sliderByte[i]];
        const auto remembered = levelMemory[(size_t) sliderMemory[i]];

        // A memory above 8 was never learned: unmuting then keeps the byte as it is
        // rather than writing a level the device would refuse.
        if (nowOn)
            byte = 0;
        else if (remembered <= maxLevel)
            byte = remembered;

        set_level_controls (i, byte);
        return true;
    }

    const struct
    {
        SwitchButton on, off;
        int byte;
    } pairs[] = {
        { switch_b_on, switch_b_off, ui_para::kMainSwitch11 },
        { switch_c_on, switch_c_off, ui_para::kMainSwitch12 },
        { switch_a_on, switch_a_off, ui_para::kMainSwitch13 },
    };

    for (const auto& pair : pairs)
    {
        auto& onButton = *switchButtons[(size_t) pair.on];
        auto& offButton = *switchButtons[(size_t) pair.off];

        if (button != &onButton && button != &offButton)
            continue;

        const bool clickedOn = button == &onButton;
        block[(size_t) pair.byte] = clickedOn ? 1 : 0;

        // A pair always shows one lit button: a click on the lit one keeps it lit.
        if (nowOn)
            (clickedOn ? offButton : onButton).setToggleState (false, juce::dontSendNotification);
        else
            button->setToggleState (true, juce::dontSendNotification);
        return true;
    }

    if (button == duckSwitch.get())
    {
        if (nowOn)
        {
            if (duckLevelMemory == 0)
                duckLevelMemory = 1;
            block[ui_para::kDucking] = duckLevelMemory;
            light ({ duckLevelButtons[0].get(), duckLevelButtons[1].get(), duckLevelButtons[2].get() },
                   duckLevelButtons[(size_t) std::min<int> (duckLevelMemory, 3) - 1].get());
        }
        else
        {
            block[ui_para::kDucking] = 0;
        }

        for (auto& b : duckLevelButtons)
            b->setEnabled (nowOn);
        return true;
    }

    for (int i = 0; i < 3; ++i)
    {
        if (button != duckLevelButtons[(size_t) i].get())
            continue;

        duckLevelMemory = static_cast<std::uint8_t> (i + 1);
        block[ui_para::kDucking] = duckLevelMemory;
        light ({ duckLevelButtons[0].get(), duckLevelButtons[1].get(), duckLevelButtons[2].get() }, duckLevelButtons[(size_t) i].get());
        return true;
    }

    if (button == denoiseSwitch.get())
    {
        block[ui_para::kAiNoise] = nowOn ? denoiseAiMemory : 0;
        block[ui_para::kClassicNoise] = nowOn ? denoiseClassicMemory : 0;

        for (auto& b : denoiseButtons)
            b->setEnabled (nowOn);
        return true;
    }

    for (int i = 0; i < 4; ++i)
    {
        if (button != denoiseButtons[(size_t) i].get())
            continue;

        const bool classic = i < 2;
        denoiseClassicMemory = classic ? classicLevels[i] : 0;
        denoiseAiMemory = classic ? 0 : aiModes[i - 2];
        block[ui_para::kClassicNoise] = denoiseClassicMemory;
        block[ui_para::kAiNoise] = denoiseAiMemory;
        light ({ denoiseButtons[0].get(), denoiseButtons[1].get(), denoiseButtons[2].get(), denoiseButtons[3].get() },
               denoiseButtons[(size_t) i].get());
        return true;
    }

    if (button == headOff.get() || button == headOn.get())
    {
        const bool on = button == headOn.get();
        std::printf (on ? "on:%d\n" : "off:%d\n", block[ui_para::kTransmitterSwitch]);
        std::fflush (stdout);
        block[ui_para::kTransmitterSwitch] = on ? 1 : 0;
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

void left_panel::refresh_from_ui_para (int withConnect)
{
    auto* hard = device();
    if (hard == nullptr)
        return;

    const auto& block = hard->get_ui_para();
    const bool connect = withConnect != 0;

    for (int i = 0; i < 4; ++i)
        set_level_controls (i, block[(size_t) sliderByte[i]]);

    // The second level keeps its memory current; the others learn it once.
    {
        auto& mute = *muteButtons[1];
        auto& memory = levelMemory[1];
        const auto level = block[ui_para::kLevelSlider2];

        if (! mute.getToggleState())
            memory = level;
        else if (level != 0)
        {
            if (! connect)
            {
                memory = level;
                mute.setToggleState (false, juce::dontSendNotification);
            }
            else if (memory != 0)
            {
                mute.setToggleState (false, juce::dontSendNotification);
            }
        }
    }

    for (int i : { 0, 3, 2 })
    {
        auto& memory = levelMemory[(size_t) sliderMemory[i]];
        if (memory <= maxLevel)
            continue;

        auto& mute = *muteButtons[(size_t) i];
        if (connect)
        {
            mute.setToggleState (false, juce::dontSendNotification);
        }
        else
        {
            memory = block[(size_t) sliderByte[i]];
            if (memory != 0)
                mute.setToggleState (false, juce::dontSendNotification);
        }
    }

    const struct
    {
        SwitchButton on, off;
        int byte;
    } pairs[] = {
        { switch_a_on, switch_a_off, ui_para::kMainSwitch13 },
        { switch_b_on, switch_b_off, ui_para::kMainSwitch11 },
        { switch_c_on, switch_c_off, ui_para::kMainSwitch12 },
    };
    for (const auto& pair : pairs)
        light ({ switchButtons[(size_t) pair.on].get(), switchButtons[(size_t) pair.off].get() },
               switchButtons[(size_t) (block[(size_t) pair.byte] != 0 ? pair.on : pair.off)].get());

    // Enables below only narrow what set_controls_enabled allowed: a late block after
    // the device went away must not bring controls back.
    const auto classic = block[ui_para::kClassicNoise];
    const auto ai = block[ui_para::kAiNoise];
    if (classic == 0 && ai == 0)
    {
        denoiseSwitch->setToggleState (false, juce::dontSendNotification);
        for (auto& b : denoiseButtons)
            b->setEnabled (false);
    }
    else
    {
        denoiseSwitch->setToggleState (true, juce::dontSendNotification);
        for (auto& b : denoiseButtons)
            b->setEnabled (controlsEnabled);
        denoiseClassicMemory = classic;
        denoiseAiMemory = ai;

        int lit = 0;
        if (ai == 0)
            lit = classic <= 9 ? 0 : 1;
        else if (classic == 0)
            lit = ai == 1 ? 2 : 3;
        light ({ denoiseButtons[0].get(), denoiseButtons[1].get(), denoiseButtons[2].get(), denoiseButtons[3].get() },
               denoiseButtons[(size_t) lit].get());
    }

    const auto ducking = block[ui_para::kDucking];
    duckLevelMemory = ducking;
    duckSwitch->setToggleState (ducking != 0, juce::dontSendNotification);
    for (auto& b : duckLevelButtons)
        b->setEnabled (controlsEnabled && ducking != 0);
    if (ducking != 0)
        light ({ duckLevelButtons[0].get(), duckLevelButtons[1].get(), duckLevelButtons[2].get() },
               duckLevelButtons[(size_t) (ducking == 1 ? 0 : ducking == 2 ? 1
                                                                          : 2)]
                   .get());

    const auto transmitter = block[ui_para::kTransmitterSwitch];
    headPair->setEnabled (controlsEnabled && transmitter != 0);
    light ({ headOn.get(), headOff.get() }, transmitter != 0 ? headOn.get() : headOff.get());
    show_transmitter_picture (block);
    show_receiver_picture (block, false);

    eqPage->refresh_from_ui_para();
    aboutPage->refresh_device_info();
    presetPage->SyncToggleButtons();
    ledPage->refresh_from_ui_para();
    hard->refresh_from_ui_para();
    mainPair->setEnabled (controlsEnabled && model_class() != 2);
}
