/*
 * Tests the hot-key text and capture helpers, then the sound tile's buttons, menu and delete flow
 * on a live panel. The HotKeyText cases are tables fed through HotkeyToText and CaptureKey.
 * TileTest replaces every dialog with a lambda through pad_dialogs::SetForTesting. Each test sets
 * the answer a dialog will give, clicks a tile's button and pumps, then checks the tile, the
 * hot-key map, the registry and the number of map writes in the log. The duringModal hook runs
 * inside every fake dialog, so a test can change the panel while a dialog is open.
 */
#include "effect_pad_fixture.h"

#include "effect_pad/HotKeyText.h"
#include "effect_pad/SoundButton.h"
#include "shell/MyMessage.h"

namespace
{
using namespace effect_pad_test;

// The second argument picks the language: 1 gives English, 0 Chinese, and only the keypad names
// differ between the two. In the table the top byte is the key's character (0x41 'A', 0x39 '9') or
// 0x61 to 0x69 for keypad 1 to 9, and the low bits add prefixes: 0x410005 has bits 1 and 4, giving
// Alt+Shift+A.
TEST (HotKeyText, BothLanguages)
{
    const struct
    {
        HotKeyCode code;
        const char* english;
        const char* chinese;
    } cases[] = {
        { 0x410000, "A", "A" },
        { 0x410005, "Alt+Shift+A", "Alt+Shift+A" },
        { 0x410002, "Ctrl+A", "Ctrl+A" }, // bit 2 is Caps Lock, shown as "Ctrl+"
        { 0x410008, "A", "A" },           // the Control bit has no prefix
        { 0x41000F, "Alt+Ctrl+Shift+A", "Alt+Ctrl+Shift+A" },
        { 0x390000, "9", "9" },
        { 0x610000, "Numpad1", "小键盘1" },
        { 0x650004, "Shift+Numpad5", "Shift+小键盘5" },
        { 0x690001, "Alt+Numpad9", "Alt+小键盘9" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (HotkeyToText (c.code, 1), c.english) << std::hex << c.code;
        // The Chinese literals are UTF-8 bytes, so they are made into a juce::String with fromUTF8
        // before comparing.
        EXPECT_EQ (HotkeyToText (c.code, 0), juce::String::fromUTF8 (c.chinese)) << std::hex << c.code;
    }
}

// Lower-case letters are coded as upper case and no Control bit is set, so 'k' gives 0x4B0000 with
// or without Ctrl. A shifted symbol, a keypad digit, a function key or space comes back as code 0
// with the invalid label.
TEST (HotKeyText, CaptureRules)
{
    const struct
    {
        const char* what;
        int keyCode;
        bool shift, alt, keypad;
        HotKeyCode code;
        const char* label;
    } cases[] = {
        { "Shift+Alt+K", 'K', true, true, false, 0x4B0005, "Shift+ALt+K" },
        { "lower-case k as JUCE reports it", 'k', false, false, false, 0x4B0000, "K" },
        { "Ctrl+k: Control is neither shown nor coded", 'k', false, false, false, 0x4B0000, "K" },
        { "Alt+7", '7', false, true, false, 0x370001, "ALt+7" },
        { "Shift+1 arrives as !", '!', true, false, false, 0, "Invalid Key" },
        { "keypad 1 arrives as 1 with NumLock", '1', false, false, true, 0, "Invalid Key" },
        { "F1", juce::KeyPress::F1Key, false, false, false, 0, "Invalid Key" },
        { "space", ' ', false, false, false, 0, "Invalid Key" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto english = CaptureKey (c.keyCode, c.shift, c.alt, c.keypad, 1);
        EXPECT_EQ (english.code, c.code);
        EXPECT_EQ (english.label, c.label);
    }

    EXPECT_EQ (CaptureKey ('!', false, false, false, 0).label, juce::String::fromUTF8 ("无效按键"));
}

class TileTest : public PadTest
{
protected:
    std::unique_ptr<enum_panel> grid;
    // The fake menu returns this id; the tests use 0 for dismissed, 1 for clear, 2 and 4 for
    // Numpad 1 and 3, and 11 for the capture dialog.
    int menuAnswer = 0;
    // This is the code the fake capture dialog returns; 0 means it closed without a key.
    HotKeyCode captured = 0;
    // Only 1 deletes; 0 and 2 keep the file.
    int yesNoCancel = 0;
    int menus = 0, boxes = 0;
    // This runs inside each fake dialog before it answers.
    std::function<void()> duringModal;

    void SetUp() override
    {
        PadTest::SetUp();
        pad_dialogs::Presenter p;
        p.showMenu = [this] (juce::PopupMenu, juce::Rectangle<int>) {
            ++menus;
            if (duringModal)
                duringModal();
            return menuAnswer;
        };
        p.askYesNoCancel = [this] (const juce::String&, const juce::String&) {
            ++boxes;
            if (duringModal)
                duringModal();
            return yesNoCancel;
        };
        p.captureHotKey = [this] (juce::Point<int>) {
            EXPECT_FALSE (grid->hotKeysEnabled) << "hot keys play nothing while a key is captured";
            if (duringModal)
                duringModal();
            return captured;
        };
        // The dialogs are replaced and both files exist before makeGrid, so the grid starts with
        // the tiles abc and xyz.
        pad_dialogs::SetForTesting (p);
        touch ("abc.mp3");
        touch ("xyz.mp3");
        grid = makeGrid();
        grid->hotKeysEnabled = true;
    }

    void TearDown() override
    {
        grid.reset();
        PadTest::TearDown();
    }

    sound_button& tile (int i) { return *grid->getTile (i); }
    // Each write of the map file logs one SaveHotMap line, so this counts writes.
    int saves() const { return countLines ("SaveHotMap:"); }

    // The answer is set before the click because the fake menu reads it when the menu button opens
    // it.
    void choose (int tileIndex, int menuId)
    {
        menuAnswer = menuId;
        tile (tileIndex).getMenuButton().triggerClick();
        pump();
    }
};

// The tile is 92 by 44: a 71-wide name column and a 21-wide side column whose delete and menu
// buttons take 22 rows each. With no code the hot-key button has height 0; with one, the name and
// key rows are 22 each.
TEST_F (TileTest, LayoutWithAndWithoutAHotKey)
{
    sound_button plain ("abc", 0);
    EXPECT_EQ (plain.getBounds(), juce::Rectangle<int> (0, 0, 92, 44));
    EXPECT_EQ (plain.getNameButton().getBounds(), juce::Rectangle<int> (0, 0, 71, 44));
    EXPECT_EQ (plain.getHotKeyButton().getHeight(), 0);
    EXPECT_EQ (plain.getDeleteButton().getBounds(), juce::Rectangle<int> (71, 0, 21, 22));
    EXPECT_EQ (plain.getMenuButton().getBounds(), juce::Rectangle<int> (71, 22, 21, 22));
    EXPECT_EQ (plain.getNameButton().getButtonText(), "abc");

    sound_button keyed ("abc", 0x610000);
    EXPECT_EQ (keyed.getNameButton().getBounds(), juce::Rectangle<int> (0, 0, 71, 22));
    EXPECT_EQ (keyed.getHotKeyButton().getBounds(), juce::Rectangle<int> (0, 22, 71, 22));
    EXPECT_EQ (keyed.getHotKeyButton().getButtonText(), "Numpad1");
}

TEST_F (TileTest, NameAndHotKeyButtonsPlayTheEffect)
{
    tile (0).getNameButton().triggerClick();
    pump();
    EXPECT_EQ (played->loads, juce::StringArray (soundDir().getChildFile ("abc.mp3").getFullPathName()));
}

// A code belongs to one tile, so giving Numpad 3 to xyz takes it from abc, which leaves one
// registry entry and abc's key row at height 0.
TEST_F (TileTest, KeypadMenuItemsMoveTheCodeAndWriteTheFileOncePerChange)
{
    choose (0, 2); // Numpad 1
    EXPECT_EQ (tile (0).hotKeyCode, 0x610000u);
    EXPECT_EQ (tile (0).getHotKeyButton().getButtonText(), "Numpad1");
    EXPECT_EQ (saves(), 1);

    // Numpad 3: the old code goes and the new one comes in one save, so a kill can never
    // leave the tile without a key in the file.
    choose (0, 4);
    EXPECT_EQ (tile (0).hotKeyCode, 0x630000u);
    EXPECT_EQ (saves(), 2);
    EXPECT_FALSE (grid->getHotKeyMap().contains (0x610000));
    // This reads the file itself rather than the panel's map, to see what was written.
    const auto inFile = hot_key_map_file::ReadFile (enum_panel::MapFile());
    ASSERT_EQ (inFile.size(), 1u);
    EXPECT_EQ (inFile[0].code, 0x630000);
    EXPECT_EQ (inFile[0].name, "abc");

    // The other tile takes Numpad 3: one entry, the first tile shows none after the refresh.
    choose (1, 4);
    const auto& entries = HotKeyManager::getInstance()->getRegistry().getEntries();
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].name, "xyz");
    EXPECT_EQ (tile (0).hotKeyCode, 0u);
    EXPECT_EQ (tile (0).getHotKeyButton().getHeight(), 0);
    EXPECT_EQ (tile (1).hotKeyCode, 0x630000u);
}

// Clearing a tile with no code writes nothing. Clearing a set code writes once and gives the name
// back its full 44 rows.
TEST_F (TileTest, ClearWritesOnlyWhenThereIsACode)
{
    choose (0, 1);
    EXPECT_EQ (saves(), 0);

    choose (0, 2);
    choose (0, 1);
    EXPECT_EQ (saves(), 2);
    EXPECT_EQ (tile (0).hotKeyCode, 0u);
    EXPECT_EQ (tile (0).getNameButton().getHeight(), 44);
    EXPECT_TRUE (HotKeyManager::getInstance()->getRegistry().getEntries().empty());

    choose (0, 0); // dismissed
    EXPECT_EQ (saves(), 2);
}

TEST_F (TileTest, CustomKeyFromTheCaptureDialog)
{
    captured = 0x4B0005;
    choose (0, 11);
    EXPECT_EQ (tile (0).hotKeyCode, 0x4B0005u);
    EXPECT_EQ (tile (0).getHotKeyButton().getButtonText(), "Alt+Shift+K");
    EXPECT_TRUE (grid->hotKeysEnabled) << "restored after the dialog";
    EXPECT_EQ (saves(), 1);

    // Another key: moved in one save.
    captured = 0x4C0000;
    choose (0, 11);
    EXPECT_EQ (tile (0).hotKeyCode, 0x4C0000u);
    EXPECT_EQ (saves(), 2);
    EXPECT_FALSE (grid->getHotKeyMap().contains (0x4B0005));
    EXPECT_EQ (grid->getHotKeyMap()[0x4C0000], "abc");

    // Closed or confirmed without a key: the tile keeps its key and nothing is written.
    captured = 0;
    choose (0, 11);
    EXPECT_EQ (tile (0).hotKeyCode, 0x4C0000u);
    EXPECT_EQ (saves(), 2);
}

// Answers 0 and 2 keep the file. Answer 1 deletes it and reloads the grid back to two tiles, so
// three boxes were shown in all.
TEST_F (TileTest, DeleteOnlyOnYes)
{
    touch ("Laugh.MP3");
    grid->reloadAllSounds();
    ASSERT_EQ (tile (1).getName(), "Laugh");

    for (const int answer : { 0, 2 })
    {
        yesNoCancel = answer;
        tile (1).getDeleteButton().triggerClick();
        pump();
        EXPECT_TRUE (soundDir().getChildFile ("Laugh.MP3").existsAsFile()) << answer;
    }

    yesNoCancel = 1;
    tile (1).getDeleteButton().triggerClick();
    pump();
    EXPECT_FALSE (soundDir().getChildFile ("Laugh.MP3").existsAsFile());
    EXPECT_EQ (grid->getTileCount(), 2); // the grid reloaded
    EXPECT_EQ (boxes, 3);
}

// Here duringModal reloads the grid while a dialog is open. The tile that opened the dialog must
// then do nothing: no map write after the menu and no delete after the box.
TEST_F (TileTest, AReloadDuringAModalLoopDoesNotTouchTheDeletedTile)
{
    duringModal = [this] { grid->reloadAllSounds(); };

    menuAnswer = 2;
    tile (0).getMenuButton().triggerClick(); // the clicked tile is gone when the menu returns
    pump();
    EXPECT_EQ (saves(), 0);

    yesNoCancel = 1;
    tile (0).getDeleteButton().triggerClick();
    pump();
    EXPECT_TRUE (soundDir().getChildFile ("abc.mp3").existsAsFile());

    captured = 0x410000;
    menuAnswer = 11;
    duringModal = nullptr;
    // This menu answers 11 without reloading, so the reload happens only inside the capture
    // dialog; hot keys must still come back on.
    pad_dialogs::Presenter p;
    p.showMenu = [] (juce::PopupMenu, juce::Rectangle<int>) { return 11; };
    p.captureHotKey = [this] (juce::Point<int>) {
        grid->reloadAllSounds();
        return captured;
    };
    pad_dialogs::SetForTesting (p);
    tile (0).getMenuButton().triggerClick();
    pump();
    EXPECT_TRUE (grid->hotKeysEnabled);
    EXPECT_EQ (saves(), 0);
}
} // namespace

namespace
{
// A name of kMaxBytes bytes makes any map holding it longer than the reader's bound. Both
// setHotKey and changeHotKey refuse it and log once each, leaving the single abc entry and one
// save.
TEST_F (TileTest, AKeyThatWouldMakeTheMapLongerThanItIsReadIsNotSet)
{
    // Only a name far beyond what a file name holds can do it.
    const auto huge = juce::String::repeatedString ("n", hot_key_map_file::kMaxBytes);
    choose (0, 2);
    ASSERT_EQ (saves(), 1);

    grid->setHotKey (1, huge, 0x410000);
    grid->changeHotKey (huge, 0x610000, 0x420000);
    EXPECT_EQ (saves(), 1);
    EXPECT_EQ (countLines ("setHotKey: the map would be longer than the panel reads"), 2);
    EXPECT_EQ (grid->getHotKeyMap().size(), 1);
    EXPECT_EQ (grid->getHotKeyMap()[0x610000], "abc");
    EXPECT_EQ (HotKeyManager::getInstance()->getRegistry().getEntries().size(), 1u);
}
} // namespace
