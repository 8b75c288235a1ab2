// The real X11 RECORD listener under Xvfb: keys sent with xdotool while another X
// client's window has the focus. The NoAccess cases run on a server without RECORD and
// in a session that calls itself Wayland.
#include "effect_pad_fixture.h"

#include "effect_pad/SpecialVoicePanel.h"
#include "shell/IniStore.h"

namespace
{
using namespace effect_pad_test;

bool RunCommand (const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start (command, 0) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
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
        grid = makeGrid();
        grid->hotKeysEnabled = true;
        ASSERT_TRUE (HotKeyManager::getInstance()->startTap());
    }

    void TearDown() override
    {
        grid.reset();
        HotKeyManager::resetForTesting(); // stops the listener
        otherClient.kill();
        PadTest::TearDown();
    }

    /** Pumps the message loop until the count of plays reaches the expected one, then a
        little longer to see that no more come. */
    void pumpForPlays (int expected)
    {
        const auto end = juce::Time::getMillisecondCounter() + 3000;
        while (played->plays < expected && juce::Time::getMillisecondCounter() < end)
            pump (20);
        pump (300);
    }
};

TEST_F (X11ListenerTest, AKeyPressedInAnotherWindowPlaysTheEffectOnce)
{
    EXPECT_TRUE (hasListenEventAccess());
    EXPECT_TRUE (logLines.contains ("HK: tap enabled"));
    EXPECT_TRUE (logLines.contains ("HK: runloop source added"));

    grid->setHotKey (1, "fx", 0x410000); // plain A
    ASSERT_TRUE (RunCommand ({ "xdotool", "key", "a" }));
    pumpForPlays (1);
    EXPECT_EQ (played->plays, 1);
    EXPECT_EQ (countLines ("HKCB: MATCH! name=fx"), 1);

    // Shift+A is another hot key; it does not play plain A's effect.
    ASSERT_TRUE (RunCommand ({ "xdotool", "key", "shift+a" }));
    pump (500);
    EXPECT_EQ (played->plays, 1);
}

TEST_F (X11ListenerTest, KeypadKeysWhateverTheNumLock)
{
    grid->setHotKey (1, "fx", 0x610000);

    // xdotool switches NumLock on to send KP_1; KP_End is the same key with it off.
    ASSERT_TRUE (RunCommand ({ "xdotool", "key", "KP_1" }));
    pumpForPlays (1);
    EXPECT_EQ (played->plays, 1);

    ASSERT_TRUE (RunCommand ({ "xdotool", "key", "Num_Lock" })); // off again, for the tests after
    pump (100);
    ASSERT_TRUE (RunCommand ({ "xdotool", "key", "KP_End" }));
    pumpForPlays (2);
    EXPECT_EQ (played->plays, 2);
}

TEST_F (X11ListenerTest, AStoppedListenerHearsNothing)
{
    grid->setHotKey (1, "fx", 0x410000);
    HotKeyManager::getInstance()->stopTap();
    EXPECT_FALSE (HotKeyManager::getInstance()->isTapRunning());

    ASSERT_TRUE (RunCommand ({ "xdotool", "key", "a" }));
    pump (500);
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
