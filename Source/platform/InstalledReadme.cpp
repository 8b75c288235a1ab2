/*
 * Finds the installed README beside the panel's resources and formats paths for a person to read.
 */
#include "platform/InstalledReadme.h"
#include "platform/AppRoots.h"

namespace platform
{
namespace
{
bool isInstalledResources (const juce::File& folder)
{
    // True for <prefix>/share/olvanq-panel, the layout an install gives.
    return folder.getFileName() == "olvanq-panel" && folder.getParentDirectory().getFileName() == "share";
}
} // namespace

juce::File InstalledReadmeFor (const juce::File& resourcesRoot, const juce::File& configuredResources)
{
    // For example, /usr/local/share/olvanq-panel gives
    // /usr/local/share/doc/olvanq-panel/README.md; any other resources folder falls back to the
    // configured one.
    const auto& resources = isInstalledResources (resourcesRoot) ? resourcesRoot : configuredResources;
    return resources.getSiblingFile ("doc").getChildFile ("olvanq-panel").getChildFile ("README.md");
}

juce::File InstalledReadme() { return InstalledReadmeFor (ResourcesRoot(), juce::File (PANEL_INSTALLED_RESOURCES_DIR)); }

juce::String PathForReading (const juce::File& file, const juce::File& home)
{
    // For example, home /home/u and file /home/u/a/b give "~/a/b"; an empty home, or the home
    // folder itself, gives the full path.
    if (home != juce::File() && file.isAChildOf (home))
        return "~/" + file.getRelativePathFrom (home);

    return file.getFullPathName();
}
} // namespace platform
