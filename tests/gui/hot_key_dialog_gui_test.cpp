// The hot-key capture dialog as a real window under Xvfb: key presses given to its
// listener directly, and real X key events typed with xdotool into the focused dialog.
#include "MessageDrain.h"
#include "effect_pad/HotKeyDialog.h"
#include "shell/AppEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace
{
// Windows of a program without a JUCE application object take JUCE's stand-alone path.
const bool looksStandalone = [] {
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    return true;
}();

class HotKeyDialogTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceInit;

    void TearDown() override { ResetEnvironmentForTesting(); }

    static void press (HotKeyDialog& dialog, int keyCode, int modifiers)
    {
        dialog.keyPressed (juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), 0), &dialog);
    }

    /** Runs the dialog's modal loop until the confirm button or the close button ends it. */
    static int runUntil (HotKeyDialog& dialog, std::function<void()> action)
    {
        juce::MessageManager::callAsync (std::move (action));
        return dialog.runModalLoop();
    }
};

TEST_F (HotKeyDialogTest, WindowAndTextsInBothLanguages)
{
    for (const int language : { 0, 1 })
    {
        SCOPED_TRACE (language);
        SetLanguage (language);
        HotKeyDialog dialog;
        EXPECT_EQ (dialog.getName(), juce::String::fromUTF8 ("设置快捷键"));
        EXPECT_TRUE (dialog.isOnDesktop());
        EXPECT_EQ (dialog.getContentComponent(), &dialog.getPanel());
        EXPECT_EQ (dialog.getPanel().getPrompt().getBounds(), juce::Rectangle<int> (20, 10, 200, 60));
        EXPECT_EQ (dialog.getPanel().getConfirmButton().getBounds(), juce::Rectangle<int> (70, 80, 100, 30));

        const auto prompt = dialog.getPanel().getPrompt().getText();
        const auto confirm = dialog.getPanel().getConfirmButton().getButtonText();
        if (language == 1)
        {
            EXPECT_EQ (prompt,
                       juce::String::fromUTF8 ("Please press the shortcut key\n(you may use numbers and letters "
                                               "\nfrom the main\xe2\x80\x91key area)..."));
            EXPECT_EQ (confirm, "Confirm");
        }
        else
        {
            EXPECT_EQ (prompt, juce::String::fromUTF8 ("请按快捷键(可选主键盘区\n的数字和字母)..."));
            EXPECT_EQ (confirm, juce::String::fromUTF8 ("确定"));
        }
    }
}

// The prompt shows its own line breaks and no others, inside its label, at a size that
// reads well: set as the label draws it, its lines are counted by their baselines.
TEST_F (HotKeyDialogTest, ThePromptKeepsItsOwnLinesInsideItsLabel)
{
    for (const auto& [language, lines] : { std::pair { 1, 3 }, std::pair { 0, 2 } })
    {
        SCOPED_TRACE (language);
        SetLanguage (language);
        HotKeyDialog dialog;
        auto& prompt = dialog.getPanel().getPrompt();
        const auto font = prompt.getLookAndFeel().getLabelFont (prompt);
        const auto area = prompt.getLookAndFeel().getLabelBorderSize (prompt).subtractedFrom (prompt.getLocalBounds());

        juce::GlyphArrangement set;
        set.addFittedText (font,
                           prompt.getText(),
                           (float) area.getX(),
                           (float) area.getY(),
                           (float) area.getWidth(),
                           (float) area.getHeight(),
                           prompt.getJustificationType(),
                           juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                           prompt.getMinimumHorizontalScale());

        std::set<float> baselines;
        for (int i = 0; i < set.getNumGlyphs(); ++i)
            baselines.insert (set.getGlyph (i).getBaselineY());
        EXPECT_EQ ((int) baselines.size(), lines);
        EXPECT_GE (font.getHeight(), 12.0f);
        EXPECT_TRUE (area.toFloat().expanded (0.5f).contains (set.getBoundingBox (0, -1, false)))
            << set.getBoundingBox (0, -1, false).toString();
    }
}

TEST_F (HotKeyDialogTest, ConfirmReturnsTheLastKeyPressed)
{
    SetLanguage (1);
    HotKeyDialog dialog;

    press (dialog, 'k', juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier);
    EXPECT_EQ (dialog.getPanel().getPrompt().getText(), "Shift+ALt+K");
    EXPECT_EQ (dialog.getCapturedCode(), 0x4B0005u);

    const auto code = runUntil (dialog, [&] { dialog.getPanel().getConfirmButton().triggerClick(); });
    EXPECT_EQ (code, 0x4B0005);
}

TEST_F (HotKeyDialogTest, AnInvalidKeyAfterAValidOneLeavesNothingToConfirm)
{
    SetLanguage (0);
    HotKeyDialog dialog;
    press (dialog, 'k', juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (dialog.getPanel().getPrompt().getText(), "K");
    press (dialog, juce::KeyPress::F5Key, 0);
    EXPECT_EQ (dialog.getPanel().getPrompt().getText(), juce::String::fromUTF8 ("无效按键"));

    EXPECT_EQ (runUntil (dialog, [&] { dialog.getPanel().getConfirmButton().triggerClick(); }), 0);
}

/** Types with xdotool (XTEST, as a keyboard would) into the dialog, which gets the X focus
    first; there is no window manager to give it. */
class TypedKeys : public HotKeyDialogTest
{
protected:
    static bool xdotool (const juce::StringArray& args)
    {
        juce::ChildProcess process;
        juce::StringArray command ("xdotool");
        command.addArray (args);
        return process.start (command, 0) && process.waitForProcessToFinish (60000) && process.getExitCode() == 0;
    }

    /** The label once the dialog has handled the typed keys: it is blanked first, and the
        loop runs until the key press has written it again. */
    static juce::String type (HotKeyDialog& dialog, const char* keys)
    {
        auto& prompt = dialog.getPanel().getPrompt();
        prompt.setText ({}, juce::dontSendNotification);
        if (! xdotool ({ "key", keys }))
            return "xdotool failed";
        if (! DispatchUntil ([&prompt] { return prompt.getText().isNotEmpty(); }))
            return "the key never reached the dialog";
        return prompt.getText();
    }

    static bool focus (HotKeyDialog& dialog)
    {
        const auto window = juce::String ((juce::int64) (juce::pointer_sized_int) dialog.getWindowHandle());
        // Mapped as the X server sees it before the focus can move there.
        return DrainMessages() && xdotool ({ "windowmap", "--sync", window }) && xdotool ({ "windowfocus", "--sync", window });
    }
};

TEST_F (TypedKeys, ModifiersInEitherOrderControlAndTheKeypad)
{
    const struct
    {
        const char* keys; // pressed in this order, released in the reverse
        const char* label;
        HotKeyCode code;
    } cases[] = {
        { "shift+alt+k", "Shift+ALt+K", 0x4B0005 },
        { "alt+shift+k", "Shift+ALt+K", 0x4B0005 },
        { "alt+k", "ALt+K", 0x4B0001 },
        { "shift+k", "Shift+K", 0x4B0004 },
        { "k", "K", 0x4B0000 },
        { "ctrl+k", "K", 0x4B0000 },
        { "ctrl+alt+k", "ALt+K", 0x4B0001 },
        { "alt+7", "ALt+7", 0x370001 },
        { "shift+1", "Invalid Key", 0 },     // arrives as "!"
        { "shift+alt+7", "Invalid Key", 0 }, // arrives as "&"
        { "Alt_R+shift+k", "Shift+ALt+K", 0x4B0005 },
        { "shift+Alt_R+k", "Shift+ALt+K", 0x4B0005 },
        { "KP_1", "Invalid Key", 0 },
        { "alt+KP_Add", "Invalid Key", 0 },
    };

    SetLanguage (1);
    HotKeyDialog dialog;
    ASSERT_TRUE (focus (dialog));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keys);
        EXPECT_EQ (type (dialog, c.keys), c.label);
        EXPECT_EQ (dialog.getCapturedCode(), c.code);
    }

    xdotool ({ "key", "--clearmodifiers", "Num_Lock" }); // the keypad cases may have left NumLock on
    EXPECT_EQ (runUntil (dialog, [&] { dialog.getPanel().getConfirmButton().triggerClick(); }), 0) << "the last key was invalid";
}

TEST_F (TypedKeys, ShiftThenAltInChinese)
{
    SetLanguage (0);
    HotKeyDialog dialog;
    ASSERT_TRUE (focus (dialog));
    EXPECT_EQ (type (dialog, "shift+alt+z"), "Shift+ALt+Z");
    EXPECT_EQ (type (dialog, "F5"), juce::String::fromUTF8 ("无效按键"));
    EXPECT_EQ (type (dialog, "shift+alt+z"), "Shift+ALt+Z");
    EXPECT_EQ (runUntil (dialog, [&] { dialog.getPanel().getConfirmButton().triggerClick(); }), 0x5A0005);
}

TEST (AltHeld, FromTheFlagOrAnyAltOrMetaKey)
{
    const int extended = juce::KeyPress::F1Key & ~0xff;
    const struct
    {
        const char* what;
        bool flag;
        int downKey; // JUCE key code of the one key down, 0 for none
        bool held;
    } cases[] = {
        { "JUCE saw Alt", true, 0, true },
        { "nothing down", false, 0, false },
        { "Alt_L down", false, extended | 0xe9, true },
        { "Alt_R down", false, extended | 0xea, true },
        { "Meta_L down (Alt after Shift)", false, extended | 0xe7, true },
        { "Meta_R down", false, extended | 0xe8, true },
        { "Super_L is no Alt", false, extended | 0xeb, false },
        { "Shift_L is no Alt", false, extended | 0xe1, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (IsAltHeld (c.flag, [&] (int code) { return c.downKey != 0 && code == c.downKey; }), c.held) << c.what;
}

TEST_F (HotKeyDialogTest, ClosingReturnsNothing)
{
    HotKeyDialog dialog;
    press (dialog, 'a', 0);
    EXPECT_EQ (runUntil (dialog, [&] { dialog.closeButtonPressed(); }), 0);
}
} // namespace
