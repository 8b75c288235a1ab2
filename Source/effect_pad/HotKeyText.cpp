/*
 * Turns a stored hot-key code into a tile's label, and a capture-dialog key press into a code with
 * its prompt label.
 */
#include "effect_pad/HotKeyText.h"
#include "shell/AppEnvironment.h"

juce::String HotkeyToText (HotKeyCode code) { return HotkeyToText (code, GetLanguage()); }

juce::String HotkeyToText (HotKeyCode code, int language)
{
    const auto key = hot_key_code::KeyOf (code);
    juce::String keyText;

    // Keypad codes show their key minus 0x60: the menu's Numpad 5 stores key 0x65, shown as 5.
    if (code >= 0x610000 && code <= 0x69FFFF)
        keyText = (language == 1 ? juce::String ("Numpad") : juce::String::fromUTF8 ("小键盘")) + juce::String (key - 0x60);
    else
        keyText = juce::String::charToString ((juce::juce_wchar) key);

    juce::String prefix;
    if ((code & hot_key_code::altBit) != 0)
        prefix << "Alt+";
    if ((code & hot_key_code::capsLockBit) != 0)
        prefix << "Ctrl+";
    if ((code & hot_key_code::shiftBit) != 0)
        prefix << "Shift+";

    return prefix + keyText;
}

CapturedKey CaptureKey (int keyCode, bool shift, bool alt, bool keypadDigitHeld, int language)
{
    // Letters are folded to upper case first, so a and A give the same code.
    if (keyCode >= 'a' && keyCode <= 'z')
        keyCode = keyCode - 'a' + 'A';

    const bool valid = ! keypadDigitHeld && ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z'));

    CapturedKey result;

    // An invalid key returns code 0, which callers take as nothing captured.
    if (! valid)
    {
        result.label = language == 1 ? juce::String ("Invalid Key") : juce::String::fromUTF8 ("无效按键");
        return result;
    }

    if (shift)
        result.label << "Shift+";
    if (alt)
        result.label << "ALt+";
    result.label << juce::String::charToString ((juce::juce_wchar) keyCode);

    result.code = hot_key_code::Make (keyCode, (int) ((shift ? hot_key_code::shiftBit : 0u) | (alt ? hot_key_code::altBit : 0u)));
    return result;
}
