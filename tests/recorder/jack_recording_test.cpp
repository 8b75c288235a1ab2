// End to end on a real audio server with no sound card: a JACK dummy server started here,
// a metronome client as the input, the recorder on JUCE's JACK device for a few seconds.
#include "recorder/AudioRecorder.h"
#include "recorder_test_support.h"

#include <cstdlib>
#include <iostream>

using namespace recorder_test;

namespace
{
/** A program started with the test server's environment. It is ended with SIGTERM, so a
    JACK server or client can unregister and remove its shared memory; a SIGKILL (the
    fallback) would leave that behind. */
struct Program
{
    bool start (const juce::StringArray& args)
    {
        // The shell prints its process id, then becomes the program.
        const auto command = "echo $$; exec env JACK_NO_AUDIO_RESERVATION=1 JACK_DEFAULT_SERVER="
                             + serverName() + " " + args.joinIntoString (" ");

        if (! process.start (juce::StringArray { "bash", "-c", command },
                             juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return false;

        char c = 0;

        while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
            pid << c;

        return pid.isNotEmpty();
    }

    static juce::String serverName()
    {
        static const auto name = "panel-test-" + juce::Uuid().toString();
        return name;
    }

    ~Program() { stop(); }

    void stop()
    {
        if (! process.isRunning())
            return;

        juce::ChildProcess stopper;

        if (stopper.start ("kill -TERM " + pid))
            stopper.waitForProcessToFinish (2000);

        if (! process.waitForProcessToFinish (5000))
            process.kill();
    }

    juce::ChildProcess process;
    juce::String pid;
};

class JackRecording : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! juce::File ("/usr/bin/jackd").existsAsFile())
            GTEST_SKIP() << "jackd is not installed (package jackd2): the JACK recording test cannot run";

        // A server of our own name, so parallel runs on one machine never meet.
        setenv ("JACK_DEFAULT_SERVER", Program::serverName().toRawUTF8(), 1);
        setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);

        server.start ({ "jackd", "--no-realtime", "-t", "5000", "-n", Program::serverName(), "-d", "dummy", "-r", "48000", "-p",
                        "512", "-C", "2", "-P", "2" });
        Program waiter;
        waiter.start ({ "jack_wait", "-w", "-t", "10" });
        waiter.process.waitForProcessToFinish (15000);

        if (! server.process.isRunning() || waiter.process.getExitCode() != 0)
        {
            server.stop(); // its output ends only with it
            GTEST_SKIP() << "jackd cannot run here: " << server.process.readAllProcessOutput();
        }

        ASSERT_TRUE (metronome.start ({ "jack_metro", "-n", "'metro QD4'", "-b", "120", "-D", "100", "-A", "0.5" }));
    }

    juce::ScopedJuceInitialiser_GUI juce;
    Program server, metronome;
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

    const auto wav = temp ("jack.wav");
    const auto flac = temp ("jack.flac");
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
    std::cout << "dropped frames: " << recorder.getDroppedFramesWav() << " (wav) / " << recorder.getDroppedFramesFlac()
              << " (flac) in " << seconds << " s" << std::endl;
    EXPECT_EQ (recorder.getDroppedFramesWav(), 0);
    EXPECT_EQ (recorder.getDroppedFramesFlac(), 0);
}
} // namespace
