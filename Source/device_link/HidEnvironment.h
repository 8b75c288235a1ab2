#pragma once

#include <cstdint>

// The environment values the panel passes to hid_SetEnv, which hands them to
// the device. The engine refuses any value above 3; the panel never sends 1.
enum HidEnvironment : std::uint8_t
{
    HID_ENV_SAVE_PRESET = 0, // the custom preset page's save button
    HID_ENV_PAIR_MAIN = 2,   // the main panel's main_pair_btn
    HID_ENV_PAIR_HEAD = 3,   // the main panel's head_pair_btn
};
