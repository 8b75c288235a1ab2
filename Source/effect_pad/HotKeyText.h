#pragma once

#include "effect_pad/HotKeyCode.h"

#include <juce_core/juce_core.h>

/** The text a tile shows for a hot key, in the current language: "Alt+", "Ctrl+" (for
    the Caps Lock bit 2) and "Shift+" prefixes, then the key ("Numpad5" or "小键盘5" for the
    keypad, else the key's character). The Control bit 8 has no prefix. */
juce::String HotkeyToText (HotKeyCode code);
juce::String HotkeyToText (HotKeyCode code, int language);

/** What one key press in the capture dialog gives. */
struct CapturedKey
{
    HotKeyCode code = 0; // 0 for an invalid key
    juce::String label;  // what the prompt then shows
};

/** The capture rule: "0"-"9" and "A"-"Z" (letters in either case) are taken with Shift
    (bit 4) and Alt (bit 1); Control and the Super key are neither shown nor coded. Any
    other key, and any key while a keypad digit is held, is "Invalid Key": the listener
    codes the keypad apart from the main-row digits. */
CapturedKey CaptureKey (int keyCode, bool shift, bool alt, bool keypadDigitHeld, int language);
