#include "MessageDrain.h"
#include "recorder/AudioRecorder.h"
#include "recorder_test_support.h"

#include <juce_events/juce_events.h>

using namespace recorder_test;

namespace
{
constexpr int blockSize = 512;

/** Drives the recorder as the audio thread would, with fixed blocks whose samples
    follow a known pattern so every frame in the files can be traced back. */
class RecorderFixture : public ::testing::Test
{
protected:
    RecorderFixture()
    {
        formats.registerBasicFormats();
        recorder.audioDeviceAboutToStart (&device);
    }

    /** Feeds n blocks on numInputs channels; channel c of frame f holds Sample (c, f). */
    void feed (int numBlocks, int numInputs = 2, int frames = blockSize)
    {
        std::vector<std::vector<float>> in ((size_t) numInputs, std::vector<float> ((size_t) frames));
        std::vector<const float*> inPtrs;
        std::vector<float> outL ((size_t) frames), outR ((size_t) frames);
        float* outPtrs[] = { outL.data(), outR.data() };

        for (auto& channel : in)
            inPtrs.push_back (channel.data());

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int c = 0; c < numInputs; ++c)
                for (int i = 0; i < frames; ++i)
                    in[(size_t) c][(size_t) i] = Sample (c, fed + i);

            recorder.audioDeviceIOCallbackWithContext (numInputs > 0 ? inPtrs.data() : nullptr, numInputs, outPtrs, 2, frames, {});
            fed += frames;
        }
    }

    /** A ramp from below -1 to above +1 per channel, so clipping is in every take. */
    static float Sample (int channel, juce::int64 frame)
    {
        const auto phase = (float) ((frame * 7 + channel * 1000) % 3001) / 3000.0f;
        return -1.2f + 2.4f * phase;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioFormatManager formats;
    juce::AudioThumbnailCache cache { 2 };
    juce::AudioThumbnail thumbnail { 512, formats, cache };
    NamedDevice device { "Fake QD4", 48000.0 };
    AudioRecorder recorder { thumbnail };
    TempFolder temp;
    juce::File wav = temp.file ("take.wav");
    juce::File flac = temp.file ("take.flac");
    juce::int64 fed = 0; // frames handed to the callback, the pattern's clock
};

TEST_F (RecorderFixture, FilesHoldExactlyTheUnpausedFramesWithIdenticalSamples)
{
    recorder.startRecording (wav, flac);
    ASSERT_TRUE (recorder.isWriting());

    feed (20);
    const auto pauseStart = fed;
    recorder.paused = 1;
    feed (10);
    const auto pauseEnd = fed;
    recorder.paused = 0;
    feed (15);
    recorder.stop();
    EXPECT_FALSE (recorder.isWriting());

    const auto w = Decode (wav);
    const auto f = Decode (flac);
    const juce::int64 expected = 35 * blockSize;

    for (const auto* file : { &w, &f })
    {
        EXPECT_EQ (file->length, expected);
        EXPECT_EQ (file->numChannels, 2);
        EXPECT_EQ (file->bitsPerSample, 16);
        EXPECT_EQ (file->sampleRate, 48000.0);
    }

    ASSERT_EQ (w.samples, f.samples);

    // The files continue without a gap: frame i is source frame i, or i + the paused span.
    for (int c = 0; c < 2; ++c)
        for (juce::int64 i = 0; i < expected; ++i)
        {
            const auto source = i < pauseStart ? i : i + (pauseEnd - pauseStart);
            ASSERT_EQ (w.samples[(size_t) c][(size_t) i], ExpectedInt16 (Sample (c, source))) << "channel " << c << " frame " << i;
        }

    EXPECT_EQ (recorder.getDroppedFramesWav(), 0);
    EXPECT_EQ (recorder.getDroppedFramesFlac(), 0);
}

TEST_F (RecorderFixture, WavHeaderSizesAgreeWithTheFile)
{
    recorder.startRecording (wav, flac);
    feed (7);
    recorder.stop();

    juce::MemoryBlock bytes;
    ASSERT_TRUE (wav.loadFileAsData (bytes));
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    ASSERT_GE (size, 12u);
    EXPECT_EQ (juce::String (data, 4), "RIFF");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (data + 4), (juce::uint32) (size - 8));
    EXPECT_EQ (juce::String (data + 8, 4), "WAVE");

    // Walk the chunks (the header is not 44 bytes): they must end exactly at the file's end.
    size_t pos = 12;
    juce::uint32 dataBytes = 0;
    juce::StringArray chunkIds;

    while (pos + 8 <= size)
    {
        const juce::String id (data + pos, 4);
        const auto chunkSize = juce::ByteOrder::littleEndianInt (data + pos + 4);
        chunkIds.add (id);

        if (id == "data")
            dataBytes = chunkSize;

        pos += 8 + chunkSize + (chunkSize & 1);
    }

    EXPECT_EQ (pos, size);
    EXPECT_TRUE (chunkIds.contains ("fmt "));
    EXPECT_EQ (dataBytes, (juce::uint32) (7 * blockSize * 2 * 2));
}

/** The WAV file's data chunk size, when its chunks end exactly at the file's end; -1 when
    they claim more or less than the file holds. */
juce::int64 WavDataBytesIfConsistent (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || bytes.getSize() < 12)
        return -1;

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    if (juce::ByteOrder::littleEndianInt (data + 4) != (juce::uint32) (size - 8))
        return -1;

    size_t pos = 12;
    juce::int64 dataBytes = -1;
    while (pos + 8 <= size)
    {
        const auto chunkSize = juce::ByteOrder::littleEndianInt (data + pos + 4);
        if (juce::String (data + pos, 4) == "data")
            dataBytes = chunkSize;
        pos += 8 + chunkSize + (chunkSize & 1);
    }

    return pos == size ? dataBytes : -1;
}

// The disk fills up during a take, in the WAV file's header, between its blocks, inside a
// block, or in the FLAC file only. The owner hears of it once, on the message thread; once
// closed, the WAV file's header counts exactly the frames it holds, and those are the
// first frames recorded (a file cut off inside its header goes); the FLAC file, whose
// stream information could not be completed, is gone.
TEST_F (RecorderFixture, ATakeCutShortByAFullDiskIsClosedConsistently)
{
    const struct
    {
        const char* what;
        const char* suffix;
        juce::int64 budget;
    } rows[] = {
        { "wav: inside the header", ".wav", 20 },
        { "wav: after some blocks", ".wav", 200 + 6 * blockSize * 4 },
        { "wav: inside a block", ".wav", 200 + 6 * blockSize * 4 + 1001 },
        { "flac only", ".flac", 3000 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        int told = 0;
        recorder.onWriteFailure = [&told] { ++told; };
        fed = 0;

        {
            FullDisk disk (row.budget, row.suffix);
            recorder.startRecording (wav, flac);
            ASSERT_TRUE (recorder.isWriting());

            // Fed until the writer thread has met the full disk; the deadline only ends a
            // test whose writer never writes.
            const auto deadline = juce::Time::getMillisecondCounter() + 60000;
            while (! disk.refused && juce::Time::getMillisecondCounter() < deadline)
            {
                feed (4);
                juce::Thread::sleep (5);
            }
            ASSERT_TRUE (disk.refused);

            ASSERT_TRUE (DispatchUntil ([&told] { return told > 0; }));
            EXPECT_TRUE (recorder.takeWasCutShort());
            recorder.stop();
            ASSERT_TRUE (DrainMessages()); // a second report would be posted by now
            EXPECT_EQ (told, 1);
        }

        EXPECT_TRUE (recorder.takeWasCutShort());
        EXPECT_FALSE (flac.exists());

        if (row.budget < 44)
        {
            EXPECT_FALSE (wav.exists()) << "a WAV file without a whole header is no take";
            continue;
        }

        const auto dataBytes = WavDataBytesIfConsistent (wav);
        ASSERT_GE (dataBytes, 0) << "the WAV header disagrees with the file";
        const auto w = Decode (wav);
        EXPECT_EQ (w.length * 4, dataBytes);

        if (juce::String (row.suffix) == ".flac")
            EXPECT_EQ (w.length, fed);
        else
            EXPECT_LT (w.length, fed);

        for (int c = 0; c < 2; ++c)
            for (juce::int64 i = 0; i < w.length; ++i)
                ASSERT_EQ (w.samples[(size_t) c][(size_t) i], ExpectedInt16 (Sample (c, i))) << "channel " << c << " frame " << i;
    }

    // The next take starts clean.
    recorder.startRecording (wav, flac);
    feed (3);
    recorder.stop();
    EXPECT_FALSE (recorder.takeWasCutShort());
    EXPECT_EQ (Decode (flac).length, 3 * blockSize);
}

TEST_F (RecorderFixture, OutputsAreClearedWhetherIdleRecordingOrPaused)
{
    std::vector<float> out0 (blockSize), out1 (blockSize);
    float* outs[] = { out0.data(), nullptr, out1.data() };
    std::vector<float> in (blockSize, 0.5f);
    const float* ins[] = { in.data(), in.data() };

    const auto callOnce = [&] {
        std::fill (out0.begin(), out0.end(), 0.7f);
        std::fill (out1.begin(), out1.end(), -0.7f);
        recorder.audioDeviceIOCallbackWithContext (ins, 2, outs, 3, blockSize, {});
        const auto silent = [] (const std::vector<float>& v) {
            return std::all_of (v.begin(), v.end(), [] (float s) { return s == 0.0f; });
        };
        return silent (out0) && silent (out1);
    };

    EXPECT_TRUE (callOnce()) << "idle";
    recorder.startRecording (wav, flac);
    EXPECT_TRUE (callOnce()) << "recording";
    recorder.paused = 1;
    EXPECT_TRUE (callOnce()) << "paused";
    recorder.stop();

    // No output array at all is accepted too.
    recorder.audioDeviceIOCallbackWithContext (ins, 2, nullptr, 0, blockSize, {});
}

TEST_F (RecorderFixture, WithoutARunningDeviceNoTakeOpensAndNothingIsTouched)
{
    CapturedLog log;
    recorder.audioDeviceStopped();
    ASSERT_TRUE (wav.replaceWithText ("previous"));

    recorder.startRecording (wav, flac);

    EXPECT_FALSE (recorder.isWriting());
    EXPECT_EQ (wav.loadFileAsString(), "previous");
    EXPECT_FALSE (flac.exists());
    EXPECT_EQ (log.lines(), juce::StringArray ("=== AudioRecorder::startRecording file_wav=" + wav.getFullPathName()));

    recorder.stop();
    recorder.stop();
    EXPECT_FALSE (recorder.isWriting());
}

TEST_F (RecorderFixture, DeviceStartIsLoggedWithTheRateAsAWholeNumber)
{
    CapturedLog log;
    NamedDevice other { "Fake QD4 Mic", 44100.0 };
    recorder.audioDeviceAboutToStart (&other);
    EXPECT_TRUE (log.contains ("=== audioDeviceAboutToStart device=Fake QD4 Mic rate=44100"));
}

// Fewer than two inputs must neither crash nor shift channels; more are ignored.
TEST_F (RecorderFixture, ChannelCountTable)
{
    struct Row
    {
        int inputs;
        juce::int64 frames;
        int sourceOfRight;
    };

    for (const auto row : { Row { 0, 0, -1 }, Row { 1, 4 * blockSize, 0 }, Row { 2, 4 * blockSize, 1 }, Row { 3, 4 * blockSize, 1 } })
    {
        SCOPED_TRACE ("inputs " + std::to_string (row.inputs));
        fed = 0;
        recorder.startRecording (wav, flac);
        ASSERT_TRUE (recorder.isWriting());
        feed (4, row.inputs);
        recorder.stop();

        const auto w = Decode (wav);
        const auto f = Decode (flac);
        ASSERT_EQ (w.numChannels, 2);
        ASSERT_EQ (w.length, row.frames);
        EXPECT_EQ (f.length, row.frames);

        for (juce::int64 i = 0; i < row.frames; ++i)
        {
            ASSERT_EQ (w.samples[0][(size_t) i], ExpectedInt16 (Sample (0, i)));
            ASSERT_EQ (w.samples[1][(size_t) i], ExpectedInt16 (Sample (row.sourceOfRight, i)));
        }
    }
}

TEST_F (RecorderFixture, ANewTakeCompletesThePreviousOne)
{
    const auto wav2 = temp.file ("take2.wav");
    const auto flac2 = temp.file ("take2.flac");

    recorder.startRecording (wav, flac);
    feed (6);
    recorder.startRecording (wav2, flac2);
    feed (3);
    recorder.stop();

    EXPECT_EQ (Decode (wav).length, 6 * blockSize);
    EXPECT_EQ (Decode (flac).length, 6 * blockSize); // STREAMINFO's total samples
    EXPECT_EQ (Decode (wav2).length, 3 * blockSize);
    EXPECT_EQ (Decode (flac2).length, 3 * blockSize);
}

TEST_F (RecorderFixture, ABlockLongerThanTheFifoIsDroppedByBothFilesAndLogged)
{
    CapturedLog log;
    recorder.startRecording (wav, flac);
    feed (2);
    feed (1, 2, AudioRecorder::fifoFrames + 100);
    feed (2);
    recorder.stop();

    EXPECT_EQ (recorder.getDroppedFramesWav(), AudioRecorder::fifoFrames + 100);
    EXPECT_EQ (recorder.getDroppedFramesFlac(), AudioRecorder::fifoFrames + 100);
    EXPECT_TRUE (log.contains ("AudioRecorder: dropped 32868 frames (wav) / 32868 (flac)"));
    EXPECT_EQ (Decode (wav).length, 4 * blockSize);
    EXPECT_EQ (Decode (flac).length, 4 * blockSize);
}

TEST_F (RecorderFixture, BlocksAtAnotherRateAreLeftOutOfTheTake)
{
    NamedDevice slower { "Fake QD4", 44100.0 };
    recorder.startRecording (wav, flac);
    feed (2);
    recorder.audioDeviceStopped();
    recorder.audioDeviceAboutToStart (&slower);
    feed (3);
    recorder.audioDeviceAboutToStart (&device);
    feed (1);
    recorder.stop();

    const auto w = Decode (wav);
    EXPECT_EQ (w.sampleRate, 48000.0);
    EXPECT_EQ (w.length, 3 * blockSize);
}

TEST_F (RecorderFixture, TheLiveWaveformFollowsTheWavFile)
{
    recorder.startRecording (wav, flac);
    feed (5);
    recorder.paused = 1;
    feed (5);
    recorder.stop();

    EXPECT_EQ (thumbnail.getNumChannels(), 2);
    EXPECT_EQ (thumbnail.getNumSamplesFinished(), 5 * blockSize);
    EXPECT_NEAR (thumbnail.getTotalLength(), 5.0 * blockSize / 48000.0, 1e-9);
}

TEST_F (RecorderFixture, AFileThatCannotBeOpenedOpensNoTake)
{
    recorder.startRecording (temp.file ("missing/take.wav"), flac);
    EXPECT_FALSE (recorder.isWriting());
    recorder.startRecording (wav, temp.file ("missing/take.flac"));
    EXPECT_FALSE (recorder.isWriting());
    feed (1);
}

// The audio thread keeps calling while the message thread pauses, resumes and stops.
TEST_F (RecorderFixture, CallbacksRaceWithPauseAndStop)
{
    std::atomic<bool> running { true };
    std::thread audio ([&] {
        while (running)
            feed (1);
    });

    for (int i = 0; i < 20; ++i)
    {
        recorder.startRecording (wav, flac);
        recorder.paused = 1;
        recorder.paused = 0;
        recorder.stop();
    }

    running = false;
    audio.join();
    EXPECT_EQ (Decode (wav).length % blockSize, 0);
}
} // namespace
