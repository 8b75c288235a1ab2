/*
 * Tests for CLibMP3DLL, the effect player, run against a fake audio device manager. A factory
 * builds the manager only when GetAudioDeviceManager first needs it, and the fixture keeps a
 * pointer to it. The player's messages go to `lines` through the effect_log sink, and OutputMeter
 * watches each block the fake device pulls, to measure what actually sounds. The tests cover the
 * order Load, then Play, then Stop: failed loads, connecting once per load, the volume-to-gain
 * mapping, resampling, stop acknowledgement and destruction during playback.
 */
#include "FakeAudioDevice.h"
#include "MessageDrain.h"
#include "effect_pad/CLibMP3DLL.h"
#include "effect_pad/EffectLog.h"
#include "shell/AppEnvironment.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace
{
const juce::File beepMp3 (EFFECT_PAD_FIXTURES "/beep.mp3");

/** Counts the output frames with |x| > 1e-3 and the peak, per pulled block. */
struct OutputMeter
{
    // Atomic because the block observer may run on a thread other than the test that reads these
    // counts.
    std::atomic<int> loudFrames { 0 };
    std::atomic<float> peak { 0.0f };

    OutputMeter()
    {
        fake_audio::SetBlockObserver ([this] (const float* const* out, int channels, int frames) {
            for (int i = 0; i < frames; ++i)
            {
                float v = 0.0f;
                for (int c = 0; c < channels; ++c)
                    v = std::max (v, std::abs (out[c][i]));
                if (v > 1.0e-3f)
                    ++loudFrames;
                if (v > peak)
                    peak = v;
            }
        });
    }
    // Removes the observer, so a destroyed meter is no longer called.
    ~OutputMeter() { fake_audio::SetBlockObserver (nullptr); }
};

class PlayerTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringArray lines;
    fake_audio::FakeAudioDeviceManager* manager = nullptr;
    bool paced = false;

    void SetUp() override
    {
        effect_log::SetSinkForTesting ([this] (const juce::String& l) { lines.add (l); });
        useFakeDevice (false);
    }

    // Each call resets the environment and installs a new factory, so the next
    // GetAudioDeviceManager builds a manager that is paced in real time when `pacedDevice` is
    // true.
    void useFakeDevice (bool pacedDevice)
    {
        paced = pacedDevice;
        ResetEnvironmentForTesting();
        SetAudioDeviceManagerFactoryForTesting ([this] {
            auto options = std::make_shared<fake_audio::FakeAudioOptions>();
            options->realTime = paced;
            auto m = std::make_unique<fake_audio::FakeAudioDeviceManager> (options);
            manager = m.get();
            return m;
        });
    }

    void TearDown() override
    {
        effect_log::SetSinkForTesting (nullptr);
        ResetEnvironmentForTesting();
    }

    // Calling GetAudioDeviceManager first makes the factory run, so `manager` is set before it is
    // used.
    fake_audio::FakeAudioDevice& device()
    {
        GetAudioDeviceManager();
        auto* d = manager->fakeDevice();
        EXPECT_NE (d, nullptr);
        return *d;
    }

    /** A 44.1 kHz mono WAV holding a constant level for this many samples. */
    static juce::File writeWav (const juce::File& file, double rate, int samples)
    {
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 1, 16, {}, 0));
        juce::AudioBuffer<float> buffer (1, samples);
        for (int i = 0; i < samples; ++i)
            buffer.setSample (0, i, 0.5f);
        writer->writeFromAudioSampleBuffer (buffer, 0, samples);
        return file;
    }
};

// Both a missing file and a text file posing as MP3 log the same three lines, differing only in
// "File exists". A failed Load also drops the earlier successful one, so Play returns false
// without logging.
TEST_F (PlayerTest, FailedLoadsLogWhyAndLeaveNothingToPlay)
{
    juce::TemporaryFile notAudio (".mp3");
    notAudio.getFile().replaceWithText ("this is no MPEG audio at all, just text pretending to be one");

    const struct
    {
        juce::File file;
        const char* exists;
    } cases[] = { { juce::File ("/nonexistent/effect.mp3"), "no" }, { notAudio.getFile(), "yes" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName());
        CLibMP3DLL player;
        ASSERT_TRUE (player.Load (beepMp3.getFullPathName())); // an earlier success does not count
        lines.clear();

        EXPECT_FALSE (player.Load (c.file.getFullPathName()));
        juce::StringArray expected;
        expected.add ("CLibMP3DLL: Trying to load: " + c.file.getFullPathName());
        expected.add (juce::String ("CLibMP3DLL: File exists: ") + c.exists);
        expected.add ("CLibMP3DLL: Failed to create reader for file");
        EXPECT_EQ (lines, expected);
        lines.clear();
        EXPECT_FALSE (player.Play());
        EXPECT_TRUE (lines.isEmpty());
    }
}

// The first Play after a Load logs three lines: connecting, connected, started. A repeated Play
// logs only "started".
TEST_F (PlayerTest, PlayConnectsOnceAfterEachLoad)
{
    useFakeDevice (true); // a running device acknowledges the stop in the next Load
    CLibMP3DLL player;
    EXPECT_FALSE (player.Play()); // nothing loaded

    ASSERT_TRUE (player.Load (beepMp3.getFullPathName()));
    EXPECT_TRUE (lines.contains ("CLibMP3DLL: Reader created, sampleRate=44100"));
    lines.clear();

    EXPECT_TRUE (player.Play());
    EXPECT_EQ (
        lines,
        juce::StringArray (
            { "CLibMP3DLL::Play connecting audioSourcePlayer to device", "CLibMP3DLL::Play connected", "CLibMP3DLL::Play started" }));
    lines.clear();
    EXPECT_TRUE (player.Play());
    EXPECT_EQ (lines, juce::StringArray ({ "CLibMP3DLL::Play started" }));

    // A new Load unregisters the player, so the next Play connects again.
    ASSERT_TRUE (player.Load (beepMp3.getFullPathName()));
    lines.clear();
    EXPECT_TRUE (player.Play());
    EXPECT_EQ (lines.size(), 3);
}

TEST_F (PlayerTest, NoManagerMeansNoPlay)
{
    ReleaseAudioDeviceManager(); // released for good
    CLibMP3DLL player;
    ASSERT_TRUE (player.Load (beepMp3.getFullPathName()));
    lines.clear();
    EXPECT_FALSE (player.Play());
    EXPECT_EQ (lines, juce::StringArray ({ "CLibMP3DLL: AudioDeviceManager not available" }));
}

// Gain is 1 + volume / 10000, floored at 0: -5000 gives 0.5, -9999 gives 0.0001, 5000 gives 1.5,
// and anything at or below -10000 gives 0.
TEST_F (PlayerTest, VolumeMapsLinearlyToGain)
{
    const struct
    {
        juce::int64 volume;
        float gain;
    } cases[] = { { -20000, 0.0f }, { -10000, 0.0f }, { -9999, 0.0001f }, { -5000, 0.5f }, { 0, 1.0f }, { 5000, 1.5f } };

    CLibMP3DLL player;
    // -1 means no gain yet. A SetVolume before Load is dropped, so the gain after Load is 1.0.
    EXPECT_FLOAT_EQ (player.getGainForTesting(), -1.0f);
    player.SetVolume (-5000); // nothing loaded: not kept
    ASSERT_TRUE (player.Load (beepMp3.getFullPathName()));
    EXPECT_FLOAT_EQ (player.getGainForTesting(), 1.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.volume);
        EXPECT_TRUE (player.SetVolume (c.volume));
        EXPECT_FLOAT_EQ (player.getGainForTesting(), c.gain);
    }
}

TEST_F (PlayerTest, AnEffectSoundsThroughTheDevice)
{
    OutputMeter meter;
    auto& fake = device();
    CLibMP3DLL player;
    ASSERT_TRUE (player.Load (beepMp3.getFullPathName()));
    player.SetVolume (-5000); // the pad's default volume 50
    ASSERT_TRUE (player.Play());

    fake.pump (40);

    // The fixture's 1/8-scale sine at gain 0.5.
    EXPECT_NEAR (meter.peak.load(), 0.0625f, 0.008f);
    // The beep must sound for more than 10000 frames, not just a few blocks.
    EXPECT_GT (meter.loudFrames.load(), 10000);
}

TEST_F (PlayerTest, AnEffectKeepsItsLengthOnADeviceOfAnotherRate)
{
    juce::TemporaryFile wav (".wav");
    // 11025 samples at 44100 Hz are 0.25 s.
    writeWav (wav.getFile(), 44100.0, 11025); // 0.25 s

    OutputMeter meter;
    auto& fake = device();
    CLibMP3DLL player;
    ASSERT_TRUE (player.Load (wav.getFile().getFullPathName()));
    ASSERT_TRUE (player.Play());

    fake.pump (40);

    // 0.25 s at 48 kHz is 12000 frames; without resampling it would be 11025.
    EXPECT_NEAR (meter.loudFrames.load(), 12000, 40);
}

// A manager with no device types never runs a device, so nothing pulls the transport.
TEST_F (PlayerTest, OnlyARunningDeviceIsAskedToAcknowledgeAStop)
{
    // With no device pulling the transport, its own stop would hold the message thread for
    // a second waiting for an acknowledgement that cannot come.
    SetAudioDeviceManagerFactoryForTesting ([] {
        struct NoDevices : juce::AudioDeviceManager
        {
            void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>&) override {}
        };
        return std::make_unique<NoDevices>();
    });

    {
        CLibMP3DLL player;
        ASSERT_TRUE (player.Load (beepMp3.getFullPathName()));
        ASSERT_TRUE (player.Play());
        player.Stop();
        ASSERT_TRUE (player.Play());
        ASSERT_TRUE (player.Load (beepMp3.getFullPathName())); // stops again on the way
        ASSERT_TRUE (player.Play());
        // Neither Stop nor the stop inside the second Load waited for an acknowledgement.
        EXPECT_EQ (player.getAcknowledgedStopsForTesting(), 0);
    }

    // A running device does acknowledge: there the transport's own stop is used.
    useFakeDevice (true);
    device();
    CLibMP3DLL player;
    ASSERT_TRUE (player.Load (beepMp3.getFullPathName()));
    ASSERT_TRUE (player.Play());
    player.Stop();
    EXPECT_EQ (player.getAcknowledgedStopsForTesting(), 1);
}

// Five rounds destroy a player while it is playing, each one only after its sound has reached the
// output.
TEST_F (PlayerTest, DestroyingAPlayingPlayerWhileTheDeviceRuns)
{
    useFakeDevice (true);
    OutputMeter meter;
    device();

    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE (round);
        CLibMP3DLL player;
        ASSERT_TRUE (player.Load (beepMp3.getFullPathName()));
        ASSERT_TRUE (player.Play());
        // Destroyed only once the audio thread is inside its sound.
        const int before = meter.loudFrames.load();
        // Dispatches messages until the meter counts a new loud frame; fails if that never
        // happens.
        ASSERT_TRUE (DispatchUntil ([&] { return meter.loudFrames.load() > before; }));
    }
}
} // namespace
