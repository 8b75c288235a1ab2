// The hot-key capture dialog as a real window under Xvfb. Without a window manager the
// dialog may never get the keyboard focus, so key presses go to its listener directly.
#include "effect_pad/HotKeyDialog.h"
#include "shell/AppEnvironment.h"

#include <gtest/gtest.h>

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

TEST_F (HotKeyDialogTest, ClosingReturnsNothing)
{
    HotKeyDialog dialog;
    press (dialog, 'a', 0);
    EXPECT_EQ (runUntil (dialog, [&] { dialog.closeButtonPressed(); }), 0);
}
} // namespace
