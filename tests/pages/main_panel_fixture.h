/*
 * Builds left_panel without a display and drives it as a HID device would. SetUp clears
 * DeviceDouble, gives the app a fresh data folder, makes audio managers that create no device
 * types, and routes the HID library to a ScriptedHidManager with its output discarded. build()
 * constructs the panel and only then points the HardApi entries at DeviceDouble, whose static
 * members record what the panel sends. Statuses go in through hard_panel::on_hid_event and take
 * effect when settle() drains the message queue. TearDown undoes SetUp and destroys the panel
 * first.
 */
#pragma once

// A main panel built headless, its HID library on a scripted manager with no device,
// and the entry points that reach the device replaced by recorders.
#include "MessageDrain.h"
#include "ScriptedHid.h"
#include "device_link/HardApi.h"
#include "device_link/HidLibraryFunctions.h"
#include "pages/HardPanel.h"
#include "pages/LeftPanel.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"
#include "shell/IniStore.h"
#include "shell/MyMessage.h"

#include <gtest/gtest.h>

#include <vector>

// Static state is shared by every test in the process, so SetUp calls reset() before each one;
// each entry point reports success by returning 1.
struct DeviceDouble
{
    static inline std::vector<UIPara> sent;
    static inline std::vector<std::pair<int, int>> environments;
    // What hid_GetUIPara hands out; set it before the status that makes the panel read the device.
    static inline UIPara block {};
    static inline std::string model = "QD4";

    static std::int32_t send (const UIPara& b)
    {
        sent.push_back (b);
        return 1;
    }
    static std::int32_t get (UIPara& b)
    {
        b = block;
        return 1;
    }
    static std::int32_t setEnv (std::uint8_t e, std::uint8_t s)
    {
        environments.emplace_back (e, s);
        return 1;
    }
    static std::int32_t info (DeviceInfo& i)
    {
        // Reads model at call time, so changing it before HID_STATUS_DEVICE_INFO changes the model
        // the panel learns.
        i = makeDeviceInfo ("Mic", model, "1", "1", "SN");
        return 1;
    }
    static std::int32_t peer (DeviceInfo& i)
    {
        i = makeDeviceInfo ("Peer", "RL5", "1", "1", "SN2");
        return 1;
    }

    static void reset()
    {
        sent.clear();
        environments.clear();
        block = {};
        model = "QD4";
    }
};

/** A manager with no device types: opening audio does nothing here. */
class SilentAudioManager : public juce::AudioDeviceManager
{
    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>&) override {}
};

class MainPanelTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    juce::TemporaryFile dataHolder, resourcesHolder;
    std::shared_ptr<ScriptedHidManager> manager = std::make_shared<ScriptedHidManager>();
    std::unique_ptr<left_panel> panel;

    void SetUp() override
    {
        DeviceDouble::reset();
        // TemporaryFile only names a path; the folder must exist before the app writes settings
        // under it.
        dataHolder.getFile().createDirectory();
        SetAppRootsForTesting (dataHolder.getFile(), resourcesHolder.getFile());
        SetAudioDeviceManagerFactoryForTesting ([] { return std::make_unique<SilentAudioManager>(); });
        auto services = MakeMessageLoopHidServices ([this] { return std::static_pointer_cast<hid::HidManager> (manager); });
        services.writeOutput = [] (const char*) {};
        hid_SetServices (services);
    }

    void build()
    {
        panel = std::make_unique<left_panel>();
        auto& api = GetHardApi();
        api.hid_SendUIPara = DeviceDouble::send;
        api.hid_GetUIPara = DeviceDouble::get;
        api.hid_SetEnv = DeviceDouble::setEnv;
        api.hid_GetDeviceInfo = DeviceDouble::info;
        api.hid_GetPeerInfo = DeviceDouble::peer;
    }

    void TearDown() override
    {
        // The panel goes first so that anything it sends while closing still reaches DeviceDouble
        // before HardApi is reset.
        panel.reset();
        hid_SetServices ({});
        GetHardApi() = HardApi {};
        ResetEnvironmentForTesting();
        SetAppRootsForTesting ({}, {});
        dataHolder.getFile().deleteRecursively();
    }

    hard_panel& hard() { return *panel->get_hard_panel(); }

    /** The library raises a status: hard_panel hears it and acts on a later turn. */
    void status (int code)
    {
        hard().on_hid_event (code, 0);
        settle();
    }

    static void settle() { EXPECT_TRUE (DrainMessages()); }

    /** Plugs in a device with this model and block and waits until the panel is on. */
    void connect (const std::string& model, const UIPara& block)
    {
        DeviceDouble::model = model;
        DeviceDouble::block = block;
        status (HID_STATUS_CONNECTED);
        status (HID_STATUS_DEVICE_INFO);
        status (HID_STATUS_NEW_PARA);
        // Cleared so that a test counts only the blocks its own actions send.
        DeviceDouble::sent.clear();
    }

    /** The device reports a changed block. */
    void deviceBlock (const UIPara& block)
    {
        DeviceDouble::block = block;
        status (HID_STATUS_NEW_PARA);
    }

    // Flips the toggle with a synchronous notification, so the panel's handlers have already run
    // when this returns; on a lit button the flip asks to turn it off.
    static void click (juce::Button& button) { button.setToggleState (! button.getToggleState(), juce::sendNotificationSync); }
    static void move (juce::Slider& slider, int value) { slider.setValue (value, juce::sendNotificationSync); }

    // Starts from a zeroed block with the two colour bytes at 1, then applies the pairs in order,
    // so {{3, 5}} gives byte 3 = 5; a pair may override a colour byte, and values are cast to a
    // byte.
    static UIPara blockWith (std::initializer_list<std::pair<int, int>> bytes)
    {
        UIPara block {};
        block[ui_para::kLightColour] = 1;
        block[ui_para::kBreathingColours] = 1;
        for (auto [index, value] : bytes)
            block[(size_t) index] = (std::uint8_t) value;
        return block;
    }
};
