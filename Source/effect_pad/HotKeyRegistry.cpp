/*
 * Keeps the hot-key table as a vector of entries plus a hash index from packed key-and-modifiers
 * to vector position, and matches key events against it. Registration adds or overwrites through
 * the index, removal erases and rebuilds it, and a matched press goes to the replaceable deliver
 * function, posted to the message loop by default.
 */
#include "effect_pad/HotKeyRegistry.h"
#include "effect_pad/EffectLog.h"
#include "effect_pad/EnumPanel.h"

#include <algorithm>

HotKeyRegistry::HotKeyRegistry() : deliver (&HotKeyRegistry::DeliverLater) {}

const HotKeyEntry* HotKeyRegistry::find (int keyCode, juce::uint8 mods) const
{
    const auto found = positions.find (KeyOf (keyCode, mods));
    return found == positions.end() ? nullptr : &entries[found->second];
}

// Rebuilds the whole index from vector positions; needed after an erase, because every later entry
// moves down by one.
void HotKeyRegistry::reindex()
{
    positions.clear();
    for (std::size_t i = 0; i < entries.size(); ++i)
        positions[KeyOf (entries[i].keyCode, entries[i].mods)] = i;
}

void HotKeyRegistry::registerHotKey (int keyCode, juce::uint8 mods, enum_panel* owner, const juce::String& name)
{
    // try_emplace inserts into the index only for a new key, with the position the entry is about
    // to take at the vector's end.
    const auto [position, added] = positions.try_emplace (KeyOf (keyCode, mods), entries.size());

    if (added)
    {
        entries.push_back ({ keyCode, mods, owner, name });
    }
    else
    {
        auto& existing = entries[position->second];
        existing.owner = owner;
        existing.name = name;
    }

    // A hand-made map can hold thousands of items, all on a few keys: a line for each
    // would hold up the start.
    if (registrationsLogged < kLoggedLines)
        effect_log::Write (juce::String::formatted ("HK: registered keyCode=%d mods=0x%02X name=", keyCode, (int) mods) + name
                           + " total=" + juce::String ((int) entries.size()));
    else if (registrationsLogged == kLoggedLines)
        effect_log::Write ("HK: more than " + juce::String (kLoggedLines) + " hot keys registered; further registrations are not logged");

    // Clamped at kLoggedLines + 1, so the counter cannot overflow and the summary is written once:
    // registrations 1 to 256 log a line each, the 257th writes the summary, later ones nothing.
    registrationsLogged = std::min (registrationsLogged + 1, kLoggedLines + 1);
}

void HotKeyRegistry::unregisterHotKey (int keyCode, juce::uint8 mods)
{
    const auto found = positions.find (KeyOf (keyCode, mods));

    if (found == positions.end())
        return;

    entries.erase (entries.begin() + (std::ptrdiff_t) found->second);
    reindex();
}

void HotKeyRegistry::unregisterAll()
{
    entries.clear();
    positions.clear();
    effect_log::Write ("HK: unregistered all");
}

void HotKeyRegistry::handleKeyEvent (const platform::KeyEvent& event)
{
    if (! event.isDown)
    {
        // A release frees its key code even when the press matched nothing, so the next press
        // counts again.
        keysDown.erase (event.keycode);
        return;
    }

    // X reports a held key as further presses without releases.
    if (! keysDown.insert (event.keycode).second)
        return;

    // Checked after the held set is updated, so a press with no mapped key still suppresses its
    // own repeats.
    if (event.key == 0)
        return;

    // At most one entry per key and modifiers: registering again replaces it.
    const auto* match = find ((int) event.key, (juce::uint8) event.mods);

    if (match == nullptr)
        return;

    // Copied first: a delivery may change the table.
    auto* const owner = match->owner;
    const auto name = match->name;

    effect_log::Write ("HKCB: MATCH! name=" + name);

    if (deliver)
        deliver (owner, name);
}

void HotKeyRegistry::reset()
{
    entries.clear();
    positions.clear();
    keysDown.clear();
    registrationsLogged = 0;
    deliver = &HotKeyRegistry::DeliverLater;
}

void HotKeyRegistry::DeliverLater (enum_panel* owner, const juce::String& name)
{
    // The safe pointer turns null if the grid is deleted before the posted call runs, and then
    // nothing is played.
    juce::Component::SafePointer<enum_panel> grid (owner);

    juce::MessageManager::callAsync ([grid, name] {
        if (auto* g = grid.getComponent())
            g->onHotKey (name);
    });
}
