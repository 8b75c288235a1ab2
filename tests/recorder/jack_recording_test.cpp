// End to end on a real audio server with no sound card: a JACK dummy server, a metronome
// client as the input, the recorder on JUCE's JACK device for a few seconds.
#include "recorder/AudioRecorder.h"
#include "recorder_test_support.h"

#include <iostream>

using namespace recorder_test;

namespace
{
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

    for (int i = 0; i < 100 && metroName.isEmpty(); ++i)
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
    recorder.startRecording (wav, flac);
    ASSERT_TRUE (recorder.isWriting());
    juce::Thread::sleep (seconds * 1000);
    recorder.stop();
    manager.removeAudioCallback (&recorder);
    manager.closeAudioDevice();

    const auto w = Decode (wav);
    const auto f = Decode (flac);
    EXPECT_EQ (w.sampleRate, 48000.0);
    EXPECT_EQ (w.numChannels, 2);
    EXPECT_GE (w.length, (juce::int64) (0.8 * 48000 * seconds));
    EXPECT_LE (w.length, (juce::int64) (1.3 * 48000 * seconds));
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
