// The real X11 RECORD listener under Xvfb: keys sent with xdotool while another X
// client's window has the focus. The NoAccess cases run on a server without RECORD and
// in a session that calls itself Wayland.
#include "MessageDrain.h"
#include "effect_pad_fixture.h"

#include "effect_pad/SpecialVoicePanel.h"
#include "shell/IniStore.h"

#include <algorithm>

namespace
{
using namespace effect_pad_test;

bool RunCommand (const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start (command, 0) && process.waitForProcessToFinish (60000) && process.getExitCode() == 0;
}

class X11ListenerTest : public PadTest
{
protected:
    juce::ChildProcess otherClient;
    std::unique_ptr<enum_panel> grid;

    void SetUp() override
    {
        PadTest::SetUp();
        HotKeyManager::setTapFactoryForTesting (nullptr); // the real listener
        platform::SetPermissionProviderForTesting (nullptr);

        ASSERT_TRUE (otherClient.start (juce::StringArray { "xclock", "-name", "other-client" }, 0));
        ASSERT_TRUE (
            RunCommand ({ "xdotool", "search", "--sync", "--onlyvisible", "--classname", "other-client", "windowfocus", "--sync" }));

        touch ("fx.mp3");
        touch ("sentinel.mp3");
        grid = makeGrid();
        grid->hotKeysEnabled = true;
        grid->setHotKey (1, "sentinel", 0x5A0000); // plain Z
        ASSERT_TRUE (HotKeyManager::getInstance()->startTap());
        ASSERT_TRUE (DrainMessages()); // the start the new manager posted for itself
    }

    void TearDown() override
    {
        grid.reset();
        HotKeyManager::resetForTesting(); // stops the listener
        otherClient.kill();
        PadTest::TearDown();
    }

    /** The effects played so far, by name. */
    juce::StringArray playedNames() const
    {
        juce::StringArray names;
        for (const auto& path : played->loads)
            names.add (juce::File (path).getFileNameWithoutExtension());
        return names;
    }

    /** Presses the sentinel key and runs the message loop until its effect has played;
        returns the other effects played so far, joined by commas.
        The X server reports keys in order and the grid plays them in order, so by then
        every key pressed before it has been heard and acted on: what played is all that
        those keys will ever play. */
    std::string playedBeforeSentinel()
    {
        const int sentinels = countPlayed ("sentinel");
        if (! RunCommand ({ "xdotool", "key", "z" }))
            return "xdotool failed";
        if (! DispatchUntil ([&] { return countPlayed ("sentinel") > sentinels; }))
            return "the sentinel never played";

        auto names = playedNames();
        names.removeString ("sentinel");
        return names.joinIntoString (",").toStdString();
    }

    int countPlayed (const juce::String& name) const
    {
        const auto names = playedNames();
        return (int) std::count (names.begin(), names.end(), name);
    }
};

TEST_F (X11ListenerTest, AKeyPressedInAnotherWindowPlaysTheEffectOnce)
{
    EXPECT_TRUE (hasListenEventAccess());
    EXPECT_TRUE (logLines.contains ("HK: tap enabled"));
    EXPECT_TRUE (logLines.contains ("HK: runloop source added"));

    grid->setHotKey (1, "fx", 0x410000); // plain A
    ASSERT_TRUE (RunCommand ({ "xdotool", "key", "a" }));
    EXPECT_EQ (playedBeforeSentinel(), "fx");
    EXPECT_EQ (countLines ("HKCB: MATCH! name=fx"), 1);

    // Shift+A is another hot key; it does not play plain A's effect.
    ASSERT_TRUE (RunCommand ({ "xdotool", "key", "shift+a" }));
    EXPECT_EQ (playedBeforeSentinel(), "fx");
}

TEST_F (X11ListenerTest, KeypadKeysWhateverTheNumLock)
{
    grid->setHotKey (1, "fx", 0x610000);

    // xdotool switches NumLock on to send KP_1; KP_End is the same key with it off.
    ASSERT_TRUE (RunCommand ({ "xdotool", "key", "KP_1" }));
    EXPECT_EQ (playedBeforeSentinel(), "fx");

    ASSERT_TRUE (RunCommand ({ "xdotool", "key", "Num_Lock" })); // off again, for the tests after
    ASSERT_TRUE (RunCommand ({ "xdotool", "key", "KP_End" }));
    EXPECT_EQ (playedBeforeSentinel(), "fx,fx");
}

TEST_F (X11ListenerTest, AStoppedListenerHearsNothing)
{
    grid->setHotKey (1, "fx", 0x410000);
    HotKeyManager::getInstance()->stopTap();
    EXPECT_FALSE (HotKeyManager::getInstance()->isTapRunning());

    // A listener of the test's own is the witness: the X server hands a key to every
    // listener in the same pass, so once the witness has it, and a round trip later, a
    // listener still on the loop would have it waiting on its socket.
    int heard = 0;
    auto witness = platform::CreateX11RecordKeyTap ([] (const juce::String&) {});
    ASSERT_TRUE (witness->resolve());
    ASSERT_TRUE (witness->start ([&] (const platform::KeyEvent& event) { heard += event.isDown && event.key == 0x41 ? 1 : 0; }));

    ASSERT_TRUE (RunCommand ({ "xdotool", "key", "a" }));
    ASSERT_TRUE (DispatchUntil ([&] { return heard > 0; })) << "the witness never heard A";
    ASSERT_TRUE (RunCommand ({ "xdotool", "getmouselocation" }));
    ASSERT_TRUE (DrainMessages());

    EXPECT_EQ (countLines ("HKCB: MATCH!"), 0);
    EXPECT_EQ (played->plays, 0);
}

class NoAccessTest : public PadTest
{};

TEST_F (NoAccessTest, HotKeysCannotBeSwitchedOnAndThePanelKeepsRunning)
{
    HotKeyManager::setTapFactoryForTesting (nullptr);
    platform::SetPermissionProviderForTesting (nullptr);
    EXPECT_FALSE (hasListenEventAccess());

    const bool wayland = juce::SystemStats::getEnvironmentVariable ("XDG_SESSION_TYPE", {}) == "wayland";
    if (! wayland)
    {
        // No RECORD: the listener cannot start and says why.
        EXPECT_FALSE (HotKeyManager::getInstance()->startTap());
        EXPECT_TRUE (logLines.contains ("HK: session tap NULL, trying HID..."));
        EXPECT_TRUE (logLines.contains (juce::String::fromUTF8 ("HK: both taps NULL — check Accessibility permissions")));
    }

    int alerts = 0;
    pad_dialogs::Presenter p;
    p.warn = [&] (const juce::String&, const juce::String&, const juce::String&) { ++alerts; };
    pad_dialogs::SetForTesting (p);

    WriteSetIniInt ("sset", "texiaofast", 1);
    special_voice_panel pad;
    EXPECT_FALSE (pad.getGrid().hotKeysEnabled);
    pad.getOnButton().triggerClick();
    pump();
    EXPECT_EQ (alerts, 1);
    EXPECT_TRUE (pad.getOffButton().getToggleState());
    EXPECT_FALSE (pad.getGrid().hotKeysEnabled);
}
} // namespace
