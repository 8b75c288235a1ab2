#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

class hard_panel;

// Process-wide values shared by the panel's parts. All of them belong to the message thread.

/** 0 Chinese, 1 English; set once at start-up. */
int GetLanguage();
void SetLanguage (int flag);

/** 0 narrow window (1008 pixels), 1 wide window (1390 pixels). */
int GetWideWindow();
void SetWideWindow (int flag);

/** The device session every page talks to the microphone through; null until it exists. */
hard_panel* GetHardPanel();
void SetHardPanel (hard_panel* panel);

/** Text that picks the audio device: a device whose name contains it is preferred.
    Takes effect at the next creation or reopening of the shared audio device. */
juce::String GetDeviceNameFilter();
void SetDeviceNameFilter (const juce::String& filter);

/** The shared audio device manager, created and opened on the first call. Null after
    ReleaseAudioDeviceManager, for good. */
juce::AudioDeviceManager* GetAudioDeviceManager();
void CloseAudioDevice();
void ReopenAudioDevice();

/** Closes and deletes the shared manager so that no audio thread outlives shutdown. */
void ReleaseAudioDeviceManager();

void SetRecorderDeviceManager (juce::AudioDeviceManager* manager);
void CloseRecorderAudioDevice();

/** Tests put a manager with fake device types in place of the real one. */
using AudioDeviceManagerFactory = std::function<std::unique_ptr<juce::AudioDeviceManager>()>;
void SetAudioDeviceManagerFactoryForTesting (AudioDeviceManagerFactory factory);

/** Puts every value back to its start-up state (tests only); releases the manager. */
void ResetEnvironmentForTesting();
