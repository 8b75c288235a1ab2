/*
 * Converts a recorded take into an AAC file through a platform encoder, and clears leftovers of
 * interrupted saves from the destination folder. encode() first sweeps the destination's folder,
 * then lets convertInto read the source in fixed-size blocks and feed them to the encoder, which
 * writes into a hidden temporary file beside the destination. Only when convertInto reports a full
 * conversion is the temporary committed over the destination. The Outcome value decides both the
 * returned code and whether a closing log line is written.
 */
#include "recorder/EncodeToMp3.h"
#include "platform/AtomicFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
void Log (const juce::String& line) { juce::Logger::writeToLog ("encodeToMp3: " + line); }

// Frames read and encoded per loop pass; a 20000-frame take goes through in blocks of 8192, 8192
// and 3616.
constexpr int framesPerRead = 8192;
} // namespace

juce::String SaveTemporaryPrefix (const juce::File& destination) { return "." + destination.getFileName() + ".part-"; }

void RemoveInterruptedSaves (const juce::File& folder)
{
    // Worked case: ".song.aac.part-3f9a" gives at = 9, saved = "song.aac" and hex = "3f9a", so it
    // matches. Only lowercase hex counts, and lastIndexOf returning -1 (no marker) fails the at >
    // 0 test.
    const auto isInterruptedSave = [] (const juce::String& name) {
        const auto at = name.lastIndexOf (".part-");
        const auto saved = name.substring (name.startsWithChar ('.') ? 1 : 0, at);
        const auto hex = name.substring (at + 6);
        return at > 0 && hex.isNotEmpty() && hex.containsOnly ("0123456789abcdef")
               && (saved.endsWithIgnoreCase (".aac") || saved.endsWithIgnoreCase (".flac"));
    };

    // The folder is the user's: only names this program's saves make are touched, and
    // only files.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
        if (isInterruptedSave (entry.getFile().getFileName()) && ! entry.getFile().isSymbolicLink())
            entry.getFile().deleteFile();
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
    // The sweep runs before this save makes its own temporary, so it cannot remove the file this
    // call is writing.
    RemoveInterruptedSaves (target.getParentDirectory());

    // The conversion goes to a hidden temporary file that replaces the destination only
    // once every byte is on the disk.
    platform::TemporaryBeside temporary;
    auto outcome = convertInto (temporary, target);

    // Putting the finished file in place is where the destination is really created.
    if (outcome == Outcome::converted && temporary.commit().failed())
    {
        Log ("FAILED to create output file: err=" + juce::String (-temporary.getError()));
        outcome = Outcome::stageFailed;
    }

    if (outcome == Outcome::stageFailed)
        return -1;

    Log (outcome == Outcome::converted ? "encode() returning 0 (success)" : "encode() returning -1 (encode error)");
    return outcome == Outcome::converted ? 0 : -1;
}

encodeToMp3::Outcome encodeToMp3::convertInto (platform::TemporaryBeside& temporary, const juce::File& target)
{
    const juce::File input (source);

    // A missing path, a missing file or a zero-byte file all stop the conversion before any reader
    // or output exists.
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

    // The codec is opened before the temporary file is created, so a codec that refuses this rate
    // or channel count leaves no file in the folder.
    auto encoder = factory();

    if (const auto err = encoder->openCodec (rate, channels); err != 0)
    {
        Log ("AudioFormatGetProperty failed: err=" + juce::String (err));
        return Outcome::stageFailed;
    }

    Log (juce::String::formatted ("AAC format sr=%.0f ch=%d", rate, channels));

    // The temporary's name starts with SaveTemporaryPrefix, which is the pattern that
    // RemoveInterruptedSaves recognises on a later save.
    if (temporary.create (target, SaveTemporaryPrefix (target)).failed())
    {
        Log ("FAILED to create output file: err=" + juce::String (-temporary.getError()));
        return Outcome::stageFailed;
    }

    if (const auto err = encoder->createOutput (temporary.file().getFullPathName()); err != 0)
    {
        Log ("FAILED to create output file: err=" + juce::String (err));
        return Outcome::stageFailed;
    }

    Log ("output file created OK");

    // Sized to the source's channel count, so each read fills one channel per buffer channel for
    // up to framesPerRead frames.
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
        // The last block is shortened to what remains, and only that many frames are passed to the
        // encoder.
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

    // finish is called only after at least one block has been written.
    if (const auto err = encoder->finish(); err != 0)
    {
        Log ("write error: " + juce::String (err));
        return Outcome::loopFailed;
    }

    return Outcome::converted;
}
