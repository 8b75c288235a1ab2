// End to end on a real audio server with no sound card: a JACK dummy server, a metronome
// client as the input, the recorder on JUCE's JACK device until the take holds a few seconds.
#include "recorder/AudioRecorder.h"
#include "recorder_test_support.h"

#include <atomic>
#include <iostream>

using namespace recorder_test;

namespace
{
/** Counts the frames the device delivers and leaves its outputs silent. */
struct FrameCounter : juce::AudioIODeviceCallback
{
    std::atomic<juce::int64> frames { 0 };

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        for (int c = 0; c < numOutputs; ++c)
            juce::FloatVectorOperations::clear (outputs[c], numSamples);
        frames += numSamples;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}
};

/** Runs under with_jack_server.sh, which starts the dummy server and the metronome and
    stops them whatever happens here. */
class JackRecording : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("JACK_DEFAULT_SERVER", {}).isEmpty())
            GTEST_SKIP() << "run through tests/recorder/with_jack_server.sh, which provides the JACK server";
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TempFolder temp;
};

TEST_F (JackRecording, RecordsTheMetronomeIntoBothFiles)
{
    juce::AudioDeviceManager manager;
    manager.getAvailableDeviceTypes();
    manager.setCurrentAudioDeviceType ("JACK", true);
    auto* type = manager.getCurrentDeviceTypeObject();
    ASSERT_NE (type, nullptr) << "JUCE was built without JACK";

    // The metronome's client shows up as an input device a moment after it starts.
    juce::String metroName;

    const auto searchEnds = juce::Time::getMillisecondCounter() + 60000; // only ends a hung search
    while (metroName.isEmpty() && juce::Time::getMillisecondCounter() < searchEnds)
    {
        type->scanForDevices();

        for (const auto& name : type->getDeviceNames (true))
            if (name.contains ("QD4"))
                metroName = name;

        if (metroName.isEmpty())
            juce::Thread::sleep (50);
    }

    ASSERT_TRUE (metroName.isNotEmpty()) << type->getDeviceNames (true).joinIntoString (", ").toStdString();

    auto setup = manager.getAudioDeviceSetup();
    setup.inputDeviceName = metroName;
    setup.outputDeviceName = "system";
    setup.useDefaultInputChannels = true;
    setup.useDefaultOutputChannels = true;
    ASSERT_EQ (manager.initialise (2, 2, nullptr, false, {}, &setup), juce::String());
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);

    juce::AudioFormatManager formats;
    juce::AudioThumbnailCache cache { 1 };
    juce::AudioThumbnail thumbnail { 512, formats, cache };
    AudioRecorder recorder { thumbnail };
    manager.addAudioCallback (&recorder);

    const auto wav = temp.file ("jack.wav");
    const auto flac = temp.file ("jack.flac");
    // The soak script asks for a long run through the environment.
    const int seconds = juce::jmax (1, juce::SystemStats::getEnvironmentVariable ("PANEL_JACK_SECONDS", "3").getIntValue());
    const auto wanted = (juce::int64) 48000 * seconds;
    FrameCounter delivered;
    manager.addAudioCallback (&delivered);
    recorder.startRecording (wav, flac);
    ASSERT_TRUE (recorder.isWriting());
    // Recorded until the written take holds the time asked for, however long a loaded
    // machine takes to get there; the deadline only ends a take that never grows.
    const auto takeEnds = juce::Time::getMillisecondCounter() + (juce::uint32) (seconds * 1000 + 60000);
    while (thumbnail.getNumSamplesFinished() < wanted && juce::Time::getMillisecondCounter() < takeEnds)
        juce::Thread::sleep (10);
    recorder.stop();
    manager.removeAudioCallback (&recorder);
    manager.removeAudioCallback (&delivered);
    manager.closeAudioDevice();

    const auto w = Decode (wav);
    const auto f = Decode (flac);
    EXPECT_EQ (w.sampleRate, 48000.0);
    EXPECT_EQ (w.numChannels, 2);
    EXPECT_GE (w.length, wanted);
    // Never more than the server delivered while the recorder listened.
    EXPECT_LE (w.length, delivered.frames.load());
    EXPECT_EQ (w.samples, f.samples);

    int peak = 0;

    for (auto s : w.samples[0])
        peak = std::max (peak, std::abs (s));

    EXPECT_GT (peak, 3000) << "the metronome's clicks are in the take";
    // One port only: the single input fills both channels.
    EXPECT_EQ (w.samples[0], w.samples[1]);
    std::cout << "dropped frames: " << recorder.getDroppedFramesWav() << " (wav) / " << recorder.getDroppedFramesFlac() << " (flac) in "
              << seconds << " s" << std::endl;
    EXPECT_EQ (recorder.getDroppedFramesWav(), 0);
    EXPECT_EQ (recorder.getDroppedFramesFlac(), 0);
}
} // namespace
