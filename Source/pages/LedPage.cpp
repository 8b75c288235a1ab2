/*
 * Builds the light page's mode buttons, colour buttons and brightness slider, and keeps them in
 * step with the shared block held by the registered hard panel. Clicks and slider moves go through
 * change_ui_para. For light modes and colours, its edit sets the byte and redraws the buttons from
 * the edited block. refresh_from_ui_para redraws everything from the shared block without sending.
 */
#include "pages/LedPage.h"
#include "looks/PictureLoader.h"
#include "pages/HardPanel.h"
#include "shell/AppEnvironment.h"

namespace rules = eq_led_rules;

namespace
{
// Light-mode buttons are 74 pixels square, 113 apart; colour buttons 60 square, 90 apart.
juce::Rectangle<int> modeBounds (int mode) { return { 184 + 113 * mode, 30, 74, 74 }; }
// E.g. light mode 2 sits at x 410 and colour 3 at x 336. The slider sits 16 pixels below the
// colour row, at y 198.
juce::Rectangle<int> colourBounds (int i) { return { 66 + 90 * i, 122, 60, 60 }; }
const juce::Rectangle<int> sliderBounds { 190, 122 + 60 + 16, 444, 12 };
} // namespace

olvanq_led_set::olvanq_led_set()
{
    for (int mode = 0; mode < rules::kLightModeCount; ++mode)
        add_button (modeButtons[(size_t) mode], modeLooks[(size_t) mode], modeFolders[mode], modeBounds (mode));
    for (int i = 0; i < rules::kColourCount; ++i)
        add_button (colourButtons[(size_t) i], colourLooks[(size_t) i], colourFolders[i], colourBounds (i));

    brightnessSlider = std::make_unique<juce::Slider> ("new slider");
    addAndMakeVisible (*brightnessSlider);
    brightnessSlider->setRange (0.0, rules::kMaxBrightness, 1.0);
    brightnessSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    brightnessSlider->setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
    brightnessSlider->addListener (this);
    brightnessSlider->setBounds (sliderBounds);
    brightnessSlider->setLookAndFeel (&sliderLook);

    brightnessLabel = std::make_unique<juce::Label> (juce::String(), juce::String());
    brightnessLabel->setText ("0", juce::dontSendNotification);
    // The label sits 20 pixels right of the slider's end and 4 pixels above its top.
    brightnessLabel->setBounds (sliderBounds.getRight() + 20, sliderBounds.getY() - 4, 60, 20);
    brightnessLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    brightnessLabel->setJustificationType (juce::Justification::left);
    brightnessLabel->setFont (juce::Font (18.0f, juce::Font::plain));
    addAndMakeVisible (*brightnessLabel);

    // The new page shows whatever block the hard panel holds; with no panel registered, the
    // controls keep their defaults.
    refresh_from_ui_para();
}

olvanq_led_set::~olvanq_led_set()
{
    for (auto& button : modeButtons)
        button->removeListener (this);
    for (auto& button : colourButtons)
        button->removeListener (this);
    brightnessSlider->removeListener (this);
}

juce::ToggleButton& olvanq_led_set::add_button (std::unique_ptr<juce::ToggleButton>& slot, mode_btn_lookfeel& look, const char* folder,
                                                juce::Rectangle<int> bounds)
{
    slot = std::make_unique<juce::ToggleButton>();
    // Each button gets its own look, which loads that button's pictures from the folder.
    look.set_images_from_folder (folder);
    slot->setLookAndFeel (&look);
    slot->setBounds (bounds);
    slot->addListener (this);
    addAndMakeVisible (*slot);
    return *slot;
}

void olvanq_led_set::paint (juce::Graphics& g)
{
    const auto background = LoadPicture ("PANEL/led.jpg");
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

void olvanq_led_set::buttonClicked (juce::Button* button)
{
    auto* hard = GetHardPanel();
    if (hard == nullptr)
        return;

    // The button states are set inside the edit from the edited block, so they change even when
    // change_ui_para finds no byte differs and sends nothing.
    hard->change_ui_para ([this, button] (UIPara& block) {
        for (int mode = 0; mode < rules::kLightModeCount; ++mode)
        {
            if (modeButtons[(size_t) mode].get() == button)
            {
                block[ui_para::kLightMode] = static_cast<std::uint8_t> (mode);
                update_light_buttons (block);
                return;
            }
        }

        for (int i = 0; i < rules::kColourCount; ++i)
        {
            if (colourButtons[(size_t) i].get() != button)
                continue;

            // Breath is read from the block before the colour is applied. Whether the clicked
            // colour ends up lit is whatever rules::ClickColour returns.
            const bool breath = block[ui_para::kLightMode] == rules::lightBreath;
            const bool lit = rules::ClickColour (block, i);

            // One colour alone shows outside Breath; in Breath only the clicked one changes.
            if (! breath)
                for (auto& other : colourButtons)
                    other->setToggleState (false, juce::dontSendNotification);
            button->setToggleState (lit, juce::dontSendNotification);
            return;
        }
    });
}

void olvanq_led_set::sliderValueChanged (juce::Slider* slider)
{
    auto* hard = GetHardPanel();
    if (hard == nullptr || slider != brightnessSlider.get())
        return;

    // The slider moves in whole steps of 1, so truncating to int loses nothing.
    const auto brightness = static_cast<std::uint8_t> (static_cast<int> (slider->getValue()));
    brightnessLabel->setText (rules::BrightnessText (brightness), juce::dontSendNotification);
    // The label updates even when the byte is unchanged and nothing is sent.
    hard->change_ui_para ([brightness] (UIPara& block) { block[ui_para::kBrightness] = brightness; });
}

void olvanq_led_set::update_light_buttons (const UIPara& block)
{
    const auto shown = rules::LightButtonsFor (block);

    for (int mode = 0; mode < rules::kLightModeCount; ++mode)
        modeButtons[(size_t) mode]->setToggleState (mode == shown.litMode, juce::dontSendNotification);
    // A negative sliderEnabled leaves the slider's enabled state as it is.
    if (shown.sliderEnabled >= 0)
        brightnessSlider->setEnabled (shown.sliderEnabled == 1);

    for (int i = 0; i < rules::kColourCount; ++i)
    {
        auto& colour = *colourButtons[(size_t) i];
        colour.setEnabled (shown.coloursEnabled);
        colour.setToggleState (shown.litColours[(size_t) i], juce::dontSendNotification);
    }
}

void olvanq_led_set::refresh_from_ui_para()
{
    auto* hard = GetHardPanel();
    if (hard == nullptr)
        return;

    // Works on a copy of the block. dontSendNotification keeps sliderValueChanged from running, so
    // a refresh never sends.
    const auto block = hard->get_ui_para();
    update_light_buttons (block);
    brightnessSlider->setValue (block[ui_para::kBrightness], juce::dontSendNotification);
    brightnessLabel->setText (rules::BrightnessText (block[ui_para::kBrightness]), juce::dontSendNotification);
}
