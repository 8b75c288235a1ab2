#pragma once

#include "platform/AacEncoder.h"
#include "platform/AtomicFile.h"

#include <functional>
#include <memory>

/** Converts the take's WAV file into AAC in an MPEG-4 audio file, logging every stage.

    The file is encoded into a temporary sibling of the destination that replaces the
    destination only when the whole conversion succeeded: a failure leaves neither a
    partial file nor a changed destination behind. */
class encodeToMp3
{
public:
    using EncoderFactory = std::function<std::unique_ptr<platform::AacEncoder>()>;

    encodeToMp3();
    explicit encodeToMp3 (EncoderFactory factoryToUse);

    int setFiles (const juce::String& sourcePath, const juce::String& destinationPath);

    /** 0 on success, -1 on any failure. */
    int encode();

private:
    /** How a conversion ended. A stage that fails before the first read (or the final
        placing of the file) logs its own line and nothing more is said; a failure in or
        after the loop is summed up by the closing "encode() returning" line. */
    enum class Outcome
    {
        converted,
        stageFailed,
        loopFailed
    };

    Outcome convertInto (platform::TemporaryBeside& temporary, const juce::File& target);

    juce::String source;
    juce::String destination;
    EncoderFactory factory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (encodeToMp3)
};

/** The hidden prefix of a save's temporary file beside its destination:
    "." + the destination's name + ".part-" (random hex digits follow). */
juce::String SaveTemporaryPrefix (const juce::File& destination);

/** Removes what saves that a kill or a power cut interrupted left in the folder: hidden
    ".<name>.aac.part-<hex>" and ".<name>.flac.part-<hex>" files, and the visible
    "<name>.aac.part-<hex>" ones of earlier versions. A save into the folder calls it. */
void RemoveInterruptedSaves (const juce::File& folder);
