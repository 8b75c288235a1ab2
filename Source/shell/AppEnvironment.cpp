#include "shell/AppEnvironment.h"

namespace
{
struct Environment
{
    int language = 0;
    int wideWindow = 0;
    hard_panel* hardPanel = nullptr;
    juce::String deviceNameFilter { "QD" };
    std::unique_ptr<juce::AudioDeviceManager> audioDeviceManager;
    bool creatingManager = false;
    bool managerReleased = false; // after shutdown released it, nothing may bring it back
    juce::AudioDeviceManager* recorderDeviceManager = nullptr;
    AudioDeviceManagerFactory managerFactory;
};

Environment& env()
{
    static Environment instance;
    return instance;
}

// Opens the manager on the device whose name contains the filter, else on the defaults.
// A matching device can exist yet be unopenable (a sound server holds it); the defaults
// are tried then, instead of leaving the panel without audio.
void openWithFilter (juce::AudioDeviceManager& manager)
{
    const auto preferred = "*" + env().deviceNameFilter + "*";
    const auto error = manager.initialise (2, 2, nullptr, true, preferred, nullptr);

    if (error.isEmpty())
        return;

    juce::Logger::writeToLog ("Audio device \"" + preferred + "\" could not be opened: " + error);

    const auto fallbackError = manager.initialise (2, 2, nullptr, true, {}, nullptr);

    if (fallbackError.isNotEmpty())
        juce::Logger::writeToLog ("Default audio device could not be opened: " + fallbackError);
}
} // namespace

int GetLanguage() { return env().language; }
void SetLanguage (int flag) { env().language = flag; }

int GetWideWindow() { return env().wideWindow; }
void SetWideWindow (int flag) { env().wideWindow = flag; }

hard_panel* GetHardPanel() { return env().hardPanel; }
void SetHardPanel (hard_panel* panel) { env().hardPanel = panel; }

juce::String GetDeviceNameFilter() { return env().deviceNameFilter; }
void SetDeviceNameFilter (const juce::String& filter) { env().deviceNameFilter = filter; }

juce::AudioDeviceManager* GetAudioDeviceManager()
{
    auto& e = env();

    if (e.audioDeviceManager != nullptr || e.creatingManager || e.managerReleased)
        return e.audioDeviceManager.get();

    e.creatingManager = true;
    e.audioDeviceManager = e.managerFactory ? e.managerFactory() : std::make_unique<juce::AudioDeviceManager>();

    auto& manager = *e.audioDeviceManager;
    manager.getAvailableDeviceTypes(); // scans the device types and their devices

    // The desktop build selects its platform audio type here. On Linux the manager has
    // already made ALSA, the first type with devices, current; selecting it again would
    // only close, wait and reopen, so nothing is done.

    openWithFilter (manager);
    e.creatingManager = false;
    return e.audioDeviceManager.get();
}

void CloseAudioDevice()
{
    if (auto* manager = env().audioDeviceManager.get())
        if (manager->getCurrentAudioDevice() != nullptr)
            manager->closeAudioDevice();
}

void ReopenAudioDevice()
{
    if (auto* manager = env().audioDeviceManager.get())
        openWithFilter (*manager);
}

void ReleaseAudioDeviceManager()
{
    auto& e = env();

    if (e.recorderDeviceManager == e.audioDeviceManager.get())
        e.recorderDeviceManager = nullptr;

    if (e.audioDeviceManager != nullptr)
    {
        e.audioDeviceManager->closeAudioDevice();
        e.audioDeviceManager.reset();
    }

    e.managerReleased = true;
}

void SetRecorderDeviceManager (juce::AudioDeviceManager* manager) { env().recorderDeviceManager = manager; }

void CloseRecorderAudioDevice()
{
    if (auto* manager = env().recorderDeviceManager)
        if (manager->getCurrentAudioDevice() != nullptr)
            manager->closeAudioDevice();
}

void SetAudioDeviceManagerFactoryForTesting (AudioDeviceManagerFactory factory) { env().managerFactory = std::move (factory); }

void ResetEnvironmentForTesting()
{
    ReleaseAudioDeviceManager();
    auto& e = env();
    e.managerReleased = false;
    e.language = 0;
    e.wideWindow = 0;
    e.hardPanel = nullptr;
    e.deviceNameFilter = "QD";
    e.recorderDeviceManager = nullptr;
    e.managerFactory = nullptr;
}
