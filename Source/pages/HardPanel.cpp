/*
 * Owns the link to the microphone's HID library and turns its status codes into panel state. The
 * library's status callback only posts a message to the registered hard panel. handleMessage then
 * runs handle_status, which reloads the block or an identity through the filled API slots, moves
 * the connection state from noDevice to waitingForBlock to deviceOn, and posts named messages to
 * the parent left_panel. Pages change the device through change_ui_para, which sends the shared
 * block only when a byte differs, and the six mode buttons write the voice-mode byte.
 */
#include "pages/HardPanel.h"
#include "device_link/HardApi.h"
#include "device_link/HidLibraryFunctions.h"
#include "device_link/HidStatus.h"
#include "looks/PictureLoader.h"
#include "pages/LeftPanel.h"
#include "shell/AfterFirstFrame.h"
#include "shell/AppAlert.h"
#include "shell/AppEnvironment.h"
#include "shell/MyMessage.h"

#include <cstdio>

namespace
{
// Two rows of three mode buttons, 270 pixels apart across and 105 pixels apart down. The index is
// the value written to the voice-mode byte.
const juce::Rectangle<int> modeButtonBounds[6] = {
    { 3, 17, 262, 94 }, { 273, 17, 262, 94 }, { 543, 17, 262, 94 }, { 3, 122, 262, 94 }, { 273, 122, 262, 94 }, { 543, 122, 262, 94 },
};

// Every wrapper below reads its slot from this table, which hid_FillHardApi fills in
// bind_hard_api.
HardApi& api() { return GetHardApi(); }

juce::String modelText (const DeviceInfo& info)
{
    // The model field is ASCII by contract; read each byte as Latin-1 so no byte can
    // break the text.
    const auto model = readDeviceInfoField (info.model);
    juce::String text;

    for (unsigned char c : model)
        text += juce::String::charToString (static_cast<juce::juce_wchar> (c));

    return text;
}
} // namespace

UIPara hard_panel::initial_ui_para()
{
    // Every byte is zero except the three set to 1. A disconnect later zeroes every byte instead
    // of returning to this block.
    UIPara block {};
    block[ui_para::kLightColour] = 1;
    block[ui_para::kBreathingColours] = 1;
    block[ui_para::kTransmitterState] = 1;
    return block;
}

hard_panel::hard_panel()
{
    // Each button takes its pictures from "mode/<folder>/", e.g. mode 1 from "mode/game/", and all
    // six share one look.
    for (int mode = 0; mode < 6; ++mode)
    {
        const auto folder = juce::String ("mode/") + modeFolders[mode] + "/";
        auto button = std::make_unique<PictureToggleButton>();
        button->pictures.setFromFolder (folder);
        button->setLookAndFeel (&modeLook);
        button->setBounds (modeButtonBounds[mode]);
        button->addListener (this);
        addAndMakeVisible (*button);
        modeButtons[(size_t) mode] = std::move (button);
    }

    bind_hard_api();
}

hard_panel::~hard_panel()
{
    for (auto& button : modeButtons)
        button->removeListener (this);

    // The device keeps the last block it is sent; byte 11 tells it the panel has gone.
    uiPara[ui_para::kMainSwitch11] = 1;
    send_ui_para (uiPara);
    hid_Close();
    // The status callback captures this panel, so it is cleared once the library is closed.
    hid_SetStatusCallback (nullptr);

    // The global is cleared only while it still points at this panel, so a different registered
    // panel stays in place.
    if (GetHardPanel() == this)
        SetHardPanel (nullptr);

    for (auto& button : modeButtons)
        button->setLookAndFeel (nullptr);
}

void hard_panel::bind_hard_api()
{
    hid_FillHardApi (api());
    hid_SetStatusCallback ([this] (int code, int value) { on_hid_event (code, value); });

    // Finding and opening the microphone can wait for the window's first frame, which
    // shows the panel as it is without one.
    RunAfterFirstFrame ([panel = juce::Component::SafePointer<hard_panel> (this)] {
        // The SafePointer is null if the panel was deleted before the first frame, and then the
        // library is never initialised.
        if (panel != nullptr)
            hid_Init();
    });
}

// Returns 0 without sending when the library left the slot empty.
int hard_panel::send_ui_para (const UIPara& block) { return api().hid_SendUIPara != nullptr ? api().hid_SendUIPara (block) : 0; }

int hard_panel::set_p37_mic (const P37Mic& mic) { return api().hid_SetP37Mic != nullptr ? api().hid_SetP37Mic (mic) : 0; }

int hard_panel::set_p37_setting (const P37Setting& setting)
{
    return api().hid_SetP37Setting != nullptr ? api().hid_SetP37Setting (setting) : 0;
}

int hard_panel::set_env (std::uint8_t environment, std::uint8_t second)
{
    return api().hid_SetEnv != nullptr ? api().hid_SetEnv (environment, second) : 0;
}

bool hard_panel::change_ui_para (const std::function<void (UIPara&)>& edit)
{
    // The edit works on a copy, so an edit that writes the values already held sends nothing and
    // returns false. Side effects inside the edit, such as a page updating its buttons, still
    // happen.
    auto working = uiPara;
    edit (working);

    if (working == uiPara)
        return false;

    uiPara = working;
    send_ui_para (uiPara);
    return true;
}

void hard_panel::update_mode_buttons()
{
    for (auto& button : modeButtons)
        button->setToggleState (false, juce::dontSendNotification);

    // A byte above 5 leaves all six buttons off.
    const auto mode = uiPara[ui_para::kVoiceMode];

    if (mode <= 5)
        modeButtons[mode]->setToggleState (true, juce::dontSendNotification);
}

void hard_panel::clear_peer_info() { peerInfo = DeviceInfo {}; }

void hard_panel::set_mode (int mode)
{
    // Out-of-range and unchanged modes are ignored, so a click on the lit mode sends nothing.
    if (mode < 0 || mode > 5 || mode == uiPara[ui_para::kVoiceMode])
        return;

    uiPara[ui_para::kVoiceMode] = static_cast<std::uint8_t> (mode);
    send_ui_para (uiPara);
    update_mode_buttons();
}

juce::String hard_panel::battery_level_text (int value)
{
    // The thresholds fall from 401. E.g. battery byte 178 gives 378 and "4", and byte 160 gives
    // 360 and "1".
    if (value >= 401)
        return "6";
    if (value >= 390)
        return "5";
    if (value >= 378)
        return "4";
    if (value >= 374)
        return "3";
    if (value >= 361)
        return "2";
    return "1";
}

void hard_panel::paint (juce::Graphics& g)
{
    const auto background = LoadPicture ("PANEL/hd.jpg");

    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

void hard_panel::buttonClicked (juce::Button* button)
{
    // A toggle switching off is ignored; only a button turned on chooses a mode.
    if (! button->getToggleState())
        return;

    for (int mode = 0; mode < 6; ++mode)
        if (modeButtons[(size_t) mode].get() == button)
            set_mode (mode);
}

void hard_panel::on_hid_event (int code, int)
{
    // The library calls in synchronously; acting here could re-enter it, so only post.
    if (GetHardPanel() != nullptr)
        post_hid_callback (code);
}

void hard_panel::post_hid_callback (int code)
{
    // Posts to whichever panel is registered, which need not be this one. The code travels as text
    // in the message parameter.
    if (auto* target = GetHardPanel())
    {
        PostMyMessage (*target, "hid_callback", juce::String (code));
        juce::Logger::writeToLog ("sendToUI=" + juce::String (code));
    }
}

void hard_panel::handleMessage (const juce::Message& message)
{
    const auto* m = AsMyMessage (message);

    if (m == nullptr || m->name != "hid_callback")
        return;

    const int code = m->getParam().getIntValue();
    std::printf ("handleMessage[%d]\n", code);
    std::fflush (stdout);
    handle_status (code);
}

// Null when the panel is not a direct child of a left_panel. The status handling below then
// updates its own state but does not call or post to a parent.
left_panel* hard_panel::parent_panel() const { return dynamic_cast<left_panel*> (getParentComponent()); }

void hard_panel::post_to_parent (const juce::String& name, const juce::String& param)
{
    if (auto* parent = parent_panel())
        PostMyMessage (*parent, name, param);
}

void hard_panel::handle_status (int code)
{
    auto* parent = parent_panel();

    switch (code)
    {
        case HID_STATUS_DISCONNECTED:
            // A disconnect zeroes every byte, forgets both identities, resets the device-name
            // filter to "QD" and returns to noDevice. The next HID_STATUS_CONNECTED can then start
            // the sequence again.
            uiPara.fill (0);
            deviceInfo = DeviceInfo {};
            peerInfo = DeviceInfo {};
            if (parent != nullptr)
                parent->close_when_device_off();
            SetDeviceNameFilter ("QD");
            connectionState = noDevice;
            CloseRecorderAudioDevice();
            break;

        case HID_STATUS_DEVICE_INFO:
            if (api().hid_GetDeviceInfo != nullptr)
            {
                api().hid_GetDeviceInfo (deviceInfo);
                const auto* b = reinterpret_cast<const unsigned char*> (deviceInfo.model);
                std::printf ("buffer[%02x-%02x-%02x-%02x-%02x-%02x]\n", b[0], b[1], b[2], b[3], b[4], b[5]);
                std::fflush (stdout);
                const auto model = modelText (deviceInfo);
                juce::Logger::writeToLog ("set_device_type:" + model);

                // An empty model would make the filter match every audio device.
                if (model.isNotEmpty())
                    SetDeviceNameFilter (model);
            }
            break;

        case HID_STATUS_NEW_PARA:
            if (api().hid_GetUIPara != nullptr)
            {
                // The first block after a connect moves waitingForBlock to deviceOn and opens the
                // parent panel; later blocks only notify the parent.
                api().hid_GetUIPara (uiPara);
                post_to_parent ("hard_have_new_para");

                if (connectionState == waitingForBlock)
                {
                    connectionState = deviceOn;
                    if (parent != nullptr)
                        parent->open_when_device_on();
                }
            }
            break;

        case HID_STATUS_BATTERY:
            if (api().hid_GetUIPara != nullptr)
            {
                api().hid_GetUIPara (uiPara);
                // The parent gets the level text for the battery byte plus 200, e.g. byte 190
                // gives 390 and "5".
                post_to_parent ("hard_have_battery_para", battery_level_text (uiPara[ui_para::kBattery] + 200));
            }
            break;

        case HID_STATUS_CONNECTED:
            // Only the first connect after noDevice counts; repeats while waiting or on are
            // ignored.
            if (connectionState == noDevice)
            {
                connectionState = waitingForBlock;
                if (parent != nullptr)
                    parent->open_when_device_connect();
            }
            break;

        case HID_STATUS_TIMEOUT:
            show_timeout_alert();
            break;

        case HID_STATUS_PEER_INFO:
            if (api().hid_GetPeerInfo != nullptr)
            {
                api().hid_GetPeerInfo (peerInfo);
                post_to_parent ("hard_have_new_connect");
            }
            break;

        case HID_STATUS_LINK_STATE:
            if (api().hid_GetUIPara != nullptr)
            {
                api().hid_GetUIPara (uiPara);
                // A wireless-link byte of 0 drops the state back to waitingForBlock, so the next
                // new block runs open_when_device_on again.
                if (uiPara[ui_para::kWirelessLink] == 0)
                    connectionState = waitingForBlock;
                post_to_parent ("hard_have_new_connect");
            }
            break;

        case HID_STATUS_NO_PERMISSION:
            if (api().hid_GetNoPermission != nullptr)
                post_to_parent ("hard_have_no_permission", api().hid_GetNoPermission() != 0 ? "1" : "0");
            break;

        default:
            break;
    }
}

void hard_panel::show_timeout_alert()
{
    // The title and the message are each passed to InLanguage in English and in Chinese.
    ShowAppAlert (juce::MessageBoxIconType::InfoIcon,
                  InLanguage ("Tip", "提示"),
                  InLanguage ("HID communication timed out twice. Please unplug and re-plug the USB microphone to reconnect",
                              "HID两次通信超时，请将USB麦与电脑断开连接，然后再连接上（USB线拔插一下）"));
}
