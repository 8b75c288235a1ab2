#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** Where `cmake --install` puts the panel's README: <prefix>/share/doc/olvanq-panel/README.md,
    beside the installed resources (<prefix>/share/olvanq-panel), whatever the prefix. A
    panel run from its build tree has no installed resources; it names the README its
    configured prefix gets. */
juce::File InstalledReadme();

/** The rule of InstalledReadme for a resources folder (see ResourcesRoot) and the
    configured one. */
juce::File InstalledReadmeFor (const juce::File& resourcesRoot, const juce::File& configuredResources);

/** The path for a person to read: under the home folder it starts with "~/". */
juce::String PathForReading (const juce::File& file, const juce::File& home);
} // namespace platform
