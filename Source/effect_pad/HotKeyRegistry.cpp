#include "effect_pad/HotKeyRegistry.h"
#include "effect_pad/EffectLog.h"
#include "effect_pad/EnumPanel.h"

#include <algorithm>

HotKeyRegistry::HotKeyRegistry() : deliver (&HotKeyRegistry::DeliverLater) {}

void HotKeyRegistry::registerHotKey (int keyCode, juce::uint8 mods, enum_panel* owner, const juce::String& name)
{
    auto existing =
        std::find_if (entries.begin(), entries.end(), [&] (const HotKeyEntry& e) { return e.keyCode == keyCode && e.mods == mods; });

    if (existing != entries.end())
    {
        existing->owner = owner;
        existing->name = name;
    }
    else
    {
        entries.push_back ({ keyCode, mods, owner, name });
    }

    effect_log::Write (juce::String::formatted ("HK: registered keyCode=%d mods=0x%02X name=", keyCode, (int) mods) + name
                       + " total=" + juce::String ((int) entries.size()));
}

void HotKeyRegistry::unregisterHotKey (int keyCode, juce::uint8 mods)
{
    auto existing =
        std::find_if (entries.begin(), entries.end(), [&] (const HotKeyEntry& e) { return e.keyCode == keyCode && e.mods == mods; });

    if (existing != entries.end())
        entries.erase (existing);
}

void HotKeyRegistry::unregisterAll()
{
    entries.clear();
    effect_log::Write ("HK: unregistered all");
}

void HotKeyRegistry::handleKeyEvent (const platform::KeyEvent& event)
{
    if (! event.isDown)
    {
        keysDown.erase (event.keycode);
        return;
    }

    // X reports a held key as further presses without releases.
    if (! keysDown.insert (event.keycode).second)
        return;

    if (event.key == 0)
        return;

    // At most one entry per key and modifiers: registering again replaces it.
    const auto match = std::find_if (entries.begin(), entries.end(), [&] (const HotKeyEntry& e) {
        return e.keyCode == event.key && e.mods == (juce::uint8) event.mods;
    });

    if (match == entries.end())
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
    keysDown.clear();
    deliver = &HotKeyRegistry::DeliverLater;
}

void HotKeyRegistry::DeliverLater (enum_panel* owner, const juce::String& name)
{
    juce::Component::SafePointer<enum_panel> grid (owner);

    juce::MessageManager::callAsync ([grid, name] {
        if (auto* g = grid.getComponent())
            g->onHotKey (name);
    });
}
