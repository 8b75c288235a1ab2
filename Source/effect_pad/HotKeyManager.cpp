/*
 * Owns the one hot-key manager of the process, which pairs a key listener with the registry the
 * listener reports to. The first getInstance builds the listener, from the test factory when one
 * is set, and posts startTap to the message loop when its functions resolved. Events reach the
 * registry only while the tap runs; the destructor stops it, since the listener's callback points
 * back at the manager.
 */
#include "effect_pad/HotKeyManager.h"
#include "effect_pad/EffectLog.h"

#include <juce_events/juce_events.h>

namespace
{
std::unique_ptr<HotKeyManager>& instance()
{
    static std::unique_ptr<HotKeyManager> manager;
    return manager;
}

HotKeyManager::TapFactory& tapFactory()
{
    static HotKeyManager::TapFactory factory;
    return factory;
}
} // namespace

HotKeyManager* HotKeyManager::getInstance()
{
    auto& manager = instance();

    if (manager == nullptr)
    {
        manager.reset (new HotKeyManager());

        // The start runs later on the message loop; the manager is fetched again then, so one
        // deleted in between is not recreated.
        if (manager->resolved)
            juce::MessageManager::callAsync ([] {
                if (auto* m = getInstanceWithoutCreating())
                    if (! m->startTap())
                        effect_log::Write ("HK: startTap FAILED in callAsync");
            });
    }

    return manager.get();
}

HotKeyManager* HotKeyManager::getInstanceWithoutCreating() { return instance().get(); }

HotKeyManager::HotKeyManager()
{
    effect_log::Write ("HotKeyManager ctor");

    const auto log = [] (const juce::String& line) { effect_log::Write (line); };
    // An empty factory gives the X11 listener.
    tap = tapFactory() ? tapFactory() (log) : platform::CreateX11RecordKeyTap (log);
    resolved = tap != nullptr && tap->resolve();

    if (resolved)
    {
        effect_log::Write ("HK: loadCGLib OK");
    }
    else
    {
        effect_log::Write ("HK: missing CG symbols");
        effect_log::Write ("HK: loadCGLib FAILED");
    }
}

HotKeyManager::~HotKeyManager() { stopTap(); }

bool HotKeyManager::startTap()
{
    effect_log::Write ("HK: startTap enter");

    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        effect_log::Write ("HK: ERROR startTap must run on main thread!");
        return false;
    }

    if (! resolved)
    {
        effect_log::Write ("HK: no CGEventTapCreate");
        return false;
    }

    // A running tap counts as started, so a second call does not start another.
    if (tap->isRunning())
        return true;

    return tap->start ([this] (const platform::KeyEvent& event) { registry.handleKeyEvent (event); });
}

void HotKeyManager::stopTap()
{
    if (tap != nullptr && tap->isRunning())
        tap->stop();
}

bool HotKeyManager::isTapRunning() const { return tap != nullptr && tap->isRunning(); }

void HotKeyManager::registerHotKey (int keyCode, juce::uint8 mods, enum_panel* owner, const juce::String& name)
{
    registry.registerHotKey (keyCode, mods, owner, name);
}

void HotKeyManager::unregisterHotKey (int keyCode, juce::uint8 mods) { registry.unregisterHotKey (keyCode, mods); }

void HotKeyManager::unregisterAll() { registry.unregisterAll(); }

void HotKeyManager::setTapFactoryForTesting (TapFactory factory) { tapFactory() = std::move (factory); }

// The destructor stops the tap first, so the next getInstance starts from a fresh listener.
void HotKeyManager::resetForTesting() { instance().reset(); }
