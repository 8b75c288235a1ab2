#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** The folder that a user-dirs.dirs text assigns to `key` (e.g. "XDG_DESKTOP_DIR"), read
    as the shell reads the file when xdg-user-dir sources it: the last assignment wins, a
    double-quoted value may escape characters with a backslash, and "$HOME" (or
    "${HOME}") at the start stands for `home`. An invalid File when the key is not
    assigned or its value is neither absolute nor under $HOME. */
juce::File UserDirFromText (const juce::String& userDirsText, const juce::String& key, const juce::File& home);

/** The user's desktop folder as `xdg-user-dir DESKTOP` names it: XDG_DESKTOP_DIR from
    $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config/user-dirs.dirs), else ~/Desktop.
    The folder may not exist. The file is read directly; no shell is started. */
juce::File UserDesktopDir();
} // namespace platform
