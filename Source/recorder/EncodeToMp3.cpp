#include "recorder/EncodeToMp3.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cerrno>
#include <cstdio>

namespace
{
void Log (const juce::String& line) { juce::Logger::writeToLog ("encodeToMp3: " + line); }

constexpr int framesPerRead = 8192;
} // namespace

juce::File TemporarySiblingOf (const juce::File& destination)
{
    juce::Random random;

    for (;;)
    {
        const auto suffix = juce::String::toHexString (random.nextInt (0x10000)).paddedLeft ('0', 4);
        const auto candidate = destination.getSiblingFile (destination.getFileName() + ".part-" + suffix);

        if (! candidate.exists() && ! candidate.isSymbolicLink())
            return candidate;
    }
}

bool ReplaceWith (const juce::File& temporary, const juce::File& destination)
{
    // rename() swaps the file in atomically; JUCE's move deletes the target first.
    return std::rename (temporary.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) == 0;
}

encodeToMp3::encodeToMp3() : encodeToMp3 (platform::CreateFfmpegAacEncoder) {}

encodeToMp3::encodeToMp3 (EncoderFactory factoryToUse) : factory (std::move (factoryToUse)) {}

int encodeToMp3::setFiles (const juce::String& sourcePath, const juce::String& destinationPath)
{
    source = sourcePath;
    destination = destinationPath;
    return 0;
}

int encodeToMp3::encode()
{
    const juce::File target (destination);
    const auto temporary = TemporarySiblingOf (target);
    auto outcome = convertInto (temporary);

    // Putting the finished file in place is where the destination is really created.
    if (outcome == Outcome::converted && ! ReplaceWith (temporary, target))
    {
        const auto err = -errno;
        Log ("FAILED to create output file: err=" + juce::String (err));
        outcome = Outcome::stageFailed;
    }

    if (outcome != Outcome::converted)
        temporary.deleteFile();

    if (outcome == Outcome::stageFailed)
        return -1;

    Log (outcome == Outcome::converted ? "encode() returning 0 (success)" : "encode() returning -1 (encode error)");
    return outcome == Outcome::converted ? 0 : -1;
}

encodeToMp3::Outcome encodeToMp3::convertInto (const juce::File& temporary)
{
    const juce::File input (source);

    if (source.isEmpty() || ! input.existsAsFile() || input.getSize() == 0)
    {
        Log ("input file missing or empty!");
        return Outcome::stageFailed;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (input));

    if (reader == nullptr)
    {
        Log ("FAILED to open source file: err=-1");
        return Outcome::stageFailed;
    }

    Log ("source file opened OK");

    const auto rate = reader->sampleRate;
    const auto channels = (int) reader->numChannels;

    if (rate <= 0.0 || channels <= 0)
    {
        Log ("FAILED to get source format: err=-1");
        return Outcome::stageFailed;
    }

    Log (juce::String::formatted ("source format sr=%.0f ch=%d bps=%d", rate, channels, (int) reader->bitsPerSample));

    auto encoder = factory();

    if (const auto err = encoder->openCodec (rate, channels); err != 0)
    {
        Log ("AudioFormatGetProperty failed: err=" + juce::String (err));
        return Outcome::stageFailed;
    }

    Log (juce::String::formatted ("AAC format sr=%.0f ch=%d", rate, channels));

    if (const auto err = encoder->createOutput (temporary.getFullPathName()); err != 0)
    {
        Log ("FAILED to create output file: err=" + juce::String (err));
        return Outcome::stageFailed;
    }

    Log ("output file created OK");

    juce::AudioBuffer<float> buffer (channels, framesPerRead);
    Log ("source client format set OK");

    if (const auto err = encoder->writeHeader(); err != 0)
    {
        Log ("FAILED to set client format on dest: err=" + juce::String (err));
        return Outcome::stageFailed;
    }

    Log ("dest client format set OK");

    juce::int64 position = 0;

    while (position < reader->lengthInSamples)
    {
        const auto frames = (int) juce::jmin ((juce::int64) framesPerRead, reader->lengthInSamples - position);

        if (! reader->read (&buffer, 0, frames, position, true, true))
        {
            Log ("read error: -1");
            return Outcome::loopFailed;
        }

        if (const auto err = encoder->write (buffer.getArrayOfReadPointers(), frames); err != 0)
        {
            Log ("write error: " + juce::String (err));
            return Outcome::loopFailed;
        }

        position += frames;
    }

    // A take with no samples would "convert" into a file without audio.
    if (position == 0)
        return Outcome::loopFailed;

    if (const auto err = encoder->finish(); err != 0)
    {
        Log ("write error: " + juce::String (err));
        return Outcome::loopFailed;
    }

    return Outcome::converted;
}
