#include "FakeAudioOption.h"

#include "FakeAudioDevice.h"
#include "shell/AppEnvironment.h"

namespace
{
bool usingFakeAudio = false;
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

float TakeFakeOutputPeak()
{
    if (! usingFakeAudio)
        return -1.0f;

    if (auto* manager = dynamic_cast<fake_audio::FakeAudioDeviceManager*> (GetAudioDeviceManager()))
        if (auto* device = manager->fakeDevice())
            return device->takeOutputPeak();

    return -1.0f;
}
