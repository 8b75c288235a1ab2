#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** Where the desktop keeps a user's data and configuration, and where the panel's
    read-only resources are. Only this layer reads the XDG variables. */

/** $XDG_DATA_HOME (absolute values only), else ~/.local/share. */
juce::File UserDataHome();

/** $XDG_CONFIG_HOME (absolute values only), else ~/.config. */
juce::File UserConfigHome();

/** $XDG_RUNTIME_DIR (absolute values only); an invalid File when unset. */
juce::File UserRuntimeDir();

/** The resources folder: "Resources" beside the executable's folder when that exists
    (the build tree lays it out so), else the installed share folder. */
juce::File ResourcesRoot();
} // namespace platform
