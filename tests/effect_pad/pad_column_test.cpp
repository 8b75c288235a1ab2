/*
 * Tests for special_voice_panel: how it reads and writes the "sset" volume and hot-key settings in
 * set.ini, how the hot-key On/Off pair depends on the listening permission, the text of the alert
 * shown when that permission is missing, how MP3 files are imported into the sound folder, and
 * where the column's parts are laid out. The fixture replaces the dialog presenter, so every
 * warning only counts and records its texts, and every file chooser returns whatever the test put
 * in `chosen`. Tests therefore set `chosen` or the permission before they click a button, then
 * call pump() before they check results that arrive after the click.
 */
#include "effect_pad_fixture.h"

#include "effect_pad/SoundButton.h"
#include "effect_pad/SpecialVoicePanel.h"
#include "shell/IniStore.h"

#include <cstdlib>

#include <sys/stat.h>

namespace
{
using namespace effect_pad_test;

// Extends PadTest. Alerts, their last three texts and the chooser calls are kept in fields, so
// each test can check how often and with what text the panel opened a dialog.
class PadColumnTest : public PadTest
{
protected:
    int alerts = 0;
    juce::StringArray alertTexts;
    juce::Array<juce::File> chosen;
    int chooserCalls = 0;

    void SetUp() override
    {
        PadTest::SetUp();
        pad_dialogs::Presenter p;
        p.warn = [this] (const juce::String& title, const juce::String& text, const juce::String& button) {
            ++alerts;
            alertTexts = { title, text, button };
        };
        p.chooseMp3Files = [this] (const juce::String&) {
            ++chooserCalls;
            return chosen;
        };
        // The presenter is installed in SetUp, before any panel exists, so no test can open a real
        // dialog.
        pad_dialogs::SetForTesting (p);
    }

    static juce::File setIni() { return settingDir().getChildFile ("set.ini"); }
    // Returns -1 when the key is absent, which the tests use to check that nothing was written.
    static int stored (const char* key) { return ReadSetIniInt ("sset", key, -1); }

    // Every later permission query answers `allowed`, until another provider replaces this one.
    void allowKeys (bool allowed) { platform::SetPermissionProviderForTesting (std::make_shared<FixedPermissions> (allowed)); }
};

// Cases: no key gives 50 and writes 50 back; 150 is clamped to 100, shown as "100%" and written
// back; 0 fires no change notification, so the label keeps its first text "0" while 0 is still
// stored.
TEST_F (PadColumnTest, StartUpVolumeFromTheSettings)
{
    const struct
    {
        const char* what;
        int storedVolume; // -1: no key
        int slider;
        const char* label;
        int written;
    } cases[] = {
        { "no key: 50, written back once the notification ran", -1, 50, "50%", 50 },
        { "0: no notification, the label keeps its first text", 0, 0, "0", 0 },
        { "150: limited to 100 and written back", 150, 100, "100%", 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // set.ini is removed each round, so a value written back by the previous case does not
        // become this case's stored value.
        setIni().deleteFile();
        if (c.storedVolume >= 0)
            WriteSetIniInt ("sset", "texiaoVol", c.storedVolume);

        special_voice_panel pad;
        EXPECT_EQ (pad.getGrid().getVolume(), c.slider);
        EXPECT_EQ ((int) pad.getVolumeSlider().getValue(), c.slider);
        // The label text and the write-back are checked only after pump(), since they come from
        // the slider's notification rather than from the constructor.
        pump();
        EXPECT_EQ (pad.getVolumeLabel().getText(), c.label);
        EXPECT_EQ (stored ("texiaoVol"), c.written);
        // A fresh set.ini never enables hot keys, whatever the volume.
        EXPECT_FALSE (pad.getGrid().hotKeysEnabled);
        EXPECT_TRUE (pad.getOffButton().getToggleState());
    }
}

// With texiaofast=1 stored, hot keys start on only when listening is allowed. Without permission
// the stored 1 is left as it is, not reset to 0.
TEST_F (PadColumnTest, StoredHotKeysNeedTheListeningPermission)
{
    for (const bool access : { true, false })
    {
        SCOPED_TRACE (access);
        allowKeys (access);
        WriteSetIniInt ("sset", "texiaofast", 1);
        special_voice_panel pad;
        EXPECT_EQ (pad.getGrid().hotKeysEnabled, access);
        EXPECT_EQ (pad.getOnButton().getToggleState(), access);
        EXPECT_EQ (pad.getOffButton().getToggleState(), ! access);
        EXPECT_EQ (stored ("texiaofast"), 1) << "kept until the user switches";
    }
}

// Without permission a click on On shows exactly one alert, leaves Off toggled and writes no
// texiaofast key, so the stored value stays -1.
TEST_F (PadColumnTest, SwitchingOnWithoutPermissionShowsTheAlertAndStoresNothing)
{
    allowKeys (false);
    special_voice_panel pad;
    pad.getOnButton().triggerClick();
    pump();

    EXPECT_EQ (alerts, 1);
    EXPECT_FALSE (pad.getOnButton().getToggleState());
    EXPECT_TRUE (pad.getOffButton().getToggleState());
    EXPECT_FALSE (pad.getGrid().hotKeysEnabled);
    EXPECT_EQ (stored ("texiaofast"), -1);
}

// The alert says what keeps hot keys off on this desktop and how to get a session where
// they work; there is no settings page to send the user to, so its button only closes it.
TEST_F (PadColumnTest, TheAlertExplainsTheSessionHotKeysNeed)
{
    // Two causes, each checked in both languages: the title and button must match exactly, while
    // the body need only contain the cause.
    const struct
    {
        const char* what;
        const char* sessionType;
        int language;
        const char* title;
        const char* button;
        const char* cause; // what the text names as the reason
    } cases[] = {
        { "Wayland, English", "wayland", 1, "Global Hot Keys Unavailable", "OK", "runs on Wayland" },
        { "Wayland, Chinese", "wayland", 0, "全局快捷键不可用", "确定", "运行在 Wayland 上" },
        { "X11 without RECORD, English", "x11", 1, "Global Hot Keys Unavailable", "OK", "has no RECORD extension" },
        { "X11 without RECORD, Chinese", "x11", 0, "全局快捷键不可用", "确定", "没有 RECORD 扩展" },
    };

    // Both variables are saved and restored after the loop, so later tests see the original
    // environment. WAYLAND_DISPLAY is cleared, so XDG_SESSION_TYPE is the only thing that differs
    // between the cases.
    const auto savedType = juce::SystemStats::getEnvironmentVariable ("XDG_SESSION_TYPE", {});
    const auto savedWayland = juce::SystemStats::getEnvironmentVariable ("WAYLAND_DISPLAY", {});
    ::unsetenv ("WAYLAND_DISPLAY");
    allowKeys (false);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ::setenv ("XDG_SESSION_TYPE", c.sessionType, 1);
        SetLanguage (c.language);
        // Reset per case, so the ASSERT below counts only this panel's click.
        alerts = 0;
        special_voice_panel pad;
        pad.getOnButton().triggerClick();
        pump();

        ASSERT_EQ (alerts, 1);
        EXPECT_EQ (alertTexts[0], juce::String::fromUTF8 (c.title));
        EXPECT_EQ (alertTexts[2], juce::String::fromUTF8 (c.button));
        const auto& text = alertTexts[1];
        EXPECT_TRUE (text.contains (juce::String::fromUTF8 (c.cause))) << text;
        // Whatever the cause, the body names all three of X11, Wayland and RECORD.
        for (const char* needed : { "X11", "Wayland", "RECORD" })
            EXPECT_TRUE (text.contains (needed)) << needed;
        EXPECT_TRUE (text.contains ("Xorg")) << "says how to get an X11 session";
        EXPECT_FALSE (text.contains ("System Settings") || text.contains (juce::String::fromUTF8 ("系统设置")))
            << "no settings pane of another system";
    }

    ::setenv ("XDG_SESSION_TYPE", savedType.toRawUTF8(), 1);
    // An empty saved value means the variable was unset, so it stays unset.
    if (savedWayland.isNotEmpty())
        ::setenv ("WAYLAND_DISPLAY", savedWayland.toRawUTF8(), 1);
}

// Clicking the button that is already toggled stores nothing and changes nothing. On writes 1, Off
// writes 0, and the whole sequence raises no alert.
TEST_F (PadColumnTest, TheSwitchPairWithPermission)
{
    special_voice_panel pad;
    pump();

    pad.getOffButton().triggerClick(); // already off: nothing changes
    pump();
    EXPECT_TRUE (pad.getOffButton().getToggleState());
    EXPECT_EQ (stored ("texiaofast"), -1);

    pad.getOnButton().triggerClick();
    pump();
    EXPECT_TRUE (pad.getGrid().hotKeysEnabled);
    EXPECT_TRUE (pad.getOnButton().getToggleState());
    EXPECT_FALSE (pad.getOffButton().getToggleState());
    EXPECT_EQ (stored ("texiaofast"), 1);

    pad.getOnButton().triggerClick(); // already on
    pump();
    EXPECT_TRUE (pad.getOnButton().getToggleState());
    EXPECT_TRUE (pad.getGrid().hotKeysEnabled);

    pad.getOffButton().triggerClick();
    pump();
    EXPECT_FALSE (pad.getGrid().hotKeysEnabled);
    EXPECT_FALSE (pad.getOnButton().getToggleState());
    EXPECT_EQ (stored ("texiaofast"), 0);
    EXPECT_EQ (alerts, 0);
}

TEST_F (PadColumnTest, TheVolumeSliderDrivesTheGridAndTheSettings)
{
    special_voice_panel pad;
    // With sendNotificationSync the listener runs inside setValue, so the grid, label and setting
    // can be checked without pump().
    pad.getVolumeSlider().setValue (30, juce::sendNotificationSync);
    EXPECT_EQ (pad.getGrid().getVolume(), 30);
    EXPECT_EQ (pad.getVolumeLabel().getText(), "30%");
    EXPECT_EQ (stored ("texiaoVol"), 30);
}

// The import copies only regular files whose extension is .mp3 in any case, overwrites a sound of
// the same name, and skips a chosen file that is the sound folder's own file. After the reload,
// hot keys stay attached to tiles by name.
TEST_F (PadColumnTest, ImportCopiesMp3FilesAndKeepsHotKeysByName)
{
    juce::TemporaryFile elsewhereHolder;
    const auto elsewhere = elsewhereHolder.getFile();
    elsewhere.createDirectory();
    elsewhere.getChildFile ("abc.mp3").replaceWithText ("new abc");
    elsewhere.getChildFile ("New.MP3").replaceWithText ("new");
    elsewhere.getChildFile ("notes.txt").replaceWithText ("not an effect");
    const auto fifo = elsewhere.getChildFile ("pipe.mp3");
    // A FIFO named .mp3 must be rejected; reading it would block with no writer.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // A link to the folder: its abc.mp3 is the target itself.
    const auto linkedFolder = elsewhere.getChildFile ("sounds");
    ASSERT_TRUE (soundDir().createSymbolicLink (linkedFolder, true));

    touch ("abc.mp3", "old abc");
    touch ("keep.mp3", "kept");
    special_voice_panel pad;
    // Hot key on tile 1 ("keep"), checked again after the reload.
    pad.getGrid().setHotKey (1, "keep", 0x610000);

    // The same file through the link: skipped, not truncated.
    chosen = { linkedFolder.getChildFile ("keep.mp3") };
    pad.getImportButton().triggerClick();
    pump();
    EXPECT_EQ (soundDir().getChildFile ("keep.mp3").loadFileAsString(), "kept");

    // abc.mp3 replaces the old one, New.MP3 is accepted despite the upper-case extension, and
    // notes.txt and the FIFO are left out.
    chosen = { elsewhere.getChildFile ("abc.mp3"), elsewhere.getChildFile ("New.MP3"), elsewhere.getChildFile ("notes.txt"), fifo };
    logLines.clear();
    pad.getImportButton().triggerClick();
    pump();

    EXPECT_FALSE (pad.getImportButton().getToggleState());
    EXPECT_EQ (soundDir().getChildFile ("abc.mp3").loadFileAsString(), "new abc");
    EXPECT_EQ (soundDir().getChildFile ("New.MP3").loadFileAsString(), "new");
    EXPECT_FALSE (soundDir().getChildFile ("notes.txt").exists());
    EXPECT_FALSE (soundDir().getChildFile ("pipe.mp3").exists());
    // Three entries remain: abc.mp3, keep.mp3 and New.MP3. Any leftover temporary copy would make
    // this larger.
    EXPECT_EQ (soundDir().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3) << "no temporary files";

    auto& grid = pad.getGrid();
    ASSERT_EQ (grid.getTileCount(), 3);
    EXPECT_EQ (grid.getTile (1)->getName(), "keep");
    EXPECT_EQ (grid.getTile (1)->hotKeyCode, 0x610000u);

    // Cancelled: nothing happens, not even a reload.
    chosen.clear();
    // An unchanged tile pointer shows the grid was not rebuilt.
    auto* before = grid.getTile (0);
    pad.getImportButton().triggerClick();
    pump();
    EXPECT_EQ (grid.getTile (0), before);
    // One chooser call per click: two imports plus the cancelled one.
    EXPECT_EQ (chooserCalls, 3);
}

TEST_F (PadColumnTest, LayoutOfTheColumn)
{
    // Twenty tiles make the grid 7 * 64 + 20 = 468 high, taller than the viewport's 388. That is
    // why only the vertical scroll bar is shown.
    for (int i = 0; i < 20; ++i)
        touch ("e" + juce::String (i) + ".mp3");
    special_voice_panel pad;
    EXPECT_EQ (pad.getBounds(), juce::Rectangle<int> (0, 0, 382, 574));
    EXPECT_EQ (pad.getViewport().getBounds(), juce::Rectangle<int> (12, 148, 345, 388));
    EXPECT_EQ (pad.getVolumeSlider().getBounds(), juce::Rectangle<int> (126, 98, 120, 12));
    EXPECT_EQ (pad.getVolumeLabel().getBounds(), juce::Rectangle<int> (276, 88, 60, 30));
    EXPECT_EQ (pad.getOnButton().getBounds(), juce::Rectangle<int> (90, 22, 44, 28));
    EXPECT_EQ (pad.getOffButton().getBounds(), juce::Rectangle<int> (140, 22, 44, 28));
    EXPECT_EQ (pad.getImportButton().getBounds(), juce::Rectangle<int> (260, 21, 98, 30));
    EXPECT_TRUE (pad.getViewport().isVerticalScrollBarShown());
    EXPECT_FALSE (pad.getViewport().isHorizontalScrollBarShown());
    EXPECT_EQ (pad.getGrid().getHeight(), 7 * 64 + 20);
}
} // namespace
