/*
 * Simulates a sound card that feeds sine input to the installed callback one block at a time and
 * records the output peak. A block runs either on the Clock thread in real-time mode or on the
 * caller's thread through pump. Both paths go through runOneBlock under callbackLock, the same
 * lock that start and stop take to install and remove the callback. The block observer and the
 * frame counter are shared by every fake device in the process.
 */
#include "FakeAudioDevice.h"

#include <cmath>

namespace fake_audio
{
namespace
{
juce::CriticalSection observerLock;
BlockObserver observer;
// Counts the frames of every block across all devices and reopenings, and is read by
// framesRunByAll.
std::atomic<juce::int64> framesOfAllDevices { 0 };

juce::StringArray ChannelNames (const char* prefix, int count)
{
    juce::StringArray names;

    for (int i = 0; i < count; ++i)
        names.add (prefix + juce::String (i + 1));

    return names;
}
} // namespace

void SetBlockObserver (BlockObserver newObserver)
{
    const juce::ScopedLock sl (observerLock);
    observer = std::move (newObserver);
}

// Calls the device's callback at the pace a sound card would: one block per block period,
// against an absolute deadline so the pace does not drift.
class FakeAudioDevice::Clock : public juce::Thread
{
public:
    explicit Clock (FakeAudioDevice& d) : juce::Thread ("Fake audio clock"), device (d) {}

    void run() override
    {
        // This is the block length in milliseconds: 512 frames at 48000 Hz give about 10.67 ms.
        const auto period = device.opts.blockSize * 1000.0 / device.opts.sampleRate;
        auto next = juce::Time::getMillisecondCounterHiRes();

        while (! threadShouldExit())
        {
            device.runOneBlock();
            next += period;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();

            // The sleep truncates to whole milliseconds while the deadline keeps the exact value,
            // so later blocks make up the lost fraction. A small lag is caught up by running
            // blocks without sleeping. Beyond 100 periods, about 1.07 s at the defaults, the
            // backlog is dropped rather than run in a burst.
            if (wait > 0)
                juce::Thread::sleep ((int) wait);
            else if (wait < -100 * period)
                next = juce::Time::getMillisecondCounterHiRes(); // fell far behind: start afresh
        }
    }

private:
    FakeAudioDevice& device;
};

FakeAudioDevice::FakeAudioDevice (const juce::String& deviceName, const FakeAudioOptions& options)
    : AudioIODevice (deviceName, "Fake"), opts (options)
{}

FakeAudioDevice::~FakeAudioDevice() { close(); }

juce::StringArray FakeAudioDevice::getOutputChannelNames() { return ChannelNames ("Out ", opts.numOutputs); }
juce::StringArray FakeAudioDevice::getInputChannelNames() { return ChannelNames ("In ", opts.numInputs); }

juce::String FakeAudioDevice::open (const juce::BigInteger& inputChans, const juce::BigInteger& outputChans, double, int)
{
    // This is called before the failure check, so failed opens are counted too.
    if (opts.onOpen)
        opts.onOpen();

    if (getName() == opts.failingDevice)
        return "device busy";

    activeInputs = inputChans;
    // Clears requested channels the device lacks. Asking for bits 0 to 3 with two inputs clears
    // bits 2 and 3.
    activeInputs.setRange (opts.numInputs, juce::jmax (0, activeInputs.getHighestBit() + 1 - opts.numInputs), false);
    activeOutputs = outputChans;
    activeOutputs.setRange (opts.numOutputs, juce::jmax (0, activeOutputs.getHighestBit() + 1 - opts.numOutputs), false);
    // The buffers keep at least one channel so they stay valid. With no active channels the
    // callback gets null pointers instead.
    inputs.setSize (juce::jmax (1, activeInputs.countNumberOfSetBits()), opts.blockSize);
    outputs.setSize (juce::jmax (1, activeOutputs.countNumberOfSetBits()), opts.blockSize);
    opened = true;
    return {};
}

void FakeAudioDevice::close()
{
    stop();
    opened = false;
}

void FakeAudioDevice::start (juce::AudioIODeviceCallback* callback)
{
    if (! opened || callback == nullptr)
        return;

    // The callback is prepared before it is installed, so no block can reach it unprepared.
    callback->audioDeviceAboutToStart (this);

    {
        const juce::ScopedLock sl (callbackLock);
        current = callback;
    }

    if (opts.realTime)
    {
        clock = std::make_unique<Clock> (*this);
        clock->startThread (juce::Thread::Priority::high);
    }
}

void FakeAudioDevice::stop()
{
    if (clock != nullptr)
    {
        // The clock stops first so that no block is running when the callback is removed. After
        // that, runOneBlock finds null and returns.
        clock->stopThread (2000);
        clock.reset();
    }

    juce::AudioIODeviceCallback* previous = nullptr;

    {
        const juce::ScopedLock sl (callbackLock);
        previous = current;
        current = nullptr;
    }

    if (previous != nullptr)
        previous->audioDeviceStopped();
}

void FakeAudioDevice::pump (int numBlocks)
{
    for (int i = 0; i < numBlocks; ++i)
        runOneBlock();
}

juce::int64 FakeAudioDevice::framesRunByAll() { return framesOfAllDevices.load(); }

float FakeAudioDevice::takeOutputPeak() { return outputPeak.exchange (0.0f); }

void FakeAudioDevice::runOneBlock()
{
    const juce::ScopedLock sl (callbackLock);

    if (current == nullptr)
        return;

    const auto numIn = activeInputs.countNumberOfSetBits();
    const auto numOut = activeOutputs.countNumberOfSetBits();

    for (int c = 0; c < numIn; ++c)
    {
        // Channel c sounds at 440 + 220c Hz, and framesDone carries the phase across blocks.
        // Buffer channels are the active channels packed together, not the device's channel
        // numbers.
        const auto step = 2.0 * juce::MathConstants<double>::pi * (440.0 + 220.0 * c) / opts.sampleRate;

        for (int i = 0; i < opts.blockSize; ++i)
            inputs.setSample (c, i, 0.5f * (float) std::sin (step * (double) (framesDone + i)));
    }

    // The outputs are cleared so that channels the callback leaves untouched count as silence in
    // the peak and in the observer.
    outputs.clear();
    current->audioDeviceIOCallbackWithContext (numIn > 0 ? inputs.getArrayOfReadPointers() : nullptr,
                                               numIn,
                                               numOut > 0 ? outputs.getArrayOfWritePointers() : nullptr,
                                               numOut,
                                               opts.blockSize,
                                               {});
    framesDone += opts.blockSize;
    framesOfAllDevices += opts.blockSize;

    float peak = 0.0f;

    for (int c = 0; c < numOut; ++c)
        peak = juce::jmax (peak, outputs.getMagnitude (c, 0, opts.blockSize));

    // Keeps the largest peak until takeOutputPeak resets it to zero.
    if (peak > outputPeak.load())
        outputPeak = peak;

    // The lock is held while the observer runs, so SetBlockObserver cannot replace it mid-call.
    const juce::ScopedLock ol (observerLock);

    if (observer)
        observer (outputs.getArrayOfReadPointers(), numOut, opts.blockSize);
}

FakeAudioDeviceType::FakeAudioDeviceType (std::shared_ptr<FakeAudioOptions> options)
    : AudioIODeviceType ("Fake"), opts (std::move (options))
{}

int FakeAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool) const
{
    return device == nullptr ? -1 : opts->deviceNames.indexOf (device->getName());
}

juce::AudioIODevice* FakeAudioDeviceType::createDevice (const juce::String& outputName, const juce::String& inputName)
{
    // The output name wins, and an unknown name gives null. The device copies the options at this
    // point, so later changes reach only devices created afterwards.
    const auto name = outputName.isNotEmpty() ? outputName : inputName;

    if (! opts->deviceNames.contains (name))
        return nullptr;

    return new FakeAudioDevice (name, *opts);
}
} // namespace fake_audio
