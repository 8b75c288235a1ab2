#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows the framework's own modal message box, drawn by the dialog look: native alert
    windows are switched off for its duration, as for every alert of the panel. Returns
    once the box is closed, by its button or otherwise. */
void ShowAppAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& buttonText = {});

/** The same box without waiting: it is put on screen and the call returns at once. */
void ShowAppAlertAsync (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text,
                        const juce::String& buttonText = {});

/** The English text when the language flag says English, else the Chinese (UTF-8) one. */
juce::String InLanguage (const char* english, const char* chineseUtf8);
