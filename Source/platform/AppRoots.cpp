#include "platform/AppRoots.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace platform
{
namespace
{
juce::File absoluteFromEnvironment (const char* name)
{
    const char* value = std::getenv (name);

    // A relative XDG value is invalid by the base-directory rules and must be ignored.
    if (value == nullptr || *value != '/')
        return {};

    return juce::File (juce::String::fromUTF8 (value));
}

juce::File homeFolder() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }
} // namespace

juce::File UserDataHome()
{
    const auto fromEnvironment = absoluteFromEnvironment ("XDG_DATA_HOME");
    return fromEnvironment != juce::File() ? fromEnvironment : homeFolder().getChildFile (".local/share");
}

juce::File UserConfigHome()
{
    const auto fromEnvironment = absoluteFromEnvironment ("XDG_CONFIG_HOME");
    return fromEnvironment != juce::File() ? fromEnvironment : homeFolder().getChildFile (".config");
}

juce::File UserRuntimeDir() { return absoluteFromEnvironment ("XDG_RUNTIME_DIR"); }

juce::File ResourcesRootFor (const juce::File& executable, const juce::File& configured)
{
    const auto binFolder = executable.getParentDirectory();

    for (const auto& candidate :
         { binFolder.getSiblingFile ("Resources"), binFolder.getSiblingFile ("share").getChildFile ("olvanq-panel") })
        if (candidate.isDirectory())
            return candidate;

    return configured;
}

juce::File RunningExecutable()
{
    char path[PATH_MAX];
    const auto length = ::readlink ("/proc/self/exe", path, sizeof (path) - 1);

    if (length <= 0)
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile);

    return juce::File (juce::String::fromUTF8 (path, (int) length));
}

juce::File ResourcesRoot()
{
    // Asked for every picture the pages load; the executable does not move while it runs,
    // so the link is read and the folders checked once.
    static const juce::File root = ResourcesRootFor (RunningExecutable(), juce::File (PANEL_INSTALLED_RESOURCES_DIR));
    return root;
}
} // namespace platform
