#pragma once

#include "engine/ParaBlocks.h"
#include "looks/LinearSliderLooks.h"
#include "looks/ModeBtnLookfeel.h"
#include "pages/EqLedRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The EQ page: eleven presets (byte 21) and two levels from 0 to 15 (bytes 1 and 2).
    It keeps no device state: every change goes through the device session's shared
    block, and a refresh sets the controls from it. */
class olvanq_eq3_set : public juce::Component, public juce::Slider::Listener, public juce::Button::Listener
{
public:
    olvanq_eq3_set();
    ~olvanq_eq3_set() override;

    void paint (juce::Graphics&) override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    /** Sets the sliders, labels and preset buttons from the device session's block;
        never sends. */
    void refresh_from_ui_para();

    // For tests and the test build.
    juce::ToggleButton& preset_btn (int k) { return *presetButtons[(size_t) k]; }
    juce::Slider& level_slider (int i) { return *sliders[(size_t) i]; }
    juce::Label& level_label (int i) { return *labels[(size_t) i]; }

    static constexpr const char* presetFolders[eq_led_rules::kEqPresetCount] = { "eq/eq/",           "eq/MaleBass/",   "eq/MaleMidtone/",
                                                                                 "eq/MaleTreble/",   "eq/FemaleBass/", "eq/FemaleMidtone/",
                                                                                 "eq/FemaleTreble/", "eq/Stream/",     "eq/Radio/",
                                                                                 "eq/Performance/",  "eq/Commentary/" };

private:
    void select_preset_button (const UIPara& block);

    // The looks come first so that they outlive the controls that draw with them.
    std::array<mode_btn_lookfeel, eq_led_rules::kEqPresetCount> presetLooks;
    Linear_slider_look_v5 sliderLook;

    std::array<std::unique_ptr<juce::ToggleButton>, eq_led_rules::kEqPresetCount> presetButtons;
    std::array<std::unique_ptr<juce::Slider>, 2> sliders; // byte 1, byte 2
    std::array<std::unique_ptr<juce::Label>, 2> labels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (olvanq_eq3_set)
};
