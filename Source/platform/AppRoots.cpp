#include "platform/AppRoots.h"

#include <cstdlib>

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

juce::File ResourcesRoot()
{
    // Asked for every picture the pages load; the executable does not move while it runs,
    // so the link is read and the folder checked once.
    static const juce::File root = [] {
        const auto besideExecutable =
            juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getSiblingFile ("Resources");

        return besideExecutable.isDirectory() ? besideExecutable : juce::File (PANEL_INSTALLED_RESOURCES_DIR);
    }();

    return root;
}
} // namespace platform
