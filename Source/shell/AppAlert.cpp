#include "shell/AppAlert.h"

#include "shell/AppEnvironment.h"

namespace
{
// Shows an alert in the framework's own window, whatever the default look is set to.
// The framework picks native or its own box when the call is made, so the setting can be
// put back as soon as the call returns.
template <typename Show>
void InOwnAlertWindow (Show&& show)
{
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    const bool wasNative = look.isUsingNativeAlertWindows();
    look.setUsingNativeAlertWindows (false);
    show();
    look.setUsingNativeAlertWindows (wasNative);
}
} // namespace

void ShowAppAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& buttonText)
{
    InOwnAlertWindow ([&] { juce::AlertWindow::showMessageBox (icon, title, text, buttonText); });
}

void ShowAppAlertAsync (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& buttonText)
{
    InOwnAlertWindow ([&] { juce::AlertWindow::showMessageBoxAsync (icon, title, text, buttonText); });
}

juce::String InLanguage (const char* english, const char* chineseUtf8)
{
    return GetLanguage() == 1 ? juce::String (english) : juce::String::fromUTF8 (chineseUtf8);
}
