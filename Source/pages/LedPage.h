#pragma once

#include "engine/ParaBlocks.h"
#include "looks/LinearSliderLooks.h"
#include "looks/ModeBtnLookfeel.h"
#include "pages/EqLedRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The light page: light mode (byte 16), the single colour (byte 17), the Breath colour
    set (byte 18) and the brightness (byte 19). Like the EQ page it keeps no device
    state and changes the device only through the device session's shared block. */
class olvanq_led_set : public juce::Component, public juce::Slider::Listener, public juce::Button::Listener
{
public:
    olvanq_led_set();
    ~olvanq_led_set() override;

    void paint (juce::Graphics&) override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    /** Sets the buttons, the slider and the label from the device session's block;
        never sends. */
    void refresh_from_ui_para();

    // For tests and the test build. Light modes in byte-16 order (off, on, Breath,
    // Cycle); colours left to right (White ... Orange).
    juce::ToggleButton& mode_btn (int mode) { return *modeButtons[(size_t) mode]; }
    juce::ToggleButton& colour_btn (int i) { return *colourButtons[(size_t) i]; }
    juce::Slider& brightness_slider() { return *brightnessSlider; }
    juce::Label& brightness_label() { return *brightnessLabel; }

    static constexpr const char* modeFolders[eq_led_rules::kLightModeCount] = { "RGBLight/off/",
                                                                                "RGBLight/on/",
                                                                                "RGBLight/Breath/",
                                                                                "RGBLight/Cycle/" };
    static constexpr const char* colourFolders[eq_led_rules::kColourCount] = { "RGBLight/White/", "RGBLight/SkyBlue/", "RGBLight/Green/",
                                                                               "RGBLight/Blue/",  "RGBLight/Yellow/",  "RGBLight/Purple/",
                                                                               "RGBLight/Red/",   "RGBLight/Orange/" };

private:
    void update_light_buttons (const UIPara& block);
    juce::ToggleButton& add_button (std::unique_ptr<juce::ToggleButton>& slot, mode_btn_lookfeel& look, const char* folder,
                                    juce::Rectangle<int> bounds);

    // The looks come first so that they outlive the controls that draw with them.
    std::array<mode_btn_lookfeel, eq_led_rules::kLightModeCount> modeLooks;
    std::array<mode_btn_lookfeel, eq_led_rules::kColourCount> colourLooks;
    Linear_slider_look_v4 sliderLook;

    std::array<std::unique_ptr<juce::ToggleButton>, eq_led_rules::kLightModeCount> modeButtons;
    std::array<std::unique_ptr<juce::ToggleButton>, eq_led_rules::kColourCount> colourButtons;
    std::unique_ptr<juce::Slider> brightnessSlider;
    std::unique_ptr<juce::Label> brightnessLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (olvanq_led_set)
};
