#include "FakeAudioDevice.h"

namespace fake_audio
{
namespace
{
juce::CriticalSection observerLock;
BlockObserver observer;
} // namespace

void SetBlockObserver (BlockObserver newObserver)
{
    const juce::ScopedLock sl (observerLock);
    observer = std::move (newObserver);
}

FakeAudioDevice::FakeAudioDevice (const juce::String& deviceName, bool pacedToUse)
    : AudioIODevice (deviceName, "Fake"), Thread ("fake audio"), paced (pacedToUse)
{}

FakeAudioDevice::~FakeAudioDevice() { close(); }

juce::String FakeAudioDevice::open (const juce::BigInteger&, const juce::BigInteger&, double, int)
{
    opened = true;
    return {};
}

void FakeAudioDevice::close()
{
    stop();
    opened = false;
}

void FakeAudioDevice::start (juce::AudioIODeviceCallback* newCallback)
{
    if (newCallback == nullptr || callback != nullptr)
        return;

    newCallback->audioDeviceAboutToStart (this);
    {
        const juce::ScopedLock sl (lock);
        callback = newCallback;
    }

    if (paced)
        startThread (juce::Thread::Priority::high);
}

void FakeAudioDevice::stop()
{
    stopThread (2000);

    juce::AudioIODeviceCallback* old = nullptr;
    {
        const juce::ScopedLock sl (lock);
        std::swap (old, callback);
    }

    if (old != nullptr)
        old->audioDeviceStopped();
}

void FakeAudioDevice::pullBlock()
{
    const juce::ScopedLock sl (lock);

    if (callback == nullptr)
        return;

    // A 440 Hz sine at half scale on both inputs, for whoever records.
    for (int i = 0; i < blockSize; ++i)
    {
        const auto value = (float) (0.5 * std::sin (phase));
        phase += juce::MathConstants<double>::twoPi * 440.0 / sampleRate;
        inputs.setSample (0, i, value);
        inputs.setSample (1, i, value);
    }
    phase = std::fmod (phase, juce::MathConstants<double>::twoPi);

    outputs.clear();
    callback->audioDeviceIOCallbackWithContext (inputs.getArrayOfReadPointers(), 2, outputs.getArrayOfWritePointers(), 2, blockSize, {});

    const juce::ScopedLock ol (observerLock);
    if (observer)
        observer (outputs.getArrayOfReadPointers(), 2, blockSize);
}

void FakeAudioDevice::run()
{
    const auto blockMs = 1000.0 * blockSize / sampleRate;
    auto next = juce::Time::getMillisecondCounterHiRes();

    while (! threadShouldExit())
    {
        pullBlock();
        next += blockMs;
        const auto wait = next - juce::Time::getMillisecondCounterHiRes();

        if (wait > 0)
            juce::Thread::sleep (juce::jmax (1, (int) wait));
        else
            next = juce::Time::getMillisecondCounterHiRes(); // fell behind: do not catch up in a burst
    }
}

FakeAudioDeviceType::FakeAudioDeviceType (bool pacedToUse) : AudioIODeviceType ("Fake"), paced (pacedToUse) {}

juce::AudioIODevice* FakeAudioDeviceType::createDevice (const juce::String& outputName, const juce::String& inputName)
{
    const auto name = outputName.isNotEmpty() ? outputName : inputName;
    return name == "Fake Audio" || name.isEmpty() ? new FakeAudioDevice ("Fake Audio", paced) : nullptr;
}
} // namespace fake_audio
