/*
 * Builds one effect tile: a name button and a hot-key label button stacked in a 71-pixel column,
 * with delete and menu buttons beside them. Clicks on the name or label post a play message to the
 * enclosing grid; delete and the menu run dialogs through the pad presenter, then tell the grid
 * what changed by calling it or posting messages. Each dialog may run a modal loop, so the tile
 * re-checks itself and its grid through safe pointers afterwards.
 */
#include "effect_pad/SoundButton.h"
#include "effect_pad/EffectFiles.h"
#include "effect_pad/EnumPanel.h"
#include "effect_pad/HotKeyText.h"
#include "effect_pad/PadDialogs.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"
#include "shell/MyMessage.h"

namespace
{
// White text in both states; the caller keeps the look, which must outlive the button.
std::unique_ptr<juce::TextButton> MakeButton (juce::LookAndFeel& look)
{
    auto button = std::make_unique<juce::TextButton>();
    button->setLookAndFeel (&look);
    button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    return button;
}
} // namespace

sound_button::sound_button (const juce::String& effectName, HotKeyCode code) : hotKeyCode (code), name (effectName)
{
    nameLook.set_images ("tx/3.png", "tx/4.png", "tx/1.png", "tx/1.png");
    deleteLook.set_images ("txdel/3.png", "txdel/4.png", "txdel/1.png", "txdel/1.png");
    menuLook.set_images ("txdown/3.png", "txdown/4.png", "txdown/1.png", "txdown/1.png");
    hotKeyLook.set_images ("tx/3.png", "tx/4.png", "tx/1.png", "tx/1.png");

    nameButton = MakeButton (nameLook);
    nameButton->setButtonText (name);

    deleteButton = MakeButton (deleteLook);
    deleteButton->setBounds (71, 0, 21, 22);

    menuButton = MakeButton (menuLook);
    menuButton->setBounds (71, 22, 21, 22);

    hotKeyButton = MakeButton (hotKeyLook);

    for (auto* b : { nameButton.get(), deleteButton.get(), menuButton.get(), hotKeyButton.get() })
    {
        b->addListener (this);
        addAndMakeVisible (b);
    }

    // Lays out the name and hot-key buttons from the starting code before the tile takes its size.
    updateHotKeyButton();
    setSize (92, 44);
}

sound_button::~sound_button()
{
    // Buttons are detached from the looks, which are members of this tile, before those looks are
    // destroyed.
    for (auto* b : { nameButton.get(), deleteButton.get(), menuButton.get(), hotKeyButton.get() })
        b->setLookAndFeel (nullptr);

    menuButton.reset();
    nameButton.reset();
    hotKeyButton.reset();
    deleteButton.reset();
}

enum_panel* sound_button::grid() const { return findParentComponentOfClass<enum_panel>(); }

void sound_button::layOutWithoutHotKey()
{
    // Without a code the hot-key button gets zero height and the name fills all 44 pixels.
    nameButton->setBounds (0, 0, 71, 44);
    hotKeyButton->setBounds (0, 22, 71, 0);
}

void sound_button::layOutWithHotKey()
{
    nameButton->setBounds (0, 0, 71, 22);
    hotKeyButton->setBounds (0, 22, 71, 22);
}

void sound_button::updateHotKeyButton()
{
    if (hotKeyCode == 0)
    {
        layOutWithoutHotKey();
        return;
    }

    layOutWithHotKey();
    hotKeyButton->setButtonText (HotkeyToText (hotKeyCode));
}

juce::PopupMenu sound_button::BuildMenu (int language)
{
    const bool english = language == 1;
    juce::PopupMenu menu;
    // Ids: 1 clears, 2 to 10 are Numpad 1 to 9, 11 opens the capture dialog; 0 stays free for a
    // dismissed menu.
    menu.addItem (1, english ? juce::String ("Clear Shortcut") : juce::String::fromUTF8 ("清除快捷键"));

    for (int n = 1; n <= 9; ++n)
        menu.addItem (n + 1, (english ? juce::String ("Numpad ") : juce::String::fromUTF8 ("小键盘 ")) + juce::String (n));

    menu.addItem (11, english ? juce::String ("Custom...") : juce::String::fromUTF8 ("自定义..."));
    return menu;
}

void sound_button::buttonClicked (juce::Button* button)
{
    if (button == deleteButton.get())
        deleteEffect();
    else if (button == nameButton.get() || button == hotKeyButton.get())
    {
        if (auto* g = grid())
            PostMyMessage (*g, "play", name);
    }
    else if (button == menuButton.get())
        runMenu();
}

void sound_button::deleteEffect()
{
    const bool english = GetLanguage() == 1;
    const auto title = english ? juce::String ("Tip") : juce::String::fromUTF8 ("提示");
    const auto text = english ? juce::String ("Confirm to delete this sound effect?") : juce::String::fromUTF8 ("确认删除此特效声吗?");

    // The box runs a modal loop in which a queued reload may delete this tile.
    juce::Component::SafePointer<sound_button> self (this);
    const auto answer = pad_dialogs::Current().askYesNoCancel (title, text);

    // Only Yes (1) deletes, and only if the tile survived the box.
    if (self == nullptr || answer != 1)
        return;

    // The file is resolved from the effect's name in the sound folder and deleted.
    effect_files::Resolve (juce::File (GetSoundDir()), name).deleteFile();

    if (auto* g = grid())
        PostMyMessage (*g, "reload all sounds");
}

void sound_button::runMenu()
{
    // Menu and capture dialog both open 30 pixels below the name button's top-left corner on
    // screen.
    const auto corner = nameButton->getScreenPosition() + juce::Point<int> (0, 30);
    juce::Component::SafePointer<sound_button> self (this);
    const auto chosen = pad_dialogs::Current().showMenu (BuildMenu (GetLanguage()), { corner.x, corner.y, 1, 1 });

    if (self == nullptr || chosen == 0)
        return;

    auto* g = grid();
    if (g == nullptr)
        return;

    if (chosen == 1)
    {
        layOutWithoutHotKey();
        if (hotKeyCode != 0)
        {
            // The grid is told only when the tile had a code; the layout is cleared either way.
            g->setHotKey (2, {}, hotKeyCode);
            hotKeyCode = 0;
        }
        return;
    }

    if (chosen >= 2 && chosen <= 10)
    {
        layOutWithoutHotKey();
        // Menu id plus 0x5F gives the keypad key: id 6 (Numpad 5) gives 0x65.
        const auto newCode = hot_key_code::Make (chosen + 0x5F, 0);
        g->changeHotKey (nameButton->getButtonText(), hotKeyCode, newCode);
        hotKeyCode = newCode;
        PostMyMessage (*g, "refresh buttons");
        return;
    }

    if (chosen != 11)
        return;

    // Hot keys play nothing while a key is being captured.
    juce::Component::SafePointer<enum_panel> safeGrid (g);
    const bool wereEnabled = g->hotKeysEnabled;
    // Disabled while the dialog runs and restored afterwards if the grid still exists, even when
    // the tile is gone.
    g->hotKeysEnabled = false;

    const auto captured = pad_dialogs::Current().captureHotKey (corner);

    if (safeGrid != nullptr)
        safeGrid->hotKeysEnabled = wereEnabled;

    if (self == nullptr || safeGrid == nullptr)
        return;

    // A code of 0 keeps the tile's current hot key; the refresh below is posted either way.
    if (captured != 0)
    {
        safeGrid->changeHotKey (name, hotKeyCode, captured);
        hotKeyCode = captured;
        layOutWithHotKey();
        hotKeyButton->setButtonText (HotkeyToText (hotKeyCode));
    }

    PostMyMessage (*safeGrid, "refresh buttons");
}
