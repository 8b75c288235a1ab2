#pragma once

// Global hot keys and the permission functions that go with them: whether key events
// may be heard (the pad's hot-key switch asks) and whether the microphone may be used
// (the recorder asks).

#include "effect_pad/HotKeyRegistry.h"
#include "platform/KeyTap.h"

#include <functional>
#include <memory>

/** The process-wide hot-key registry and key listener. Message thread only. */
class HotKeyManager
{
public:
    /** The single manager, created on first use: it then resolves the listener's
        functions and posts its own start to the message loop. */
    static HotKeyManager* getInstance();
    static HotKeyManager* getInstanceWithoutCreating();

    /** Posts the bilingual microphone explanation to the message thread and returns at
        once; when the box closes, the microphone settings are opened. */
    static void requestMacMicrophonePermission();

    /** Starts the one key listener; true when it runs (also when it already ran). */
    bool startTap();
    /** Stops the listener: its socket leaves the event loop and its X connections close. */
    void stopTap();
    bool isTapRunning() const;

    void registerHotKey (int keyCode, juce::uint8 mods, enum_panel* owner, const juce::String& name);
    void unregisterHotKey (int keyCode, juce::uint8 mods);
    void unregisterAll();

    HotKeyRegistry& getRegistry() noexcept { return registry; }

    /** The listener the next manager gets (tests put a double in place); empty brings the
        X11 one back. */
    using TapFactory = std::function<std::unique_ptr<platform::KeyTap> (platform::KeyTap::Log)>;
    static void setTapFactoryForTesting (TapFactory factory);
    /** Deletes the manager, so the next getInstance makes a new one (tests). */
    static void resetForTesting();

    ~HotKeyManager();

private:
    HotKeyManager();

    std::unique_ptr<platform::KeyTap> tap;
    HotKeyRegistry registry;
    bool resolved = false;

    JUCE_DECLARE_NON_COPYABLE (HotKeyManager)
};

/** Whether the panel may listen to key events while other windows have the focus. */
bool hasListenEventAccess();

/** The alert shown when hot keys are switched on but cannot be heard: why (a Wayland
    session, or an X server without RECORD) and how to get a session where they work. */
struct KeyListeningAlert
{
    juce::String title, text, button;
};
KeyListeningAlert keyListeningUnavailableAlert();

/** Opens the desktop's microphone permission settings, where there are any. */
void openMicrophoneSettings();

/** 0 when the panel may use the microphone, 1 when the user has not been asked yet,
    2 when access is denied or restricted. */
int getMacMicrophonePermission();
