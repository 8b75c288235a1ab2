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

    // Copied first: a delivery may change the table.
    const auto matches = entries;

    for (const auto& entry : matches)
    {
        if (entry.keyCode != event.key || entry.mods != (juce::uint8) event.mods)
            continue;

        effect_log::Write ("HKCB: MATCH! name=" + entry.name);

        if (deliver)
            deliver (entry.owner, entry.name);
    }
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
