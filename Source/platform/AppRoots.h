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
    (the build tree lays it out so), else the installed share folder found from the
    executable (<prefix>/bin/../share/olvanq-panel, whatever the prefix), else the
    share folder of the prefix the build was configured with. */
juce::File ResourcesRoot();

/** The rule of ResourcesRoot for a given executable and configured share folder. */
juce::File ResourcesRootFor (const juce::File& executable, const juce::File& configured);

/** The running program's own file, links resolved. Started through PATH, argv[0] holds a
    bare name, so the kernel's record is asked rather than JUCE (which trusts argv[0]). */
juce::File RunningExecutable();
} // namespace platform
