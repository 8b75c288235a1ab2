/*
 * Builds the real dialog functions and keeps the one presenter the pad calls through. Current
 * holds it in a function-local static built on first use; SetForTesting overwrites it member by
 * member, and Reset rebuilds it from Native.
 */
#include "effect_pad/PadDialogs.h"
#include "effect_pad/HotKeyDialog.h"
#include "shell/AppAlert.h"

namespace pad_dialogs
{
namespace
{
/** Every alert of the panel is drawn by JUCE itself, not by the desktop. */
struct ScopedNonNativeAlerts
{
    // Saves the default look's native-alert setting and turns it off for the scope; the destructor
    // puts the saved value back.
    ScopedNonNativeAlerts() : wasNative (look.isUsingNativeAlertWindows()) { look.setUsingNativeAlertWindows (false); }
    ~ScopedNonNativeAlerts() { look.setUsingNativeAlertWindows (wasNative); }

    juce::LookAndFeel& look = juce::LookAndFeel::getDefaultLookAndFeel();
    const bool wasNative;
};
} // namespace

Presenter Native()
{
    Presenter p;

    p.askYesNoCancel = [] (const juce::String& title, const juce::String& text) {
        ScopedNonNativeAlerts nonNative;
        // With no callback the box runs modally and its chosen button is returned directly.
        return juce::AlertWindow::showYesNoCancelBox (juce::MessageBoxIconType::InfoIcon, title, text, {}, {}, {}, nullptr, nullptr);
    };

    p.warn = [] (const juce::String& title, const juce::String& text, const juce::String& button) {
        ShowAppAlert (juce::MessageBoxIconType::WarningIcon, title, text, button);
    };

    p.showMenu = [] (juce::PopupMenu menu, juce::Rectangle<int> area) {
        return menu.showMenu (juce::PopupMenu::Options().withTargetScreenArea (area));
    };

    p.captureHotKey = [] (juce::Point<int> topLeft) {
        HotKeyDialog dialog;
        dialog.setTopLeftPosition (topLeft);
        // The modal loop's return value is taken as the captured code; callers treat 0 as none.
        return (HotKeyCode) dialog.runModalLoop();
    };

    p.chooseMp3Files = [] (const juce::String& title) {
        juce::FileChooser chooser (title, juce::File::getCurrentWorkingDirectory(), "*.mp3", true);
        // Cancelling gives an empty array rather than the chooser's earlier results.
        return chooser.browseForMultipleFilesToOpen() ? chooser.getResults() : juce::Array<juce::File>();
    };

    return p;
}

Presenter& Current()
{
    static Presenter current = Native();
    return current;
}

void SetForTesting (Presenter presenter)
{
    const auto native = Native();
    auto& c = Current();
    // Each member falls back to the real dialog when the test leaves it empty, so a test replaces
    // only what it answers.
    c.askYesNoCancel = presenter.askYesNoCancel ? presenter.askYesNoCancel : native.askYesNoCancel;
    c.warn = presenter.warn ? presenter.warn : native.warn;
    c.showMenu = presenter.showMenu ? presenter.showMenu : native.showMenu;
    c.captureHotKey = presenter.captureHotKey ? presenter.captureHotKey : native.captureHotKey;
    c.chooseMp3Files = presenter.chooseMp3Files ? presenter.chooseMp3Files : native.chooseMp3Files;
}

void Reset() { Current() = Native(); }
} // namespace pad_dialogs
