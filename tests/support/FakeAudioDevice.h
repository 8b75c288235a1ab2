#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <memory>

/** An audio device type with no sound card behind it, for tests and the panel's test
    build. Its devices feed a sine on every input channel (channel c at 440 + 220 c Hz,
    amplitude 0.5) and measure the peak of what the callbacks leave in the outputs.

    In real-time mode a thread calls the callback with one block every block period;
    otherwise nothing runs until pump() is called, which makes tests deterministic. */
namespace fake_audio
{
struct FakeAudioOptions
{
    juce::StringArray deviceNames { "Fake QD4 Audio" };
    int numInputs = 2;
    int numOutputs = 2;
    double sampleRate = 48000.0;
    int blockSize = 512;
    bool realTime = true;
    /** Called at every open, so tests can count how often the device was reopened. */
    std::function<void()> onOpen;
    /** Opening the device of this name fails, as a busy sound card does. */
    juce::String failingDevice;
};

/** Called with each output block, on the thread that ran it. */
using BlockObserver = std::function<void (const float* const* outputs, int numChannels, int numFrames)>;

/** Sees every output block of every fake device; empty for none. */
void SetBlockObserver (BlockObserver observer);

class FakeAudioDevice : public juce::AudioIODevice
{
public:
    FakeAudioDevice (const juce::String& deviceName, const FakeAudioOptions& options);
    ~FakeAudioDevice() override;

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override { return { opts.sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { opts.blockSize }; }
    int getDefaultBufferSize() override { return opts.blockSize; }
    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double, int) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override { return current != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return opts.blockSize; }
    double getCurrentSampleRate() override { return opts.sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    /** Runs n callbacks at once on the calling thread. */
    void pump (int numBlocks);

    /** The largest absolute output sample since the last call. */
    float takeOutputPeak();

    /** The frames the callbacks of every fake device have been given so far in this process:
        the devices' own clock, which a loaded machine slows down but never skips, and which
        goes on across a device reopened with another setup. */
    static juce::int64 framesRunByAll();

private:
    class Clock;
    void runOneBlock();

    FakeAudioOptions opts;
    bool opened = false;
    juce::BigInteger activeInputs, activeOutputs;
    juce::CriticalSection callbackLock;
    juce::AudioIODeviceCallback* current = nullptr;
    juce::AudioBuffer<float> inputs, outputs;
    juce::int64 framesDone = 0;
    std::atomic<float> outputPeak { 0.0f };
    std::unique_ptr<Clock> clock;
};

class FakeAudioDeviceType : public juce::AudioIODeviceType
{
public:
    /** The options are shared: a change applies to the next device created. */
    explicit FakeAudioDeviceType (std::shared_ptr<FakeAudioOptions> options);

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return opts->deviceNames; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override;
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override;

private:
    std::shared_ptr<FakeAudioOptions> opts;
};

/** A manager whose only device type is the fake one. */
class FakeAudioDeviceManager : public juce::AudioDeviceManager
{
public:
    explicit FakeAudioDeviceManager (std::shared_ptr<FakeAudioOptions> options = std::make_shared<FakeAudioOptions>())
        : opts (std::move (options))
    {}

    /** The open fake device, or null. */
    FakeAudioDevice* fakeDevice() const { return dynamic_cast<FakeAudioDevice*> (getCurrentAudioDevice()); }

private:
    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override { types.add (new FakeAudioDeviceType (opts)); }

    std::shared_ptr<FakeAudioOptions> opts;
};
} // namespace fake_audio
