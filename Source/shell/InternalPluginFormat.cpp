/*
 * Offers the framework's audio-graph I/O processors as a plug-in format that has nothing to scan.
 * The constructor takes the three descriptions from throwaway processors. listInternalTypes hands
 * out copies of them, and createPluginInstance builds a new processor by matching a description's
 * name against them.
 */
#include "shell/InternalPluginFormat.h"

namespace
{
using IOProcessor = juce::AudioProcessorGraph::AudioGraphIOProcessor;

juce::PluginDescription DescriptionOf (IOProcessor::IODeviceType type)
{
    juce::PluginDescription description;
    // The temporary processor exists only to fill in the description and is destroyed on return.
    IOProcessor (type).fillInPluginDescription (description);
    return description;
}
} // namespace

InternalPluginFormat::InternalPluginFormat()
    : audioInDesc (DescriptionOf (IOProcessor::audioInputNode)), audioOutDesc (DescriptionOf (IOProcessor::audioOutputNode)),
      midiInDesc (DescriptionOf (IOProcessor::midiInputNode))
{}

InternalPluginFormat::~InternalPluginFormat() = default;

juce::String InternalPluginFormat::getName() const { return "Internal"; }

// No files or paths belong to this format, so every query about files finds nothing and nothing
// needs rescanning.
void InternalPluginFormat::findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String&) {}

bool InternalPluginFormat::fileMightContainThisPluginType (const juce::String&) { return false; }

juce::String InternalPluginFormat::getNameOfPluginFromIdentifier (const juce::String& fileOrIdentifier) { return fileOrIdentifier; }

bool InternalPluginFormat::pluginNeedsRescanning (const juce::PluginDescription&) { return false; }

bool InternalPluginFormat::doesPluginStillExist (const juce::PluginDescription&) { return true; }

bool InternalPluginFormat::canScanForPlugins() const { return false; }

bool InternalPluginFormat::isTrivialToScan() const { return true; }

juce::StringArray InternalPluginFormat::searchPathsForPlugins (const juce::FileSearchPath&, bool, bool) { return {}; }

juce::FileSearchPath InternalPluginFormat::getDefaultLocationsToSearch() { return {}; }

bool InternalPluginFormat::requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const { return false; }

void InternalPluginFormat::listInternalTypes (juce::OwnedArray<juce::PluginDescription>& results) const
{
    // The array takes ownership of each new copy. Existing entries are kept, so a second call adds
    // three more.
    results.add (new juce::PluginDescription (audioInDesc));
    results.add (new juce::PluginDescription (audioOutDesc));
    results.add (new juce::PluginDescription (midiInDesc));
}

void InternalPluginFormat::createPluginInstance (const juce::PluginDescription& description, double, int, PluginCreationCallback callback)
{
    std::unique_ptr<juce::AudioPluginInstance> instance;

    // Only the name is compared; the sample rate and buffer size are ignored.
    if (description.name == audioOutDesc.name)
        instance = std::make_unique<IOProcessor> (IOProcessor::audioOutputNode);
    else if (description.name == audioInDesc.name)
        instance = std::make_unique<IOProcessor> (IOProcessor::audioInputNode);
    else if (description.name == midiInDesc.name)
        instance = std::make_unique<IOProcessor> (IOProcessor::midiInputNode);

    if (instance == nullptr)
    {
        // The callback runs before this call returns, with no instance and the reason.
        callback (nullptr, "No internal plug-in is called \"" + description.name + "\"");
        return;
    }

    callback (std::move (instance), {});
}
