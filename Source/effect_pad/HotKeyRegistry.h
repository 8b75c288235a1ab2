#pragma once

#include "platform/KeyTap.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <set>
#include <vector>

class enum_panel;

/** One registered hot key and the grid that plays its effect. */
struct HotKeyEntry
{
    int keyCode = 0;
    juce::uint8 mods = 0;
    enum_panel* owner = nullptr;
    juce::String name;
};

/** The table of hot keys and the matcher of key events against it. At most one entry per
    key code and modifier bits. Message thread only. */
class HotKeyRegistry
{
public:
    /** Hands a match to its owner; by default a later turn of the message loop calls
        enum_panel::onHotKey, unless the grid is gone by then. */
    using Deliver = std::function<void (enum_panel*, const juce::String&)>;

    HotKeyRegistry();

    void registerHotKey (int keyCode, juce::uint8 mods, enum_panel* owner, const juce::String& name);
    void unregisterHotKey (int keyCode, juce::uint8 mods);
    void unregisterAll();

    /** A key event from the listener. Only presses match: a release and a press of a key
        that is already down (auto-repeat) play nothing. */
    void handleKeyEvent (const platform::KeyEvent& event);

    const std::vector<HotKeyEntry>& getEntries() const noexcept { return entries; }

    /** Empties the table and forgets the keys held (tests). */
    void reset();

    Deliver deliver;

    /** The default delivery, posted to the message loop. */
    static void DeliverLater (enum_panel* owner, const juce::String& name);

private:
    std::vector<HotKeyEntry> entries;
    std::set<unsigned> keysDown;
};
