/*
 * Installs a factory that makes the shared audio device manager a fake one when the command line
 * holds --fake-audio, then reads the fake device back through that manager. Only
 * InstallFakeAudioIfAsked sets usingFakeAudio, so without the option both readers return -1. The
 * factory must be set before the shared manager is created.
 */
#include "FakeAudioOption.h"

#include "FakeAudioDevice.h"
#include "shell/AppEnvironment.h"

namespace
{
bool usingFakeAudio = false;

fake_audio::FakeAudioDevice* FakeDevice()
{
    if (! usingFakeAudio)
        return nullptr;

    auto* manager = dynamic_cast<fake_audio::FakeAudioDeviceManager*> (GetAudioDeviceManager());
    return manager != nullptr ? manager->fakeDevice() : nullptr;
}
} // namespace

void InstallFakeAudioIfAsked (const juce::StringArray& args)
{
    if (! args.contains ("--fake-audio"))
        return;

    auto options = std::make_shared<fake_audio::FakeAudioOptions>();

    if (const auto i = args.indexOf ("--fake-audio-inputs"); i >= 0)
        options->numInputs = args[i + 1].getIntValue();

    usingFakeAudio = true;
    SetAudioDeviceManagerFactoryForTesting ([options] { return std::make_unique<fake_audio::FakeAudioDeviceManager> (options); });
}

juce::int64 FakeFramesRun()
{
    auto* device = FakeDevice();
    // The result is -1 while the device exists but is stopped, so a caller can tell no clock from
    // frame 0.
    return device != nullptr && device->isPlaying() ? fake_audio::FakeAudioDevice::framesRunByAll() : -1;
}

float TakeFakeOutputPeak()
{
    auto* device = FakeDevice();
    return device != nullptr ? device->takeOutputPeak() : -1.0f;
}
