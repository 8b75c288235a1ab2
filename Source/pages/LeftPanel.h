#pragma once

#include "engine/ParaBlocks.h"
#include "looks/HardSetLook.h"
#include "looks/LinearSliderLooks.h"
#include "looks/ModeBtnLookfeel.h"
#include "pages/PanelRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class hard_panel;
class olvanq_eq3_set;
class olvanq_led_set;
class special_voice_panel;
class olvanq_zdy_set;
class olvanq_about_set;
class record_panel;

/** The window's whole content: the device panel on the left (pictures, status, level
    controls, switches, navigation and the page area) and, at x 1008, the room of the
    sound-effect pad that only the wide window shows. */
class left_panel : public juce::Component,
                   public juce::Slider::Listener,
                   public juce::Button::Listener,
                   public juce::MessageListener,
                   public juce::Timer
{
public:
    left_panel();
    ~left_panel() override;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;
    void sliderValueChanged (juce::Slider*) override;
    void handleMessage (const juce::Message&) override;
    void buttonClicked (juce::Button*) override;

    void select_page (std::uint8_t page);
    void set_controls_enabled (bool enabled);
    panel_rules::ModelClass model_class() const;

    void refresh_from_ui_para (int withConnect);
    void open_when_device_connect();
    void open_when_device_on();
    void close_when_device_off();

    // For tests: the controls by the names the device pages use.
    hard_panel* get_hard_panel() const noexcept { return hardPanel.get(); }
    juce::Slider& level_slider (int index) { return *levelSliders[(size_t) index]; }
    juce::Label& level_label (int index) { return *levelLabels[(size_t) index]; }
    juce::ToggleButton& mute_btn (int index) { return *muteButtons[(size_t) index]; }
    juce::ToggleButton& nav_btn (int index) { return *navButtons[(size_t) index]; }
    std::uint8_t get_current_page() const noexcept { return currentPage; }
    /** The pages other than the device page are built on first use. */
    juce::Component* page_component (int page);
    special_voice_panel* pad_column();
    olvanq_zdy_set* preset_page();
    olvanq_about_set* about_page();

    /** Builds the pages other than the device page, and the pad column, unless they
        exist; the panel does this once the window has drawn its first frame. */
    void build_pages();

    enum SwitchButton
    {
        switch_a_on,
        switch_a_off,
        switch_c_on,
        switch_c_off,
        switch_b_on,
        switch_b_off
    };
    juce::ToggleButton& switch_btn (SwitchButton which) { return *switchButtons[(size_t) which]; }
    juce::ToggleButton& duck_switch() { return *duckSwitch; }
    juce::ToggleButton& duck_level_btn (int index) { return *duckLevelButtons[(size_t) index]; }
    juce::ToggleButton& denoise_switch() { return *denoiseSwitch; }
    /** 0 and 1 the classic levels, 2 and 3 the AI modes. */
    juce::ToggleButton& denoise_btn (int index) { return *denoiseButtons[(size_t) index]; }
    juce::ToggleButton& head_on_btn() { return *headOn; }
    juce::ToggleButton& head_off_btn() { return *headOff; }
    juce::ToggleButton& head_pair_btn() { return *headPair; }
    juce::ToggleButton& main_pair_btn() { return *mainPair; }
    juce::ImageButton& status_pic() { return *statusPic; }
    juce::ImageButton& device_pic() { return *devicePic; }
    juce::ImageButton& main_state_pic() { return *mainStatePic; }
    juce::ImageButton& head_state_pic() { return *headStatePic; }
    juce::ToggleButton& battery_btn() { return *batteryButton; }
    /** Says that the microphone was found but may not be opened, and how to allow it;
        shown in the device picture's place only while that is so. */
    juce::Label& no_permission_label() { return *noPermissionLabel; }
    int get_anim_frame() const noexcept { return animFrame; }

    /** Runs the desktop's sound settings; replaceable so tests can count the calls. */
    std::function<void()> openSoundSettings;

private:
    using Toggle = std::unique_ptr<juce::ToggleButton>;

    void add_toggle (Toggle& slot, juce::LookAndFeel& look, juce::Rectangle<int> bounds);
    /** An on/off button drawn by buttonLook from the four pictures of a folder. */
    void add_picture_toggle (Toggle& slot, const juce::String& folder, juce::Rectangle<int> bounds);
    void place_toggle (juce::ToggleButton& button, juce::LookAndFeel& look, juce::Rectangle<int> bounds, bool listen);
    void show_battery_level (int level);
    void add_no_permission_label();
    void show_no_permission (bool refused);
    /** select_page without storing the page. */
    void show_page (std::uint8_t page);
    using Picture = look_images::PictureOnFirstUse;
    void add_picture (std::unique_ptr<juce::ImageButton>& slot, Picture& picture, juce::Rectangle<int> bounds);
    static void show_picture (juce::ImageButton& button, Picture& picture);
    void set_level_controls (int index, int level);
    panel_rules::LevelControl level_control (int index, std::uint8_t level) const;
    void show_level_control (int index, const panel_rules::LevelControl& control);
    bool handle_control_click (juce::Button* button, UIPara& block);
    void show_transmitter_picture (const UIPara& block);
    void show_receiver_picture (const UIPara& block, bool otherStatesMeanUnconnected);
    hard_panel* device() const;
    /** The pages that exist so far, the device page first. */
    juce::Array<juce::Component*> built_pages() const;

    // The looks come first: members are destroyed in reverse order, so every look
    // outlives the controls drawn with it.
    // One look draws every on/off button, each from its own pictures.
    mode_btn_lookfeel buttonLook;
    Linear_slider_look sliderLook;
    hard_set_look pairLook;

    // Navigation
    std::array<Toggle, 6> navButtons;

    // Pages (the others join as they are built). They go after the device controls and
    // hard_panel goes last of them: its destructor sends the final block and closes the
    // device library.
    std::unique_ptr<hard_panel> hardPanel;
    std::unique_ptr<record_panel> recordPage;
    std::unique_ptr<special_voice_panel> padColumn;
    std::unique_ptr<olvanq_eq3_set> eqPage;
    std::unique_ptr<olvanq_led_set> ledPage;
    std::unique_ptr<olvanq_zdy_set> presetPage;
    std::unique_ptr<olvanq_about_set> aboutPage;

    // Levels
    std::array<std::unique_ptr<juce::Slider>, 4> levelSliders;
    std::array<std::unique_ptr<juce::Label>, 4> levelLabels;
    std::array<Toggle, 4> muteButtons;

    // Switches, in the order of SwitchButton
    std::array<Toggle, 6> switchButtons;

    // Ducking
    Toggle duckSwitch;
    std::array<Toggle, panel_rules::kDuckLevelCount> duckLevelButtons;

    // Noise reduction
    Toggle denoiseSwitch;
    std::array<Toggle, panel_rules::kDenoiseButtonCount> denoiseButtons;

    // Wireless
    Toggle headOn, headOff, headPair, mainPair;
    std::unique_ptr<juce::ImageButton> mainStatePic, headStatePic;
    Picture headClose { "wirestate/head_close.png" }, headWork { "wirestate/head_work.png" }, headPairing { "wirestate/head_pair.png" },
        mainConnected { "wirestate/main_connected.png" }, mainUnconnect { "wirestate/main_unconnect.png" },
        mainPairing { "wirestate/main_pair.png" };

    // Battery
    std::unique_ptr<PictureToggleButton> batteryButton;

    // Status
    std::unique_ptr<juce::ImageButton> statusPic;
    std::array<Picture, 3> connectingPictures { Picture ("PANEL/connecting.png"),
                                                Picture ("PANEL/connecting1.png"),
                                                Picture ("PANEL/connecting2.png") };
    Picture noConnect { "PANEL/noconnect.png" }, connectedPicture { "PANEL/connect.png" }, rl7Connected { "PANEL/rl7connect.png" };
    std::unique_ptr<juce::ImageButton> devicePic;
    Picture devicePresent { "PANEL/qd4.png" }, deviceAbsent { "PANEL/qd4off.png" };
    std::unique_ptr<juce::Label> noPermissionLabel;

    // State
    std::uint8_t currentPage = 0;
    std::uint8_t duckLevelMemory = 0;
    std::uint8_t denoiseClassicMemory = 0;
    std::uint8_t denoiseAiMemory = 0;
    std::array<std::uint8_t, 4> levelMemory { panel_rules::kUnlearnedLevel,
                                              panel_rules::kUnlearnedLevel,
                                              panel_rules::kUnlearnedLevel,
                                              panel_rules::kUnlearnedLevel }; // bytes 3, 4, 5, 6
    int animFrame = 0;
    bool controlsEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (left_panel)
};
