#pragma once

#include <juce_core/juce_core.h>

/** A global hot key: key code x 65536 + modifier bits. Key codes are "A" to "Z"
    (0x41-0x5A), "0" to "9" (0x30-0x39) and the keypad's 1 to 9 (0x61-0x69); modifier bits
    are 1 Alt, 2 Caps Lock, 4 Shift, 8 Control. 0 means no hot key. */
using HotKeyCode = juce::uint32;

namespace hot_key_code
{
constexpr HotKeyCode altBit = 1, capsLockBit = 2, shiftBit = 4, controlBit = 8;
constexpr int keypadFirst = 0x61, keypadLast = 0x69;

constexpr HotKeyCode Make (int key, int mods) { return ((HotKeyCode) key << 16) | (HotKeyCode) mods; }
constexpr int KeyOf (HotKeyCode code) { return (int) (code >> 16); }
} // namespace hot_key_code
