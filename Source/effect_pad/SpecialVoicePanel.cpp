/*
 * Builds the effect pad's column: a scrolling grid of effects, a volume slider with its percent
 * label, an on/off pair that enables the grid's hot keys, and an import button. Volume and the
 * hot-key switch are read from section "sset" when the panel is built and written back through
 * save_setting whenever they change. The panel keeps a raw pointer to the grid, but the viewport
 * owns it, so the grid must be detached before the viewport is destroyed. Importing copies the
 * chosen MP3 files into the sound directory and then has the grid reload every sound.
 */
#include "effect_pad/SpecialVoicePanel.h"
#include "effect_pad/EffectFiles.h"
#include "effect_pad/EnumPanel.h"
#include "effect_pad/HotKeyManager.h"
#include "effect_pad/PadDialogs.h"
#include "shell/AppAlert.h"
#include "shell/AppPaths.h"
#include "shell/IniStore.h"

special_voice_panel::special_voice_panel()
{
    viewport = std::make_unique<juce::Viewport>();
    viewport->setBounds (12, 148, 345, 388);
    viewport->setColour (juce::ScrollBar::thumbColourId, juce::Colour::fromRGB (0x4B, 0x51, 0x69));
    // The grid is created raw and handed to the viewport with ownership two lines below; the grid
    // member is only a non-owning alias.
    grid = new enum_panel();
    viewport->setScrollBarsShown (true, false, false, false);
    viewport->setViewedComponent (grid, true);
    addAndMakeVisible (*viewport);

    volumeSlider = std::make_unique<juce::Slider> ("new slider");
    addAndMakeVisible (*volumeSlider);
    // The range 0 to 100 in steps of 1 keeps the value a whole percent, so the int casts below
    // lose nothing.
    volumeSlider->setRange (0, 100, 1);
    volumeSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    volumeSlider->setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
    volumeSlider->addListener (this);
    volumeSlider->setBounds (126, 98, 120, 12);
    volumeSlider->setLookAndFeel (&sliderLook);

    // Starts as "0"; the "n%" text is only written by sliderValueChanged.
    volumeLabel = std::make_unique<juce::Label> (juce::String(), "0");
    // The 30-pixel-high label is raised by 10 so it sits roughly centred on the 12-pixel slider:
    // slider y 98 to 110, label y 88 to 118.
    volumeLabel->setBounds (volumeSlider->getRight() + 30, volumeSlider->getY() - 10, 60, 30);
    volumeLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    volumeLabel->setFont (juce::Font (18.0f, juce::Font::plain));
    volumeLabel->setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (*volumeLabel);

    offLook.set_images ("off//3.png", "off//4.png", "off//2.png", "off//1.png");
    onLook.set_images ("on//3.png", "on//4.png", "on//2.png", "on//1.png");

    onButton = std::make_unique<juce::ToggleButton>();
    onButton->setBounds (90, 22, 44, 28);
    onButton->setLookAndFeel (&onLook);
    // These initial states send no notification, so no listener runs before the saved setting is
    // applied below.
    onButton->setToggleState (true, juce::dontSendNotification);
    onButton->addListener (this);
    addAndMakeVisible (*onButton);

    offButton = std::make_unique<juce::ToggleButton>();
    offButton->setLookAndFeel (&offLook);
    offButton->setBounds (onButton->getRight() + 6, onButton->getY(), 44, 28);
    offButton->setToggleState (false, juce::dontSendNotification);
    offButton->addListener (this);
    addAndMakeVisible (*offButton);

    importLook.set_images ("import//3.png", "import//4.png", "import//2.png", "import//1.png");
    importButton = std::make_unique<juce::ToggleButton>();
    importButton->setBounds (260, 21, 98, 30);
    importButton->addListener (this);
    importButton->setLookAndFeel (&importLook);
    addAndMakeVisible (*importButton);

    // The setting is read with 50 passed as the fallback. The async notification makes
    // sliderValueChanged run later, which sets the label and writes the value back, so the grid's
    // volume is also set directly here.
    volumeSlider->setValue (ReadSetIniInt ("sset", "texiaoVol", 50), juce::sendNotificationAsync);
    grid->setVolume ((int) volumeSlider->getValue());

    // Hot keys start on only if the stored flag is non-zero and key listening is available.
    // Without access the off button is lit even when the setting holds 1, and the setting is not
    // rewritten.
    const bool on = ReadSetIniInt ("sset", "texiaofast", 0) != 0 && hasListenEventAccess();
    onButton->setToggleState (on, juce::dontSendNotification);
    offButton->setToggleState (! on, juce::dontSendNotification);
    grid->hotKeysEnabled = on;

    setSize (382, 574);
}

special_voice_panel::~special_voice_panel()
{
    // The viewport owns the grid and deletes it here; the grid stops the player and
    // empties the hot-key table as it goes.
    viewport->setViewedComponent (nullptr);
    // The alias is cleared because the object it pointed to was deleted by the line above.
    grid = nullptr;
    viewport.reset();

    // Controls before the looks that draw them.
    for (auto* b : { importButton.get(), onButton.get(), offButton.get() })
        b->setLookAndFeel (nullptr);
    importButton.reset();
    onButton.reset();
    offButton.reset();
    volumeLabel.reset();
    volumeSlider->setLookAndFeel (nullptr);
    volumeSlider.reset();
}

void special_voice_panel::sliderValueChanged (juce::Slider* slider)
{
    // Only the volume slider is handled; other sliders are ignored.
    if (slider != volumeSlider.get())
        return;

    const auto v = (int) slider->getValue();
    grid->setVolume (v);
    volumeLabel->setText (juce::String::formatted ("%d%%", v), juce::dontSendNotification);
    // The int goes through text and back, for example 75 becomes "75" and is stored as 75.
    save_setting ("texiaoVol", juce::String (v));
}

void special_voice_panel::save_setting (const juce::String& key, const juce::String& value)
{
    // Any other key is ignored without a write.
    if (key == "texiaoVol" || key == "texiaofast")
        WriteSetIniInt ("sset", key, value.getIntValue());
}

void special_voice_panel::buttonClicked (juce::Button* button)
{
    if (button == onButton.get() || button == offButton.get())
    {
        // The pair always shows one lit button: a click on the lit one keeps it lit.
        if (! button->getToggleState())
        {
            button->setToggleState (true, juce::dontSendNotification);
            return;
        }

        // At this point the clicked button has just become lit, so the handler only has to unlight
        // its partner and store the choice.
        if (button == onButton.get())
            switchOn();
        else
            switchOff();
    }
    else if (button == importButton.get())
    {
        importEffects();
    }
}

void special_voice_panel::switchOn()
{
    // When access is missing, the pair is forced back to off after the warning, the grid is left
    // as it is, and nothing is saved.
    if (! hasListenEventAccess())
    {
        const auto alert = keyListeningUnavailableAlert();
        pad_dialogs::Current().warn (alert.title, alert.text, alert.button);
        onButton->setToggleState (false, juce::dontSendNotification);
        offButton->setToggleState (true, juce::dontSendNotification);
        return;
    }

    offButton->setToggleState (false, juce::dontSendNotification);
    grid->hotKeysEnabled = true;
    save_setting ("texiaofast", "1");
}

void special_voice_panel::switchOff()
{
    onButton->setToggleState (false, juce::dontSendNotification);
    grid->hotKeysEnabled = false;
    save_setting ("texiaofast", "0");
}

void special_voice_panel::importEffects()
{
    // A click leaves the toggle button lit, so it is cleared first to act as a plain push button.
    importButton->setToggleState (false, juce::dontSendNotification);

    const auto title = InLanguage ("Please select MP3 sound effect files. You may select multiple files at once",
                                   "请选择音效MP3,如果有多个文件,请一并选择");
    // The SafePointer becomes null if the panel is deleted while the file chooser call is running,
    // so the import below never touches a destroyed panel.
    juce::Component::SafePointer<special_voice_panel> self (this);
    const auto chosen = pad_dialogs::Current().chooseMp3Files (title);

    if (self == nullptr || chosen.isEmpty())
        return;

    // Reloads the whole grid, not only the new files, so it shows whatever the import actually put
    // in the directory.
    effect_files::Import (chosen, juce::File (GetSoundDir()));
    grid->reloadAllSounds();
}
