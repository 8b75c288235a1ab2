#include "effect_pad/CLibMP3DLL.h"
#include "effect_pad/EffectLog.h"
#include "platform/FileKinds.h"
#include "shell/AppEnvironment.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_utils/juce_audio_utils.h>

struct CLibMP3DLL::Impl
{
    juce::AudioFormatManager formatManager;
    std::unique_ptr<juce::AudioTransportSource> transport;
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;
    juce::AudioSourcePlayer player;
    juce::AudioDeviceManager* connectedManager = nullptr;
    bool loaded = false;
    double sourceRate = 0.0;
    int acknowledgedStops = 0;

    Impl() { formatManager.registerBasicFormats(); }

    /** Whether an audio thread pulls the transport right now, so that it can notice a stop. */
    bool transportIsPulled() const
    {
        if (connectedManager == nullptr || player.getCurrentSource() == nullptr)
            return false;

        auto* device = connectedManager->getCurrentAudioDevice();
        return device != nullptr && device->isPlaying();
    }

    /** The transport's own stop waits up to a second for the audio thread to acknowledge.
        With nobody pulling it, nothing would, so the flag is cleared by reselecting the
        source instead (no callback can be inside the transport then). */
    void stopTransport()
    {
        if (transport == nullptr)
            return;

        if (transportIsPulled())
        {
            acknowledgedStops += transport->isPlaying() ? 1 : 0;
            transport->stop();
        }
        else if (transport->isPlaying())
            transport->setSource (readerSource.get(), 0, nullptr, sourceRate, 2);
    }

    void unregisterPlayer()
    {
        if (connectedManager != nullptr)
        {
            connectedManager->removeAudioCallback (&player);
            connectedManager = nullptr;
        }
    }

    void releaseTransport()
    {
        // Detached from the player first, so no audio callback can reach what is freed.
        player.setSource (nullptr);

        if (transport != nullptr)
        {
            transport->setSource (nullptr);
            transport.reset();
        }

        readerSource.reset();
    }
};

CLibMP3DLL::CLibMP3DLL() : impl (std::make_unique<Impl>()) {}

CLibMP3DLL::~CLibMP3DLL()
{
    impl->stopTransport();
    impl->releaseTransport();
    impl->unregisterPlayer();
}

bool CLibMP3DLL::Load (const juce::String& path)
{
    impl->stopTransport();
    impl->releaseTransport();
    impl->unregisterPlayer();

    const juce::File file (path);
    effect_log::Write ("CLibMP3DLL: Trying to load: " + path);
    effect_log::Write (juce::String ("CLibMP3DLL: File exists: ") + (file.exists() ? "yes" : "no"));

    // Opened without blocking and only as a regular file: a FIFO under the effect's name
    // would otherwise hold the message thread until someone wrote to it.
    auto stream = platform::OpenRegularFileForReading (file);
    std::unique_ptr<juce::AudioFormatReader> reader (stream != nullptr ? impl->formatManager.createReaderFor (std::move (stream))
                                                                       : nullptr);
    if (reader == nullptr)
    {
        effect_log::Write ("CLibMP3DLL: Failed to create reader for file");
        return false;
    }

    effect_log::Write ("CLibMP3DLL: Reader created, sampleRate=" + juce::String (reader->sampleRate));

    // The transport resamples from the file's rate to the device's, so an effect sounds
    // at its own pitch and length whatever rate the device runs at.
    impl->sourceRate = reader->sampleRate;
    impl->readerSource = std::make_unique<juce::AudioFormatReaderSource> (reader.release(), true);
    impl->transport = std::make_unique<juce::AudioTransportSource>();
    impl->transport->setSource (impl->readerSource.get(), 0, nullptr, impl->sourceRate, 2);
    impl->loaded = true;
    return true;
}

bool CLibMP3DLL::Play()
{
    if (! impl->loaded || impl->transport == nullptr)
        return false;

    auto* manager = GetAudioDeviceManager();

    if (manager == nullptr)
    {
        effect_log::Write ("CLibMP3DLL: AudioDeviceManager not available");
        return false;
    }

    if (impl->connectedManager != manager)
    {
        impl->unregisterPlayer();
        effect_log::Write ("CLibMP3DLL::Play connecting audioSourcePlayer to device");
        impl->player.setSource (impl->transport.get());
        manager->addAudioCallback (&impl->player);
        impl->connectedManager = manager;
        effect_log::Write ("CLibMP3DLL::Play connected");
    }

    impl->transport->start();
    effect_log::Write ("CLibMP3DLL::Play started");
    return true;
}

bool CLibMP3DLL::Stop()
{
    impl->stopTransport();
    return true;
}

float CLibMP3DLL::GainFor (juce::int64 volume)
{
    if (volume < -9999)
        return 0.0f;

    return (float) (volume + 10000) / 10000.0f;
}

bool CLibMP3DLL::SetVolume (juce::int64 volume)
{
    if (impl->transport != nullptr)
        impl->transport->setGain (GainFor (volume));

    return true;
}

float CLibMP3DLL::getGainForTesting() const { return impl->transport != nullptr ? impl->transport->getGain() : -1.0f; }

int CLibMP3DLL::getAcknowledgedStopsForTesting() const { return impl->acknowledgedStops; }
