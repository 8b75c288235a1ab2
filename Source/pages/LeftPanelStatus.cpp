// The main panel's side of the device life cycle: connecting animation, pictures by
// model class, battery and wireless state, a microphone the panel may not open, and
// the switch of the audio device.
#include "pages/AboutPage.h"
#include "pages/HardPanel.h"
#include "pages/LeftPanel.h"
#include "pages/NoPermissionText.h"
#include "pages/PresetPage.h"
#include "platform/InstalledReadme.h"
#include "recorder/RecordPanel.h"
#include "shell/AppAlert.h"
#include "shell/AppEnvironment.h"
#include "shell/MyMessage.h"

#include <cstdio>

namespace
{
void printLine (const char* text)
{
    std::fputs (text, stdout);
    std::fflush (stdout);
}

// A path has no blanks to wrap at: it goes on a new line after a '/' wherever the next
// folder's name would not fit on the line any more.
juce::String pathInLines (const juce::String& path, const juce::Font& font, float width)
{
    juce::String lines, line;

    for (auto rest = path; rest.isNotEmpty();)
    {
        const auto slash = rest.indexOfChar (1, '/');
        const auto part = slash < 0 ? rest : rest.substring (0, slash + 1);
        rest = rest.substring (part.length());

        if (line.isNotEmpty() && font.getStringWidthFloat (line + part) > width)
        {
            lines << line << "\n";
            line.clear();
        }
        line << part;
    }

    return lines + line;
}
} // namespace

juce::Font NoPermissionFont() { return juce::Font (13.0f); }

juce::String NoPermissionText (const juce::String& readmePath)
{
    // A text with line breaks wraps at blanks and, in Chinese, between any two characters;
    // the section's name and the path start lines of their own, so that they break only
    // at their blanks and slashes.
    const auto readme = pathInLines (readmePath, NoPermissionFont(), (float) noPermissionArea.getWidth());
    const auto english = juce::String ("Microphone found, but the panel has no permission to open it.\n"
                                       "Install the udev rule as root, then plug the microphone in again.\n"
                                       "See the section \"Access to the microphone (udev rule)\" of\n")
                         + readme;
    const auto chinese = juce::String::fromUTF8 ("已找到麦克风，但面板没有打开它的权限。\n"
                                                 "请以root身份安装udev规则，然后重新插拔麦克风。\n"
                                                 "详见\n")
                         + readme + juce::String::fromUTF8 ("\n中的一节：\n“Access to the microphone (udev rule)”");
    return InLanguage (english.toRawUTF8(), chinese.toRawUTF8());
}

void left_panel::add_no_permission_label()
{
    // A panel started from a launcher has no terminal to show the log line in, so the
    // window itself says what is wrong and where the fix is described: in the README
    // installed with the panel.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    noPermissionLabel =
        std::make_unique<juce::Label> (juce::String(), NoPermissionText (platform::PathForReading (platform::InstalledReadme(), home)));
    noPermissionLabel->setFont (NoPermissionFont());
    noPermissionLabel->setColour (juce::Label::textColourId, juce::Colour (0xffffc45c));
    noPermissionLabel->setJustificationType (juce::Justification::centredLeft);
    noPermissionLabel->setBorderSize ({});
    noPermissionLabel->setInterceptsMouseClicks (false, false);
    noPermissionLabel->setBounds (noPermissionArea);
    addChildComponent (*noPermissionLabel);
}

void left_panel::show_no_permission (bool refused)
{
    std::printf ("####no_permission(%d)\n", refused ? 1 : 0);
    std::fflush (stdout);
    noPermissionLabel->setVisible (refused);
    devicePic->setVisible (! refused);
}

void left_panel::open_when_device_connect()
{
    printLine ("####open_when_device_connect\n");
    animFrame = 0;
    startTimer (500);
    show_picture (*statusPic, connectingPictures[0]);
}

void left_panel::timerCallback()
{
    stopTimer();
    animFrame = animFrame >= 2 ? 0 : animFrame + 1;
    std::printf ("####timerCallback(%d)\n", animFrame);
    std::fflush (stdout);
    show_picture (*statusPic, connectingPictures[(size_t) animFrame]);
    startTimer (500);
}

void left_panel::open_when_device_on()
{
    // The filter now names the microphone, so reopening moves the audio onto its own
    // interface when the system has one.
    // Never under a take: reopening could change the rate or drop the input mid-file.
    if (! record_panel::isRecording())
    {
        GetAudioDeviceManager();
        CloseAudioDevice();
        ReopenAudioDevice();
    }

    set_controls_enabled (true);
    const auto modelClass = model_class();
    mainPair->setEnabled (modelClass != panel_rules::rl7Models);
    stopTimer();
    std::printf ("####open_when_device_on(%d)\n", static_cast<int> (modelClass));
    std::fflush (stdout);

    if (modelClass == panel_rules::qd4Models)
    {
        show_picture (*statusPic, connectedPicture);
        show_picture (*devicePic, devicePresent);
        preset_page()->SetButtonsEnabled (true);
    }
    else if (modelClass == panel_rules::rl7Models)
    {
        show_picture (*statusPic, rl7Connected);
        preset_page()->SetButtonsEnabled (false);
        const bool linkUp = device()->get_ui_para()[ui_para::kWirelessLink] != 0;
        show_picture (*devicePic, linkUp ? devicePresent : deviceAbsent);
        show_picture (*mainStatePic, linkUp ? mainConnected : mainUnconnect);
    }
}

void left_panel::close_when_device_off()
{
    printLine ("####close_when_device_off\n");
    set_controls_enabled (false);
    batteryButton->setVisible (false);
    show_picture (*statusPic, noConnect);
    show_picture (*devicePic, deviceAbsent);
    show_picture (*mainStatePic, mainUnconnect);
    record_panel::stopIfRecording();
    about_page()->refresh_device_info();
    stopTimer();
    CloseAudioDevice();
}

void left_panel::handleMessage (const juce::Message& message)
{
    const auto* m = AsMyMessage (message);
    if (m == nullptr || device() == nullptr)
        return;

    const auto& block = device()->get_ui_para();
    const bool linkUp = block[ui_para::kWirelessLink] != 0;

    if (m->name == "hard_have_new_para")
    {
        refresh_from_ui_para (0);
    }
    else if (m->name == "hard_have_new_connect")
    {
        refresh_from_ui_para (1);

        if (model_class() == panel_rules::rl7Models)
        {
            if (linkUp)
            {
                show_picture (*devicePic, devicePresent);
                show_picture (*mainStatePic, mainConnected);
            }
            else
            {
                set_controls_enabled (false);
                batteryButton->setVisible (false);
                device()->clear_peer_info();
                show_picture (*devicePic, deviceAbsent);
                show_picture (*mainStatePic, mainUnconnect);
            }
        }
        else
        {
            show_picture (*mainStatePic, linkUp ? mainConnected : mainUnconnect);
            if (! linkUp)
                device()->clear_peer_info();
        }
    }
    else if (m->name == "hard_have_no_permission")
    {
        show_no_permission (m->getParam() == "1");
    }
    else if (m->name == "hard_have_battery_para")
    {
        batteryButton->setVisible (true);
        const int level = m->getParam().getIntValue();
        if (m->getParam().length() == 1 && level >= 1 && level <= 6)
        {
            show_battery_level (level);
        }

        show_transmitter_picture (block);
        show_receiver_picture (block, true);
    }

    // The device's and the peer's identity may have changed with any message.
    about_page()->refresh_device_info();
}

void left_panel::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (event.mods.isLeftButtonDown() && event.eventComponent == statusPic.get() && openSoundSettings)
        openSoundSettings();
}
