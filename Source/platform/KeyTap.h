#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace platform
{
/** One key event of the user's whole session, already in hot-key terms. */
struct KeyEvent
{
    unsigned keycode = 0; // the hardware key, to tell repeats from new presses
    int key = 0;          // hot-key key code ("A" 0x41, "1" 0x31, keypad 1 0x61 ...), 0 for other keys
    int mods = 0;         // 1 Alt, 2 Caps Lock, 4 Shift, 8 Control, as held before the event
    bool isDown = false;
};

/** Listens to every key press and release of the session, whichever window has the
    focus, and delivers them on the message thread. */
class KeyTap
{
public:
    using Log = std::function<void (const juce::String&)>;
    using Callback = std::function<void (const KeyEvent&)>;

    virtual ~KeyTap() = default;

    /** Makes the back end's functions available; false when hot keys can never work. */
    virtual bool resolve() = 0;
    /** Starts listening; false when no listener could be set up. Message thread only. */
    virtual bool start (Callback callback) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

class XRecordLibrary;

/** The X11 RECORD listener (libXtst), with the data connection's socket on JUCE's event loop. */
std::unique_ptr<KeyTap> CreateX11RecordKeyTap (KeyTap::Log log);
/** The same with the RECORD functions of a given table, which must outlive the listener. */
std::unique_ptr<KeyTap> CreateX11RecordKeyTap (const XRecordLibrary& library, KeyTap::Log log);

/** The hot-key key code of an X key: level-0 a-z and 0-9, and the keypad's 1 to 9 whether
    NumLock is on or off (from the level-0 navigation keysym or the level-1 digit). */
int HotKeyKeyForKeysyms (unsigned long level0, unsigned long level1);

/** Hot-key modifier bits of an X modifier state; NumLock and Super are ignored. */
int HotKeyModsForState (unsigned state);
} // namespace platform
