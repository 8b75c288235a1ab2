#pragma once

// Global hot keys and the permission functions that go with them: whether key events
// may be heard (the pad's hot-key switch asks) and whether the microphone may be used
// (the recorder asks).

/** The process-wide hot-key registry and key listener. */
class HotKeyManager
{
public:
    /** Posts the bilingual microphone explanation to the message thread and returns at
        once; when the box closes, the microphone settings are opened. */
    static void requestMacMicrophonePermission();
};

/** Whether the panel may listen to key events while other windows have the focus. */
bool hasListenEventAccess();

/** Opens the desktop's key-listening permission settings, where there are any. */
void openListenEventSettings();

/** Opens the desktop's microphone permission settings, where there are any. */
void openMicrophoneSettings();

/** 0 when the panel may use the microphone, 1 when the user has not been asked yet,
    2 when access is denied or restricted. */
int getMacMicrophonePermission();
