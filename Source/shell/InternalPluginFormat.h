#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The one plug-in format the window's plug-in host skeleton knows: the framework's
    audio-graph input and output processors. Nothing is ever scanned or loaded. */
class InternalPluginFormat : public juce::AudioPluginFormat
{
public:
    InternalPluginFormat();
    ~InternalPluginFormat() override;

    juce::String getName() const override;
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String&) override;
    bool fileMightContainThisPluginType (const juce::String&) override;
    juce::String getNameOfPluginFromIdentifier (const juce::String& fileOrIdentifier) override;
    bool pluginNeedsRescanning (const juce::PluginDescription&) override;
    bool doesPluginStillExist (const juce::PluginDescription&) override;
    bool canScanForPlugins() const override;
    bool isTrivialToScan() const override;
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool recursive,
                                             bool allowPluginsWhichRequireAsynchronousInstantiation) override;
    juce::FileSearchPath getDefaultLocationsToSearch() override;
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override;

    /** Adds copies of the three descriptions: audio input, audio output, MIDI input. */
    void listInternalTypes (juce::OwnedArray<juce::PluginDescription>& results) const;

protected:
    /** Calls back at once with the I/O processor whose description has the given name
        (audio output, audio input, MIDI input, compared in that order), or with null and
        an error when none has. */
    void createPluginInstance (const juce::PluginDescription&, double initialSampleRate, int initialBufferSize,
                               PluginCreationCallback) override;

private:
    juce::PluginDescription audioInDesc, audioOutDesc, midiInDesc;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalPluginFormat)
};
