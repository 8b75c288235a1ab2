/*
 * Builds the EQ page: eleven preset toggle buttons, each with its own look taken from its folder,
 * and two level sliders with percentage labels. Clicks and slider moves write into the hard
 * panel's UI parameter block through change_ui_para. refresh_from_ui_para copies the block back
 * into the controls without notifying listeners. Every handler returns early while GetHardPanel
 * gives null.
 */
#include "pages/EqPage.h"
#include "looks/PictureLoader.h"
#include "pages/HardPanel.h"
#include "shell/AppEnvironment.h"

namespace
{
constexpr int levelBytes[2] = { ui_para::kEqLevel1, ui_para::kEqLevel2 };

// Button 0's place and size; the rest follow in rows of 4, 4 and 3, 2 pixels apart
// within a row and 43 pixels from row to row.
juce::Rectangle<int> presetBounds (int k)
{
    constexpr int x0 = 50, y0 = 70, w = 82, h = 26;
    // Button 5 sits at x 50 + 84 = 134, y 70 + 43 = 113, and button 10 at x 218, y 156.
    return { x0 + (k % 4) * (w + 2), y0 + (k / 4) * 43, w, h };
}

const juce::Rectangle<int> sliderBounds[2] = { { 528, 63, 200, 50 }, { 528, 139, 200, 50 } };
} // namespace

olvanq_eq3_set::olvanq_eq3_set()
{
    for (int k = 0; k < eq_led_rules::kEqPresetCount; ++k)
        presetLooks[(size_t) k].set_images_from_folder (presetFolders[k]);

    for (int k = 0; k < eq_led_rules::kEqPresetCount; ++k)
    {
        auto button = std::make_unique<juce::ToggleButton>();
        button->addListener (this);
        button->setBounds (presetBounds (k));
        // Each button gets a look of its own because these are plain ToggleButtons, and one shared
        // mode_btn_lookfeel would show a single picture set for all of them.
        button->setLookAndFeel (&presetLooks[(size_t) k]);
        addAndMakeVisible (*button);
        presetButtons[(size_t) k] = std::move (button);
    }

    for (int i = 0; i < 2; ++i)
    {
        auto slider = std::make_unique<juce::Slider> ("new slider");
        addAndMakeVisible (*slider);
        // Levels run from 0 to 15 in whole steps, so getValue yields an integer that fits a byte.
        slider->setRange (0.0, eq_led_rules::kEqMaxLevel, 1.0);
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
        slider->addListener (this);
        slider->setBounds (sliderBounds[i]);
        slider->setLookAndFeel (&sliderLook);
        sliders[(size_t) i] = std::move (slider);

        const auto& b = sliderBounds[i];
        auto label = std::make_unique<juce::Label> (juce::String(), juce::String());
        label->setText ("0", juce::dontSendNotification);
        // The label sits 20 pixels right of its slider and 15 pixels down, for example x 748, y 78
        // for the first slider.
        label->setBounds (b.getRight() + 20, b.getY() + 15, 60, 20);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setJustificationType (juce::Justification::left);
        label->setFont (juce::Font (18.0f, juce::Font::plain));
        addAndMakeVisible (*label);
        labels[(size_t) i] = std::move (label);
    }
}

olvanq_eq3_set::~olvanq_eq3_set()
{
    for (auto& button : presetButtons)
        button->removeListener (this);
    for (auto& slider : sliders)
        slider->removeListener (this);
}

void olvanq_eq3_set::paint (juce::Graphics& g)
{
    const auto background = LoadPicture ("PANEL/eq.jpg");
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

void olvanq_eq3_set::buttonClicked (juce::Button* button)
{
    auto* hard = GetHardPanel();
    if (hard == nullptr)
        return;

    // The scan finds which preset was clicked; a button that is not among them leaves the block
    // untouched.
    int clicked = -1;
    for (int k = 0; k < eq_led_rules::kEqPresetCount; ++k)
        if (presetButtons[(size_t) k].get() == button)
            clicked = k;
    if (clicked < 0)
        return;

    // The click has already flipped the button; a click on the lit preset must leave it lit.
    button->setToggleState (true, juce::dontSendNotification);

    // The lit buttons follow the block only when change_ui_para reports success; otherwise only
    // the clicked button's forced state changes.
    if (hard->change_ui_para ([clicked] (UIPara& block) { block[ui_para::kEqPreset] = static_cast<std::uint8_t> (clicked); }))
        select_preset_button (hard->get_ui_para());
}

void olvanq_eq3_set::sliderValueChanged (juce::Slider* slider)
{
    auto* hard = GetHardPanel();
    if (hard == nullptr)
        return;

    for (int i = 0; i < 2; ++i)
    {
        if (sliders[(size_t) i].get() != slider)
            continue;

        // Level 7 shows as 46%, because 7 * 100 / 15 truncates 46.67.
        const auto level = static_cast<std::uint8_t> (static_cast<int> (slider->getValue()));
        labels[(size_t) i]->setText (eq_led_rules::EqLevelText (level), juce::dontSendNotification);
        // Each move is written to the block at once: the first slider to kEqLevel1 and the second
        // to kEqLevel2.
        hard->change_ui_para ([i, level] (UIPara& block) { block[(size_t) levelBytes[i]] = level; });
    }
}

void olvanq_eq3_set::select_preset_button (const UIPara& block)
{
    const int lit = eq_led_rules::LitEqPreset (block);
    for (int k = 0; k < eq_led_rules::kEqPresetCount; ++k)
        presetButtons[(size_t) k]->setToggleState (k == lit, juce::dontSendNotification);
}

void olvanq_eq3_set::refresh_from_ui_para()
{
    auto* hard = GetHardPanel();
    if (hard == nullptr)
        return;

    const auto block = hard->get_ui_para();
    // dontSendNotification keeps these updates away from sliderValueChanged, so a refresh writes
    // nothing back to the block, and the labels are set separately below.
    sliders[1]->setValue (block[ui_para::kEqLevel2], juce::dontSendNotification);
    sliders[0]->setValue (block[ui_para::kEqLevel1], juce::dontSendNotification);
    for (int i = 0; i < 2; ++i)
        labels[(size_t) i]->setText (eq_led_rules::EqLevelText (block[(size_t) levelBytes[i]]), juce::dontSendNotification);
    select_preset_button (block);
}
