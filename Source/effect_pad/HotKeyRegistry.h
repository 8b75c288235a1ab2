#pragma once

#include "platform/KeyTap.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>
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
    key code and modifier bits, found through an index so that a map file of a few hundred
    thousand items registers in moments. Message thread only. */
class HotKeyRegistry
{
public:
    /** Hands a match to its owner; by default a later turn of the message loop calls
        enum_panel::onHotKey, unless the grid is gone by then. */
    using Deliver = std::function<void (enum_panel*, const juce::String&)>;

    HotKeyRegistry();

    /** Adds the entry, or replaces owner and name of the one with the same key and
        modifiers. The first kLoggedLines registrations are logged one line each, then one
        line says the rest go unlogged: a map of many items on a few keys registers each
        of them. */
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

    static constexpr int kLoggedLines = 256;

    /** The default delivery, posted to the message loop. */
    static void DeliverLater (enum_panel* owner, const juce::String& name);

private:
    static std::uint64_t KeyOf (int keyCode, juce::uint8 mods) noexcept { return ((std::uint64_t) (std::uint32_t) keyCode << 8) | mods; }
    const HotKeyEntry* find (int keyCode, juce::uint8 mods) const;
    void reindex();

    std::vector<HotKeyEntry> entries;
    std::unordered_map<std::uint64_t, std::size_t> positions; // key and modifiers to index in entries
    std::set<unsigned> keysDown;
    int registrationsLogged = 0;
};
