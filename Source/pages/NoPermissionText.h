#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the main panel shows in place of the microphone's picture when it may not open
    the microphone: where (in left_panel's coordinates), in which font, and the text in
    the current language, which names the README section that tells how to install the
    udev rule and the README's path as the user reads it (see platform/InstalledReadme.h),
    broken at its slashes to fit. */
inline const juce::Rectangle<int> noPermissionArea { 16, 24, 154, 190 };
juce::Font NoPermissionFont();
juce::String NoPermissionText (const juce::String& readmePath);
