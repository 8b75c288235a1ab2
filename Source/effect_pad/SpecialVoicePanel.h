#pragma once

#include "looks/LinearSliderLooks.h"
#include "looks/ModeBtnLookfeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class enum_panel;

/** The sound-effect pad's column in the wide window: the effect grid in a viewport, the
    effect volume, the hot-key switch pair and the MP3 import. */
class special_voice_panel : public juce::Component, public juce::Button::Listener, public juce::Slider::Listener
{
public:
    special_voice_panel();
    ~special_voice_panel() override;

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

    /** Stores "texiaoVol" or "texiaofast" in section "sset" as an integer. */
    void save_setting (const juce::String& key, const juce::String& value);

    enum_panel& getGrid() { return *grid; }
    juce::Viewport& getViewport() { return *viewport; }
    juce::Slider& getVolumeSlider() { return *volumeSlider; }
    juce::Label& getVolumeLabel() { return *volumeLabel; }
    juce::ToggleButton& getOnButton() { return *onButton; }
    juce::ToggleButton& getOffButton() { return *offButton; }
    juce::ToggleButton& getImportButton() { return *importButton; }

private:
    void switchOn();
    void switchOff();
    void importEffects();

    std::unique_ptr<juce::Viewport> viewport;
    enum_panel* grid = nullptr;
    std::unique_ptr<juce::Slider> volumeSlider;
    std::unique_ptr<juce::Label> volumeLabel;
    Linear_slider_look_v1 sliderLook;
    std::unique_ptr<juce::ToggleButton> importButton, onButton, offButton;
    mode_btn_lookfeel offLook, onLook, importLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (special_voice_panel)
};
