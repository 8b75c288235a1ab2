#include "shell/AppAlert.h"

#include "shell/AppEnvironment.h"

void ShowAppAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& buttonText)
{
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    const bool wasNative = look.isUsingNativeAlertWindows();
    look.setUsingNativeAlertWindows (false);
    juce::AlertWindow::showMessageBox (icon, title, text, buttonText);
    look.setUsingNativeAlertWindows (wasNative);
}

void ShowAppAlertAsync (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& buttonText)
{
    // The framework picks native or its own box when the call is made, so the setting
    // can be put back at once.
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    const bool wasNative = look.isUsingNativeAlertWindows();
    look.setUsingNativeAlertWindows (false);
    juce::AlertWindow::showMessageBoxAsync (icon, title, text, buttonText);
    look.setUsingNativeAlertWindows (wasNative);
}

juce::String InLanguage (const char* english, const char* chineseUtf8)
{
    return GetLanguage() == 1 ? juce::String (english) : juce::String::fromUTF8 (chineseUtf8);
}
