#pragma once

#include "platform/AacEncoder.h"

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

    Outcome convertInto (const juce::File& temporary);

    juce::String source;
    juce::String destination;
    EncoderFactory factory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (encodeToMp3)
};

/** A name beside the destination that does not exist yet: "<dest>.part-XXXX". */
juce::File TemporarySiblingOf (const juce::File& destination);

/** Puts temporary in destination's place in one step; false leaves both as they were. */
bool ReplaceWith (const juce::File& temporary, const juce::File& destination);
