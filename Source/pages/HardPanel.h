#pragma once

#include "device_link/DeviceInfo.h"
#include "device_link/HidEnvironment.h"
#include "engine/ParaBlocks.h"
#include "looks/ModeBtnLookfeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class left_panel;

/** The mode page, and the user interface's side of the device connection: it owns the
    HID library's life, receives its statuses, keeps the connection state, the device's
    and the peer's identity and the pages' shared copy of the parameter block. */
class hard_panel : public juce::Component, public juce::Button::Listener, public juce::MessageListener
{
public:
    enum ConnectionState
    {
        noDevice = 0,
        waitingForBlock = 1,
        deviceOn = 2
    };

    hard_panel();
    ~hard_panel() override;

    void paint (juce::Graphics&) override;
    void handleMessage (const juce::Message&) override;
    void buttonClicked (juce::Button*) override;

    // Wrappers of the library's entry points; 0 when the slot is empty.
    int send_ui_para (const UIPara& block);
    int set_p37_mic (const P37Mic& mic);
    int set_p37_setting (const P37Setting& setting);
    // `environment` is one of HidEnvironment.
    int set_env (std::uint8_t environment, std::uint8_t second);

    /** The one way every page changes the device: edit a copy of the shared block, and
        only when a byte differs store it and send it. Returns whether it sent. */
    bool change_ui_para (const std::function<void (UIPara&)>& edit);

    void update_mode_buttons();
    void refresh_from_ui_para() { update_mode_buttons(); }
    void clear_peer_info();
    void set_mode (int mode);

    void on_hid_event (int code, int value);
    void post_hid_callback (int code);

    const UIPara& get_ui_para() const noexcept { return uiPara; }
    int get_connection_state() const noexcept { return connectionState; }
    const DeviceInfo& get_device_info() const noexcept { return deviceInfo; }
    const DeviceInfo& get_peer_info() const noexcept { return peerInfo; }

    /** "1" to "6" for the value (battery byte + 200). */
    static juce::String battery_level_text (int value);

    static constexpr const char* modeFolders[6] = { "Preset", "game", "Broadcast", "Conference", "sing", "Custom" };

private:
    void bind_hard_api();
    void handle_status (int code);
    void show_timeout_alert();
    void post_to_parent (const juce::String& name, const juce::String& param = {});
    left_panel* parent_panel() const;

    static UIPara initial_ui_para();

    int connectionState = noDevice;
    UIPara uiPara = initial_ui_para();
    mode_btn_lookfeel modeLook; // draws each mode button from its own pictures
    std::array<std::unique_ptr<juce::ToggleButton>, 6> modeButtons;
    DeviceInfo deviceInfo {};
    DeviceInfo peerInfo {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (hard_panel)
};
