#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>

// An audio device with no sound card behind it: two inputs fed with a sine and two
// outputs whose blocks of 512 frames at 48 kHz are pulled either by a thread at
// real-time pace or, in tests, one by one by the caller.
namespace fake_audio
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Called with each pulled output block, on the thread that pulled it. */
using BlockObserver = std::function<void (const float* const* outputs, int numChannels, int numFrames)>;

class FakeAudioDevice : public juce::AudioIODevice, private juce::Thread
{
public:
    FakeAudioDevice (const juce::String& deviceName, bool paced);
    ~FakeAudioDevice() override;

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return { "Left", "Right" }; }
    juce::Array<double> getAvailableSampleRates() override { return { sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { blockSize }; }
    int getDefaultBufferSize() override { return blockSize; }
    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate, int size) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 3; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    /** Pulls one block through the callback (tests that are not paced). */
    void pullBlock();

private:
    void run() override;

    const bool paced;
    bool opened = false;
    juce::CriticalSection lock;
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::AudioBuffer<float> inputs { 2, blockSize }, outputs { 2, blockSize };
    double phase = 0.0;
};

class FakeAudioDeviceType : public juce::AudioIODeviceType
{
public:
    explicit FakeAudioDeviceType (bool paced);

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return { "Fake Audio" }; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override;

private:
    const bool paced;
};

/** A manager that knows only the fake device type. */
class FakeAudioDeviceManager : public juce::AudioDeviceManager
{
public:
    explicit FakeAudioDeviceManager (bool pacedToUse) : paced (pacedToUse) {}

    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override { types.add (new FakeAudioDeviceType (paced)); }

    /** The open fake device, or null. */
    FakeAudioDevice* getFakeDevice() { return dynamic_cast<FakeAudioDevice*> (getCurrentAudioDevice()); }

private:
    const bool paced;
};

/** Sees every output block of every fake device; empty for none. */
void SetBlockObserver (BlockObserver observer);
} // namespace fake_audio
