/*
 * Tests the path that saves a finished take. RouteSave picks AAC conversion or a FLAC copy from
 * the chosen name, and SaveTake carries the save out. encodeToMp3 takes a platform::AacEncoder
 * through the codec, output, header, write and finish stages, and SaveAlertText turns the outcome
 * into an alert's icon, title and message. Helpers write sine WAV sources and check results with
 * the external ffprobe and ffmpeg tools; if either cannot start, the probe or decode comes back
 * empty and the real-encoder checks fail. Failure cases check the return value, the log's last
 * line, and that nothing is left beside the destination while a file that existed before keeps its
 * content.
 */
#include "recorder/TakeSaver.h"
#include "recorder_test_support.h"

#include <cmath>

using namespace recorder_test;

namespace
{
/** Writes a 16-bit WAV of a sine (different per channel) and returns its frames. */
juce::int64 WriteSineWav (const juce::File& file, double rate, int channels, int frames)
{
    // createOutputStream on an existing file writes after its old bytes, so the file is removed
    // first to make each call start from an empty WAV.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), rate, (unsigned) channels, 16, {}, 0));
    juce::AudioBuffer<float> buffer (channels, frames);

    // Channel c gets a tone of 440 + 220·c Hz (440 Hz left, 660 Hz right), so a swapped or merged
    // channel in the encoded output lowers the signal-to-noise figure; the 0.5 amplitude keeps
    // 16-bit samples clear of clipping.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * (440.0 + 220.0 * c) * i / rate));

    // With zero frames nothing is written and the file holds only a WAV header, which the failure
    // and empty-take tests rely on.
    if (frames > 0)
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);

    return frames;
}

// Runs ffprobe and returns its output as key/value pairs; with default=nw=1 each field prints as
// one "key=value" line, and format tags come back under a "TAG:" prefix such as "TAG:major_brand".
// If the process cannot start the result is empty, so every lookup compares as an empty string.
juce::StringPairArray Probe (const juce::File& file)
{
    juce::ChildProcess probe;
    juce::StringPairArray fields;

    if (! probe.start (juce::StringArray { "ffprobe",
                                           "-v",
                                           "error",
                                           "-show_entries",
                                           "stream=codec_name,profile,sample_rate,channels,duration_ts:format=format_name:"
                                           "format_tags=major_brand",
                                           "-of",
                                           "default=nw=1",
                                           file.getFullPathName() }))
        return fields;

    for (const auto& line : juce::StringArray::fromLines (probe.readAllProcessOutput()))
        if (line.contains ("="))
            fields.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));

    return fields;
}

/** The file decoded by the ffmpeg tool to interleaved floats. */
std::vector<float> DecodeWithFfmpeg (const juce::File& file, const juce::File& scratch)
{
    // Has ffmpeg write raw 32-bit little-endian floats, interleaved by channel, into the scratch
    // file, then reads them back; -y lets a scratch file left by an earlier call be overwritten.
    juce::ChildProcess ffmpeg;
    std::vector<float> samples;

    if (! ffmpeg.start (
            juce::StringArray { "ffmpeg", "-v", "error", "-y", "-i", file.getFullPathName(), "-f", "f32le", scratch.getFullPathName() }))
        return samples;

    // Waits at most 30 seconds; if ffmpeg is still running, whatever is in the scratch file by
    // then is read.
    ffmpeg.waitForProcessToFinish (30000);
    juce::MemoryBlock bytes;
    scratch.loadFileAsData (bytes);
    // Integer division drops a trailing partial float, so memcpy never reads past the loaded
    // bytes.
    samples.resize (bytes.getSize() / sizeof (float));
    memcpy (samples.data(), bytes.getData(), samples.size() * sizeof (float));
    return samples;
}

// One real-encoder case: sample rate, channel count and source length in frames.
struct AacRow
{
    double rate;
    int channels;
    int frames;
};

class SaveFixture : public ::testing::Test
{
protected:
    // The recorder's take files, all under the temporary "wav" folder: the WAV, the FLAC and the
    // folder that holds them.
    TakeFiles take() const { return { temp.file ("wav/data1.wav"), temp.file ("wav/data1.flac"), temp.file ("wav") }; }

    // Lists names one level deep and sorts them case-sensitively, so tests can compare a whole
    // folder against a fixed, ordered array and catch any stray temporary file.
    juce::StringArray folderListing (const juce::File& folder) const
    {
        juce::StringArray names;

        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (f.getFileName());

        names.sort (false);
        return names;
    }

    // Declared first so JUCE is set up before the other members are built and is shut down after
    // they are destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    TempFolder temp;
    CapturedLog log;
};

TEST (SaveRoute, ExtensionDecidesConversionCopyOrAppendedAac)
{
    struct Row
    {
        const char* chosen;
        SaveRoute::Kind kind;
        const char* destination;
        bool appended;
    };

    using K = SaveRoute::Kind;
    // The extension alone, in any case, picks the route; any other extension, or none, gets ".aac"
    // added and sets aacAppended. For example "/d/take.wav" becomes "/d/take.wav.aac", while
    // "/d/take.flac.aac" keeps its name because only the last extension counts.
    const Row rows[] = {
        { "/d/take.aac", K::convertToAac, "/d/take.aac", false },
        { "/d/take.AAC", K::convertToAac, "/d/take.AAC", false },
        { "/d/take.Flac", K::copyFlac, "/d/take.Flac", false },
        { "/d/take.FLAC", K::copyFlac, "/d/take.FLAC", false },
        { "/d/take", K::convertToAac, "/d/take.aac", true },
        { "/d/take.wav", K::convertToAac, "/d/take.wav.aac", true },
        { "/d/take.flac.aac", K::convertToAac, "/d/take.flac.aac", false },
        { "/d/take.aac.flac", K::copyFlac, "/d/take.aac.flac", false },
        { "/d/take.aacx", K::convertToAac, "/d/take.aacx.aac", true },
        { "/d.aac/take", K::convertToAac, "/d.aac/take.aac", true }, // the folder's name does not count
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.chosen);
        const auto route = RouteSave (row.chosen);
        EXPECT_EQ (route.kind, row.kind);
        EXPECT_EQ (route.destination, row.destination);
        EXPECT_EQ (route.aacAppended, row.appended);
    }
}

// The dialog opens on a folder, so it offers no name of its own: with the start JUCE's
// save browser is given, the file it would save before anything is typed is the folder.
TEST_F (SaveFixture, SaveDialogStartsInAFolderWithNoFileName)
{
    const auto home = temp.file ("home");
    const auto desktop = temp.file ("home/Desktop");
    const auto aFile = temp.file ("home/Desktop.txt");
    desktop.createDirectory();
    aFile.replaceWithText ("not a folder");

    struct Row
    {
        const char* what;
        juce::File desktop;
        juce::File expected;
    };

    // SaveDialogStart falls back to home when the desktop path is missing or is a plain file.
    const Row rows[] = {
        { "desktop folder exists", desktop, desktop },
        { "no desktop folder", temp.file ("home/Missing"), home },
        { "desktop names a file", aFile, home },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto start = SaveDialogStart (row.desktop, home);
        EXPECT_EQ (start, row.expected);

        // A real save-mode browser confirms that JUCE treats this start as both root and selected
        // file, which is what leaves the name box empty.
        juce::FileBrowserComponent browser (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                            start,
                                            nullptr,
                                            nullptr);
        EXPECT_EQ (browser.getRoot(), row.expected);
        EXPECT_EQ (browser.getSelectedFile (0), row.expected); // the name box is empty
    }
}

// The real encoder: the file must be AAC-LC in an M4A-branded MPEG-4 file whose stream
// is exactly as long as the source, and sound like it.
TEST_F (SaveFixture, AacFileMatchesTheSourceFormatLengthAndContent)
{
    // 96000 frames is two seconds of stereo; 44100 + 777 is deliberately not a multiple of AAC's
    // 1024-sample frame, so duration_ts shows whether the encoder's padding was trimmed to the
    // exact source length.
    for (const auto row : { AacRow { 48000.0, 2, 48000 * 2 }, AacRow { 44100.0, 1, 44100 + 777 } })
    {
        SCOPED_TRACE (juce::String (row.rate) + " Hz, " + juce::String (row.channels) + " ch");
        const auto source = temp.file ("source.wav");
        const auto out = temp.file ("out.aac");
        // Removed so the first row cannot be passed by a file from an earlier run.
        out.deleteFile();
        WriteSineWav (source, row.rate, row.channels, row.frames);

        encodeToMp3 encoder;
        encoder.setFiles (source.getFullPathName(), out.getFullPathName());
        ASSERT_EQ (encoder.encode(), 0);

        const auto probe = Probe (out);
        EXPECT_TRUE (probe["format_name"].contains ("mp4")) << probe["format_name"];
        // The MPEG-4 major brand is four characters, hence the trailing space.
        EXPECT_EQ (probe["TAG:major_brand"], "M4A ");
        EXPECT_EQ (probe["codec_name"], "aac");
        EXPECT_EQ (probe["profile"], "LC");
        EXPECT_EQ (probe["sample_rate"], juce::String ((int) row.rate));
        EXPECT_EQ (probe["channels"], juce::String (row.channels));
        EXPECT_EQ (probe["duration_ts"], juce::String (row.frames));

        const auto decoded = DecodeWithFfmpeg (out, temp.file ("decoded.raw"));
        // Dividing by channels turns interleaved floats into frames. Decoded audio may run up to
        // one AAC frame past the source, but it must never be shorter.
        const auto decodedFrames = (int) decoded.size() / row.channels;
        EXPECT_GE (decodedFrames, row.frames);
        EXPECT_LT (decodedFrames, row.frames + 1024);

        const auto original = Decode (source);
        double signal = 0, noise = 0;

        // Only frames present in both signals are compared, so a short decode cannot index past
        // the end.
        for (int c = 0; c < row.channels; ++c)
            for (int i = 0; i < row.frames && i < decodedFrames; ++i)
            {
                // Decode's samples are scaled by 1/32768 to put them on the same ±1 range as
                // ffmpeg's float output.
                const auto s = original.samples[(size_t) c][(size_t) i] / 32768.0;
                const auto d = (double) decoded[(size_t) (i * row.channels + c)];
                signal += s * s;
                noise += (s - d) * (s - d);
            }

        // 20 dB means the difference between source and decode carries under one percent of the
        // signal's energy.
        EXPECT_GT (10.0 * std::log10 (signal / noise), 20.0);
        // Only the three files made here may remain, so any temporary file the encoder used must
        // be gone.
        EXPECT_EQ (folderListing (temp.folder), juce::StringArray ({ "decoded.raw", "out.aac", "source.wav" }));
    }
}

// Every failure returns -1 and leaves no file at or beside the destination. A stage that
// fails says so in its own line, which is the last one; only a conversion that reached the
// loop closes with "encode() returning -1".
TEST_F (SaveFixture, FailuresLeaveNoDestinationNorTemporaryFile)
{
    struct Row
    {
        const char* name;
        std::function<juce::File()> makeSource;
        const char* destination;
        const char* line;
    };

    // A plain file where a folder is expected, so the row that saves to "blocked/x.aac" cannot
    // create its output.
    const auto blocked = temp.file ("blocked");
    blocked.replaceWithText ("a file where a folder should be");

    // Each row fails at a different stage; the expected line is the log's last one and carries the
    // error code that stage returned.
    const Row rows[] = {
        { "missing wav", [&] { return temp.file ("none.wav"); }, "out/x.aac", "encodeToMp3: input file missing or empty!" },
        { "0-byte wav",
          [&] {
              temp.file ("empty.wav").create();
              return temp.file ("empty.wav");
          },
          "out/x.aac",
          "encodeToMp3: input file missing or empty!" },
        { "garbage wav",
          [&] {
              temp.file ("garbage.wav").replaceWithText ("not audio at all, just some text");
              return temp.file ("garbage.wav");
          },
          "out/x.aac",
          "encodeToMp3: FAILED to open source file: err=-1" },
        { "unsupported rate",
          [&] {
              WriteSineWav (temp.file ("fast.wav"), 192000.0, 2, 4096);
              return temp.file ("fast.wav");
          },
          "out/x.aac",
          "encodeToMp3: AudioFormatGetProperty failed: err=-22" },
        { "header-only wav",
          [&] {
              WriteSineWav (temp.file ("header.wav"), 48000.0, 2, 0);
              return temp.file ("header.wav");
          },
          "out/x.aac",
          "encodeToMp3: encode() returning -1 (encode error)" },
        { "unwritable destination",
          [&] {
              WriteSineWav (temp.file ("ok.wav"), 48000.0, 2, 4096);
              return temp.file ("ok.wav");
          },
          "blocked/x.aac",
          "encodeToMp3: FAILED to create output file: err=-20" },
        // Converted, but the finished file cannot take the place of a folder.
        { "destination is a folder",
          [&] {
              temp.file ("out/folder.aac").createDirectory();
              WriteSineWav (temp.file ("ok.wav"), 48000.0, 2, 4096);
              return temp.file ("ok.wav");
          },
          "out/folder.aac",
          "encodeToMp3: FAILED to create output file: err=-21" },
    };

    // Created once; every row's destination except "blocked" lies in this folder.
    temp.file ("out").createDirectory();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto source = row.makeSource();
        const auto destination = temp.file (row.destination);
        encodeToMp3 encoder;
        encoder.setFiles (source.getFullPathName(), destination.getFullPathName());
        // Only lines logged after this point belong to this row, since the fixture's log keeps
        // collecting across rows.
        const auto before = log.lines().size();

        EXPECT_EQ (encoder.encode(), -1);

        const auto lines = juce::StringArray (log.lines().begin() + before, log.lines().size() - before);
        EXPECT_EQ (lines[lines.size() - 1], row.line) << lines.joinIntoString ("\n");
        // Requiring the expected line's first index to be the last index also proves it was logged
        // only once.
        EXPECT_EQ (lines.indexOf (row.line), lines.size() - 1) << lines.joinIntoString ("\n");
        auto left = folderListing (temp.file ("out"));
        // This entry is the folder the "destination is a folder" row made itself; everything else
        // counts as a leftover.
        left.removeString ("folder.aac");
        EXPECT_TRUE (left.isEmpty()) << left.joinIntoString (" ");
    }
}

/** An encoder that fails at one chosen stage and counts what reached it. */
struct ScriptedEncoder : platform::AacEncoder
{
    // The stage at which the scripted encoder reports an error; none lets every stage succeed.
    enum Stage
    {
        none,
        codec,
        output,
        header,
        writing,
        finishing
    };

    explicit ScriptedEncoder (Stage failAt) : failing (failAt) {}

    // Each stage returns its nonzero code only when it is the chosen one, and the log line is
    // expected to quote that code.
    int openCodec (double, int) override { return failing == codec ? -1094995529 : 0; }
    int createOutput (const juce::String& path) override
    {
        // A file is written at the given path before any failure is reported, so a failing save
        // leaves a real file that encodeToMp3 has to remove.
        juce::File (path).replaceWithText ("partial");
        return failing == output ? -13 : 0;
    }
    int writeHeader() override { return failing == header ? -5 : 0; }
    int write (const float* const*, int) override { return failing == writing ? -28 : 0; }
    int finish() override { return failing == finishing ? -28 : 0; }
    int bitRate() const override { return 128000; }

    Stage failing;
};

TEST_F (SaveFixture, EachEncoderStageFailureIsLoggedAndCleanedUp)
{
    struct Row
    {
        ScriptedEncoder::Stage stage;
        const char* line;
        const char* last; // the stage's own line is the last unless the loop was reached
    };

    // Write and finish failures both end the encode loop, so after their own line the log closes
    // with this summary.
    const char* const loopFailed = "encodeToMp3: encode() returning -1 (encode error)";
    const Row rows[] = {
        { ScriptedEncoder::codec, "encodeToMp3: AudioFormatGetProperty failed: err=-1094995529", nullptr },
        { ScriptedEncoder::output, "encodeToMp3: FAILED to create output file: err=-13", nullptr },
        { ScriptedEncoder::header, "encodeToMp3: FAILED to set client format on dest: err=-5", nullptr },
        { ScriptedEncoder::writing, "encodeToMp3: write error: -28", loopFailed },
        { ScriptedEncoder::finishing, "encodeToMp3: write error: -28", loopFailed },
    };

    const auto source = temp.file ("source.wav");
    WriteSineWav (source, 48000.0, 2, 20000);
    temp.file ("out").createDirectory();
    const auto destination = temp.file ("out/kept.aac");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.line);
        // Reset each row so the content check below shows whether a failed save touched the file
        // the user already had.
        destination.replaceWithText ("saved earlier");
        // The factory replaces the real encoder, so only the scripted stage results drive
        // encodeToMp3.
        encodeToMp3 encoder ([&] { return std::make_unique<ScriptedEncoder> (row.stage); });
        encoder.setFiles (source.getFullPathName(), destination.getFullPathName());

        const auto before = log.lines().size();
        EXPECT_EQ (encoder.encode(), -1);
        const auto lines = juce::StringArray (log.lines().begin() + before, log.lines().size() - before);
        EXPECT_TRUE (lines.contains (row.line)) << lines.joinIntoString ("\n");
        EXPECT_EQ (lines[lines.size() - 1], row.last != nullptr ? row.last : row.line) << lines.joinIntoString ("\n");
        // The scripted encoder wrote "partial" at whatever path it was given; since the
        // destination is unchanged and is the folder's only file, a failed save must have written
        // elsewhere and then cleaned that file up.
        EXPECT_EQ (destination.loadFileAsString(), "saved earlier");
        EXPECT_EQ (folderListing (temp.file ("out")), juce::StringArray ("kept.aac"));
    }

    // The exact log of a successful conversion, in order, with nothing extra.
    const juce::StringArray successLines { "encodeToMp3: source file opened OK",         "encodeToMp3: source format sr=48000 ch=2 bps=16",
                                           "encodeToMp3: AAC format sr=48000 ch=2",      "encodeToMp3: output file created OK",
                                           "encodeToMp3: source client format set OK",   "encodeToMp3: dest client format set OK",
                                           "encodeToMp3: encode() returning 0 (success)" };
    const auto before = log.lines().size();
    encodeToMp3 encoder ([&] { return std::make_unique<ScriptedEncoder> (ScriptedEncoder::none); });
    encoder.setFiles (source.getFullPathName(), destination.getFullPathName());
    EXPECT_EQ (encoder.encode(), 0);
    EXPECT_EQ (juce::StringArray (log.lines().begin() + before, log.lines().size() - before), successLines);
    // After success the destination holds the encoder's output, so the file written elsewhere was
    // moved into place.
    EXPECT_EQ (destination.loadFileAsString(), "partial");
}

TEST_F (SaveFixture, SavingDeletesNothingThatExistedBefore)
{
    const auto files = take();
    files.wavFolder.createDirectory();
    WriteSineWav (files.wav, 48000.0, 2, 4800);
    files.flac.replaceWithText ("flac bytes");
    // Fails in the write stage, after the output has been created.
    const auto failingFactory = [] { return std::make_unique<ScriptedEncoder> (ScriptedEncoder::writing); };

    // A chosen ".aac" name that exists (the dialog asked) keeps its content when the conversion fails.
    const auto named = temp.file ("named.AAC");
    named.replaceWithText ("old");
    // The user chose this existing name and confirmed it in the dialog, so it may be replaced, but
    // only by a finished conversion.
    EXPECT_EQ (SaveTake (named.getFullPathName(), files, failingFactory), SaveOutcome::aacFailedNamed);
    EXPECT_EQ (named.loadFileAsString(), "old");

    // A completed name that exists was never confirmed: it is refused before any encoding.
    const auto appended = temp.file ("take.aac");
    appended.replaceWithText ("old");
    // Counts factory calls to prove the refusal happens before any encoder exists.
    int encodersMade = 0;
    const auto countingFactory = [&] {
        ++encodersMade;
        return std::make_unique<ScriptedEncoder> (ScriptedEncoder::none);
    };
    EXPECT_EQ (SaveTake (temp.file ("take").getFullPathName(), files, countingFactory), SaveOutcome::aacFailedAppended);
    EXPECT_EQ (appended.loadFileAsString(), "old");
    EXPECT_EQ (encodersMade, 0);

    // A completed name that is free converts.
    EXPECT_EQ (SaveTake (temp.file ("fresh").getFullPathName(), files, platform::CreateFfmpegAacEncoder), SaveOutcome::saved);
    // The added extension makes "fresh" produce "fresh.aac".
    EXPECT_EQ (Probe (temp.file ("fresh.aac"))["codec_name"], "aac");
}

TEST_F (SaveFixture, AnEmptyTakeFailsWithTheAacAlert)
{
    const auto files = take();
    files.wavFolder.createDirectory();
    WriteSineWav (files.wav, 48000.0, 2, 0);
    // A header-only WAV has no audio, so the conversion fails with the named-file outcome and
    // creates no file.
    EXPECT_EQ (SaveTake (temp.file ("empty.aac").getFullPathName(), files, platform::CreateFfmpegAacEncoder), SaveOutcome::aacFailedNamed);
    EXPECT_FALSE (temp.file ("empty.aac").exists());
}

TEST_F (SaveFixture, FlacCopyIsExactKeepsTheTargetOnFailureAndAcceptsItself)
{
    const auto files = take();
    files.wavFolder.createDirectory();
    juce::MemoryBlock bytes;

    // Appends one byte from each counter value, giving 100000 bytes that are not all alike, so a
    // truncated or shifted copy fails the comparison.
    for (int i = 0; i < 100000; ++i)
        bytes.append (&i, 1);

    files.flac.replaceWithData (bytes.getData(), bytes.getSize());

    const auto target = temp.file ("copy.Flac");
    target.replaceWithText ("older copy");
    // The FLAC route copies bytes and builds no encoder, so an empty factory is enough.
    EXPECT_EQ (SaveTake (target.getFullPathName(), files, {}), SaveOutcome::saved);
    juce::MemoryBlock copied;
    target.loadFileAsData (copied);
    EXPECT_EQ (copied, bytes);

    // Onto its own path: a success, with a warning that the next record empties that folder.
    EXPECT_EQ (SaveTake (files.flac.getFullPathName(), files, {}), SaveOutcome::saved);
    // The folder being saved from is emptied at the next recording, so saving onto the take's own
    // FLAC succeeds but is logged as short-lived.
    EXPECT_TRUE (log.lines().joinIntoString ("\n").contains ("which the next record empties"));

    files.flac.deleteFile();
    target.replaceWithText ("older copy");
    // With the source FLAC gone the copy fails, and the old target must keep its content.
    EXPECT_EQ (SaveTake (target.getFullPathName(), files, {}), SaveOutcome::flacCopyFailed);
    EXPECT_EQ (target.loadFileAsString(), "older copy");
    // Apart from the kept target and the take folder, nothing else may remain, including a partly
    // written copy.
    EXPECT_EQ (folderListing (temp.folder), juce::StringArray ({ "copy.Flac", "wav" }));
}

// A disk that fills up at any byte of the copy: the save fails, the file it would have
// replaced is still there as it was (or there is none), and nothing is left beside it.
// Every byte given is enough.
TEST_F (SaveFixture, AFlacSaveOntoAFullDiskFailsAndKeepsTheTarget)
{
    const auto files = take();
    files.wavFolder.createDirectory();
    juce::MemoryBlock bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append (&i, 1);
    files.flac.replaceWithData (bytes.getData(), bytes.getSize());
    const auto size = (juce::int64) bytes.getSize();
    temp.file ("out").createDirectory();

    // Budgets run from zero through one byte short of the file, plus the exact size; only the
    // exact size is enough to save.
    for (const auto budget : { (juce::int64) 0, (juce::int64) 1, (juce::int64) 65536, size / 2, size - 1, size })
        for (const bool replacing : { true, false })
        {
            SCOPED_TRACE ("budget " + std::to_string (budget) + (replacing ? ", replacing" : ", new file"));
            const auto target = temp.file ("out/take.flac");
            target.deleteFile();
            if (replacing)
                target.replaceWithText ("older copy");

            SaveOutcome outcome;
            {
                // Scoped so the disk limit ends before the checks read or list files.
                FullDisk disk (budget);
                outcome = SaveTake (target.getFullPathName(), files, {});
            }

            // The full budget is the only one that succeeds, and then the copy must match byte for
            // byte.
            if (budget >= size)
            {
                EXPECT_EQ (outcome, SaveOutcome::saved);
                juce::MemoryBlock copied;
                target.loadFileAsData (copied);
                EXPECT_EQ (copied, bytes);
            }
            else
            {
                EXPECT_EQ (outcome, SaveOutcome::flacCopyFailed);
                EXPECT_EQ (SaveAlertText (outcome, 1).message, "Save failed!");
                if (replacing)
                    EXPECT_EQ (target.loadFileAsString(), "older copy");
                else
                    EXPECT_FALSE (target.exists());
            }

            // A failed save into an empty folder leaves it empty; otherwise the folder holds just
            // the target.
            EXPECT_EQ (folderListing (temp.file ("out")),
                       replacing || budget >= size ? juce::StringArray ("take.flac") : juce::StringArray());
        }
}

// What a killed save left beside its file (hidden now, visible from earlier versions) goes
// at the next save into that folder, by either route; nothing else of the user's does.
TEST_F (SaveFixture, TheNextSaveIntoAFolderRemovesWhatAnInterruptedSaveLeft)
{
    const auto files = take();
    files.wavFolder.createDirectory();
    WriteSineWav (files.wav, 48000.0, 2, 4800);
    files.flac.replaceWithText ("flac bytes");
    const auto folder = temp.file ("user");

    for (const auto* target : { "new.flac", "new.aac" })
    {
        SCOPED_TRACE (target);
        folder.deleteRecursively();
        folder.createDirectory();
        // Leftovers of an interrupted save: hidden or visible names ending in ".aac.part-" or
        // ".flac.part-" (extension in any case) plus a non-empty hexadecimal suffix. They are
        // removed even though their base name differs from the new target's.
        for (const auto* leftover : { ".take.aac.part-1a2b3c4d5e6f7081", ".take.FLAC.part-00ff", "take.aac.part-9c0d" })
            folder.getChildFile (leftover).replaceWithText ("partial");
        // Each of these misses the pattern in one way (a non-hex suffix, an empty suffix, no audio
        // extension, no ".part-", or a ".wav" extension), so all must survive.
        const juce::StringArray kept { ".other.aac.part-xyz", ".take.aac.part-", "notes.part-1234", "song.aac", "take.wav.part-1a2b" };
        for (const auto& name : kept)
            folder.getChildFile (name).replaceWithText ("the user's");

        EXPECT_EQ (SaveTake (folder.getChildFile (target).getFullPathName(), files, platform::CreateFfmpegAacEncoder), SaveOutcome::saved);

        auto expected = kept;
        expected.add (target);
        expected.sort (false);
        EXPECT_EQ (folderListing (folder), expected);
    }
}

TEST (SaveAlerts, OutcomeByLanguage)
{
    const auto text = [] (const char* utf8) { return juce::String::fromUTF8 (utf8); };
    const auto aacEnglish = text ("Failed to save AAC file. Your system may have missing system files. You can save in "
                                  "FLAC format instead (add the .flac suffix to the filename)");
    using Icon = juce::MessageBoxIconType;

    struct Row
    {
        SaveOutcome outcome;
        int language;
        Icon icon;
        juce::String title, message;
    };

    // Language 1 gives English text and 0 gives the other language. The two AAC failure outcomes
    // share the English message but not the other one, which differs in its bracket punctuation,
    // so each outcome is pinned separately.
    const Row rows[] = {
        { SaveOutcome::saved, 1, Icon::InfoIcon, "Tip", "Save succeeded!" },
        { SaveOutcome::saved, 0, Icon::InfoIcon, text ("消息"), text ("保存成功!") },
        { SaveOutcome::aacFailedNamed, 1, Icon::WarningIcon, "Error", aacEnglish },
        { SaveOutcome::aacFailedNamed,
          0,
          Icon::WarningIcon,
          text ("错误"),
          text ("保存aac文件失败，您的系统可能存在系统文件缺失。您可以选择保存为Flac格式（文件名加上.flac后缀") },
        { SaveOutcome::aacFailedAppended, 1, Icon::WarningIcon, "Error", aacEnglish },
        { SaveOutcome::aacFailedAppended,
          0,
          Icon::WarningIcon,
          text ("错误"),
          text ("保存aac文件失败，您的系统可能存在系统文件缺失。您可以选择保存为Flac格式(文件名加上.flac后缀)") },
        { SaveOutcome::flacCopyFailed, 1, Icon::WarningIcon, "Tip", "Save failed!" },
        { SaveOutcome::flacCopyFailed, 0, Icon::WarningIcon, text ("消息"), text ("保存失败!") },
    };

    for (const auto& row : rows)
    {
        const auto alert = SaveAlertText (row.outcome, row.language);
        EXPECT_EQ (alert.icon, row.icon);
        EXPECT_EQ (alert.title, row.title);
        EXPECT_EQ (alert.message, row.message);
    }
}
} // namespace
