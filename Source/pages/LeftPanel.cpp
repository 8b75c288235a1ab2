// Construction, layout, page switching and enabling of the main panel.
#include "pages/LeftPanel.h"
#include "effect_pad/SpecialVoicePanel.h"
#include "looks/PictureLoader.h"
#include "pages/AboutPage.h"
#include "pages/EqPage.h"
#include "pages/HardPanel.h"
#include "pages/LedPage.h"
#include "pages/PanelRules.h"
#include "pages/PresetPage.h"
#include "platform/SettingsLauncher.h"
#include "recorder/RecordPanel.h"
#include "shell/AfterFirstFrame.h"
#include "shell/AppEnvironment.h"
#include "shell/IniStore.h"

namespace
{

// Navigation pictures in page order. Index 0 is the hard panel, and 1 to 5 match the page numbers
// page_component maps: record, light, EQ, preset and about.
const char* const navFolders[6] = { "Navigation/fast/", "Navigation/rec/", "Navigation/rgb/",
                                    "Navigation/eq/",   "Navigation/zdy/", "Navigation/about/" };
// Each level label sits 20 pixels right of its slider, and each mute button 4 pixels left of it.
const int sliderX[4] = { 251, 376, 502, 627 };
// The hard panel and every page share this rectangle. Its right edge at 1008 is where the pad
// column starts.
const juce::Rectangle<int> pageArea { 186, 328, 822, 238 };
} // namespace

left_panel::left_panel() : openSoundSettings ([] { platform::OpenSoundSettings(); })
{
    setSize (1390, 574);

    // In set_images order: mouse-over, pressed, normal, disabled. headPair and mainPair share this
    // look.
    pairLook.set_images ("pair/3.png", "pair/4.png", "pair/2.png", "pair/1.png");

    // Navigation buttons stack 48 pixels apart from y 269, so the sixth sits at y 509.
    for (int i = 0; i < 6; ++i)
        add_picture_toggle (navButtons[(size_t) i], navFolders[i], { 13, 269 + 48 * i, 164, 40 });

    for (int i = 0; i < 4; ++i)
    {
        // Made in its final style: each change of style builds the slider's parts anew.
        auto slider = std::make_unique<juce::Slider> (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        slider->setName ("new slider");
        // Nine whole steps from 0 to 8; the label beside the slider starts at "0" to match.
        slider->setRange (0.0, 8.0, 1.0);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
        slider->setValue (0.0, juce::dontSendNotification);
        slider->setLookAndFeel (&sliderLook);
        slider->setBounds (sliderX[i], 180, 12, 120);
        slider->addListener (this);
        addAndMakeVisible (*slider);
        levelSliders[(size_t) i] = std::move (slider);

        auto label = std::make_unique<juce::Label> (juce::String(), juce::String());
        label->setText ("0", juce::dontSendNotification);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setFont (juce::Font (16.0f, juce::Font::plain));
        label->setJustificationType (juce::Justification::left);
        label->setBounds (sliderX[i] + 20, 302, 60, 20);
        addAndMakeVisible (*label);
        levelLabels[(size_t) i] = std::move (label);

        add_picture_toggle (muteButtons[(size_t) i], "laba/", { sliderX[i] - 4, 304, 18, 16 });
    }

    // Each of the three switches is an on/off pair of picture toggles 50 pixels apart.
    add_picture_toggle (switchButtons[switch_a_on], "on/", { 291, 20, 44, 28 });
    add_picture_toggle (switchButtons[switch_a_off], "off/", { 341, 20, 44, 28 });
    add_picture_toggle (switchButtons[switch_b_on], "on/", { 536, 20, 44, 28 });
    add_picture_toggle (switchButtons[switch_b_off], "off/", { 586, 20, 44, 28 });
    add_picture_toggle (switchButtons[switch_c_on], "on/", { 793, 20, 44, 28 });
    add_picture_toggle (switchButtons[switch_c_off], "off/", { 843, 20, 44, 28 });
    add_picture_toggle (headOn, "on/", { 700, 81, 44, 28 });
    add_picture_toggle (headOff, "off/", { 750, 81, 44, 28 });
    add_toggle (headPair, pairLook, { 803, 81, 90, 28 });
    add_toggle (mainPair, pairLook, { 293, 81, 90, 28 });
    add_picture (mainStatePic, mainUnconnect, { 393, 87, 100, 15 });
    add_picture (headStatePic, headWork, { 903, 87, 100, 15 });

    add_picture_toggle (duckSwitch, "tog/", { 937, 142, 33, 18 });
    // Duck levels 1 to 3 take their pictures from "dondge/1/" to "dondge/3/", 86 pixels apart.
    for (int i = 0; i < 3; ++i)
        add_picture_toggle (duckLevelButtons[(size_t) i], "dondge/" + juce::String (i + 1) + "/", { 715 + 86 * i, 176, 86, 28 });

    add_picture_toggle (denoiseSwitch, "tog/", { 937, 220, 33, 18 });
    add_picture_toggle (denoiseButtons[0], "denoise/1/", { 715, 246, 129, 28 });
    add_picture_toggle (denoiseButtons[1], "denoise/2/", { 844, 246, 129, 28 });
    add_picture_toggle (denoiseButtons[2], "denoise/AI1/", { 715, 289, 129, 28 });
    add_picture_toggle (denoiseButtons[3], "denoise/AI2/", { 844, 289, 129, 28 });

    add_picture (statusPic, noConnect, { 20, 226, 120, 12 });
    // The panel listens for mouse events on the status picture, which has no click listener of its
    // own.
    statusPic->addMouseListener (this, false);
    add_picture (devicePic, deviceAbsent, { 36, 35, 118, 165 });
    add_no_permission_label();

    // The battery button is not listened to, and it is disabled and hidden. Its picture is set
    // right after it is made, because show_battery_level needs the button to exist.
    batteryButton = std::make_unique<PictureToggleButton>();
    show_battery_level (1);
    place_toggle (*batteryButton, buttonLook, { 146, 225, 28, 14 }, false);
    batteryButton->setEnabled (false);
    batteryButton->setVisible (false);

    hardPanel = std::make_unique<hard_panel>();
    // Registered before any page is built, since the pages reach the device through GetHardPanel.
    // It is added hidden until show_page shows it.
    SetHardPanel (hardPanel.get());
    hardPanel->setBounds (pageArea);
    addChildComponent (*hardPanel);

    set_controls_enabled (false);
    // The start page is written back only when the file does not hold it already.
    const int storedPage = ReadSetIniInt ("sset", "mode", -1);
    // E.g. a missing key reads -1; whatever StartPageFor gives differs from -1, so it is written
    // back.
    const auto startPage = static_cast<std::uint8_t> (panel_rules::StartPageFor (storedPage));
    if (storedPage != startPage)
        WriteSetIniInt ("sset", "mode", startPage);
    // show_page, unlike select_page, does not write the file, which was handled just above.
    show_page (startPage);

    // The other pages and the pad column are not on the first frame (unless a page of
    // theirs is the start page, which builds them above), so they are built once it is
    // drawn, or sooner if anything asks for them.
    RunAfterFirstFrame ([panel = juce::Component::SafePointer<left_panel> (this)] {
        if (panel != nullptr)
            panel->build_pages();
    });
}

void left_panel::build_pages()
{
    // recordPage is made first, so a non-null one marks the whole set as built. The accessors can
    // therefore call this freely.
    if (recordPage != nullptr)
        return;

    // Built hidden: a start page among them is built, then shown, by select_page.
    const auto add = [this] (juce::Component& page) {
        page.setBounds (pageArea);
        // Each page takes the enabled state that is current when it is built.
        page.setEnabled (controlsEnabled);
        addChildComponent (page);
    };

    recordPage = std::make_unique<record_panel> (822, 238);
    add (*recordPage);
    eqPage = std::make_unique<olvanq_eq3_set>();
    add (*eqPage);
    ledPage = std::make_unique<olvanq_led_set>();
    add (*ledPage);
    presetPage = std::make_unique<olvanq_zdy_set>();
    add (*presetPage);
    aboutPage = std::make_unique<olvanq_about_set>();
    add (*aboutPage);

    padColumn = std::make_unique<special_voice_panel>();
    // The column fills the rest of the 1390-wide panel from x 1008. Unlike the pages, it is
    // visible at once.
    padColumn->setBounds (1008, 0, 382, 574);
    addAndMakeVisible (*padColumn);
}

left_panel::~left_panel()
{
    stopTimer();

    // Listeners come off every direct button child. The page components are not buttons, so the
    // cast skips them.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->removeListener (this);
    for (auto& slider : levelSliders)
        slider->removeListener (this);
    statusPic->removeMouseListener (this);
}

void left_panel::add_toggle (Toggle& slot, juce::LookAndFeel& look, juce::Rectangle<int> bounds)
{
    slot = std::make_unique<juce::ToggleButton>();
    place_toggle (*slot, look, bounds, true);
}

void left_panel::add_picture_toggle (Toggle& slot, const juce::String& folder, juce::Rectangle<int> bounds)
{
    auto button = std::make_unique<PictureToggleButton>();
    button->pictures.setFromFolder (folder);
    // Every picture toggle draws with buttonLook. Only the battery button is placed without a
    // listener.
    place_toggle (*button, buttonLook, bounds, true);
    slot = std::move (button);
}

void left_panel::place_toggle (juce::ToggleButton& button, juce::LookAndFeel& look, juce::Rectangle<int> bounds, bool listen)
{
    button.setLookAndFeel (&look);
    button.setBounds (bounds);
    if (listen)
        button.addListener (this);
    addAndMakeVisible (button);
}

void left_panel::show_battery_level (int level)
{
    const auto picture = "battery/" + juce::String (level) + ".png";
    // One picture serves every state, so the battery button looks the same however it is hovered
    // or pressed.
    batteryButton->pictures.set (picture, picture, picture, picture);
    batteryButton->repaint();
}

void left_panel::add_picture (std::unique_ptr<juce::ImageButton>& slot, Picture& picture, juce::Rectangle<int> bounds)
{
    slot = std::make_unique<juce::ImageButton> (juce::String());
    show_picture (*slot, picture);
    slot->setBounds (bounds);
    addAndMakeVisible (*slot);
}

void left_panel::show_picture (juce::ImageButton& button, Picture& picture)
{
    const auto& image = picture.get();
    const auto clear = juce::Colours::transparentBlack;
    // No resizing or rescaling. One image serves normal, over and down, at full opacity with no
    // overlay, and the hit-test alpha threshold is 0.
    button.setImages (false, false, false, image, 1.0f, clear, image, 1.0f, clear, image, 1.0f, clear, 0.0f);
}

hard_panel* left_panel::device() const { return hardPanel.get(); }

juce::Component* left_panel::page_component (int page)
{
    // Asking for any page other than 128 builds the pages first, even a number with no page, which
    // then gets nullptr.
    if (page != 128)
        build_pages();

    switch (page)
    {
        case 128:
            return hardPanel.get();
        case 1:
            return recordPage.get();
        case 2:
            return ledPage.get();
        case 3:
            return eqPage.get();
        case 4:
            return presetPage.get();
        case 5:
            return aboutPage.get();
        default:
            return nullptr;
    }
}

juce::Array<juce::Component*> left_panel::built_pages() const
{
    juce::Array<juce::Component*> pages;
    // The hard panel is always listed; the rest appear only once build_pages has run.
    for (auto* p : std::initializer_list<juce::Component*> { hardPanel.get(),
                                                             recordPage.get(),
                                                             eqPage.get(),
                                                             ledPage.get(),
                                                             presetPage.get(),
                                                             aboutPage.get() })
        if (p != nullptr)
            pages.add (p);
    return pages;
}

special_voice_panel* left_panel::pad_column()
{
    // Each accessor builds the pages on demand, so it works before the first frame too.
    build_pages();
    return padColumn.get();
}

olvanq_zdy_set* left_panel::preset_page()
{
    build_pages();
    return presetPage.get();
}

olvanq_about_set* left_panel::about_page()
{
    build_pages();
    return aboutPage.get();
}

void left_panel::select_page (std::uint8_t page)
{
    // The choice is stored before the page is shown; the constructor calls show_page directly
    // instead.
    WriteSetIniInt ("sset", "mode", page);
    show_page (page);
}

void left_panel::show_page (std::uint8_t page)
{
    currentPage = page;

    // Every built page is hidden and every navigation button cleared before one is chosen.
    for (auto* p : built_pages())
        p->setVisible (false);
    for (auto& button : navButtons)
        button->setToggleState (false, juce::dontSendNotification);

    // Any value with the 0x80 bit, such as 128, shows the hard panel and lights navigation button
    // 0.
    if ((page & 0x80) != 0)
    {
        hardPanel->setVisible (true);
        navButtons[0]->setToggleState (true, juce::dontSendNotification);
        hardPanel->update_mode_buttons();
        return;
    }

    // Pages 1 to 5 light the navigation button of the same index. Any other value leaves every
    // page hidden and no button lit.
    if (page >= 1 && page <= 5)
    {
        navButtons[page]->setToggleState (true, juce::dontSendNotification);
        if (auto* shown = page_component (page))
            shown->setVisible (true);
    }
}

void left_panel::set_controls_enabled (bool enabled)
{
    // Kept so that build_pages can give later pages the same state.
    controlsEnabled = enabled;

    // A disabled page cannot be stopped by its button, so its take ends here.
    if (! enabled)
        record_panel::stopIfRecording();

    for (auto& s : levelSliders)
        s->setEnabled (enabled);
    for (auto& b : switchButtons)
        b->setEnabled (enabled);
    duckSwitch->setEnabled (enabled);
    for (auto& b : duckLevelButtons)
        b->setEnabled (enabled);
    denoiseSwitch->setEnabled (enabled);
    for (auto& b : denoiseButtons)
        b->setEnabled (enabled);
    headOn->setEnabled (enabled);
    headOff->setEnabled (enabled);
    headPair->setEnabled (enabled);
    mainPair->setEnabled (enabled);
    for (auto& b : muteButtons)
        b->setEnabled (enabled);

    // Pages not built yet take the state when they are.
    for (auto* p : built_pages())
        p->setEnabled (enabled);
    // The head state picture is hidden rather than disabled.
    headStatePic->setVisible (enabled);
}

panel_rules::ModelClass left_panel::model_class() const { return panel_rules::ModelClassFor (GetDeviceNameFilter()); }

void left_panel::paint (juce::Graphics& g)
{
    const auto background = LoadPicture ("PANEL/bk.jpg");
    const auto strip = LoadPicture ("PANEL/bk1.jpg");

    if (background.isValid())
        g.drawImageAt (background, 0, 0);
    // The strip starts at x 186, the pages' left edge.
    if (strip.isValid())
        g.drawImageAt (strip, 186, 0);
}
