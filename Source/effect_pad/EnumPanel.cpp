/*
 * Builds the effect grid and turns effect names into playback. Construction reads the language's
 * map file, registering each item with the hot-key manager under this panel, before the tiles are
 * laid out, so each tile starts with its code. A posted "play" message and onHotKey both end in
 * playSound. Each hot-key change is checked by mapCanTake, applied to the map and the manager
 * together, then written out as the whole map file.
 */
#include "effect_pad/EnumPanel.h"
#include "effect_pad/CLibMP3DLL.h"
#include "effect_pad/EffectFiles.h"
#include "effect_pad/EffectLog.h"
#include "effect_pad/HotKeyManager.h"
#include "effect_pad/SoundButton.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"
#include "shell/MyMessage.h"

enum_panel::enum_panel() : enum_panel (std::make_unique<CLibMP3DLL>()) {}

enum_panel::enum_panel (std::unique_ptr<EffectPlayer> playerToUse) : player (std::move (playerToUse))
{
    ReadHotMapFromFile();
    reloadAllSounds();
}

enum_panel::~enum_panel()
{
    tiles.clear();
    player->Stop();
    // The registry holds this panel as the owner of the keys registered here, so they are dropped
    // before the panel goes.
    HotKeyManager::getInstance()->unregisterAll();
    player.reset();
    deleteAllChildren();
}

juce::File enum_panel::MapFile() { return juce::File (GetSettingDir() + hot_key_map_file::FileNameFor (GetLanguage())); }

void enum_panel::handleMessage (const juce::Message& message)
{
    const auto* m = AsMyMessage (message);

    if (m == nullptr)
        return;

    if (m->name == "play")
        playSound (m->getParam());
    else if (m->name == "refresh buttons")
        refreshButtonKeys();
    else if (m->name == "reload all sounds")
        reloadAllSounds();
}

void enum_panel::playSound (const juce::String& name)
{
    // Names also come from the hand-editable map file: "../x" must not reach outside the folder.
    if (! effect_files::IsPlainName (name))
    {
        effect_log::Write ("enum_panel::playSound: refused name=" + name);
        return;
    }

    const auto file = effect_files::Resolve (juce::File (GetSoundDir()), name);

    // The running effect is stopped, then a 50 ms pause on the message thread, before the next one
    // loads.
    player->Stop();
    juce::Thread::sleep (50);
    player->Load (file.getFullPathName());
    // 1 to 100 maps to -9900 to 0: 100 gives gain 1.0, and 50 gives -5000 and gain 0.5; 0 or less
    // gives -10000 and gain 0.
    player->SetVolume (volume <= 0 ? -10000 : (juce::int64) volume * 100 - 10000);
    player->Play();
}

void enum_panel::onHotKey (const juce::String& name)
{
    // Hot keys are heard but dropped until hotKeysEnabled is set; it starts false.
    if (! hotKeysEnabled)
        return;

    effect_log::Write ("enum_panel::onHotKey: name=" + name);
    playSound (name);
}

void enum_panel::setVolume (int newVolume)
{
    volume = newVolume;
    player->SetVolume ((juce::int64) newVolume * 100 - 10000);
}

bool enum_panel::mapCanTake (const juce::String& name, HotKeyCode code, HotKeyCode removedCode) const
{
    // A map is read with room for every key the panel gives on tiles of the longest names,
    // so only a name beyond what a file name holds can fail here.
    std::size_t bytes = hot_key_map_file::kHeadBytes + hot_key_map_file::kTailBytes;
    // Entries on the new code and on the code being removed are left out, since the write replaces
    // or drops them.
    for (hot_key_map_file::Map::Iterator it (hotKeyMap); it.next();)
        if (it.getKey() != (int) code && it.getKey() != (int) removedCode)
            bytes += hot_key_map_file::WrittenBytes ({ it.getValue(), it.getKey() });
    bytes += hot_key_map_file::WrittenBytes ({ name, (int) code });

    if (bytes <= (std::size_t) hot_key_map_file::kMaxBytes)
        return true;

    effect_log::Write ("setHotKey: the map would be longer than the panel reads; the key is not set for name=" + name);
    return false;
}

void enum_panel::setHotKey (int type, const juce::String& name, HotKeyCode code)
{
    auto* manager = HotKeyManager::getInstance();
    const auto key = hot_key_code::KeyOf (code);
    // For "A" with Shift the code is 0x410004: key 0x41, modifier bits 4; Control's bit 8 is kept
    // here.
    const auto mods = (juce::uint8) (code & 0xF);

    // Type 1 is refused when the map would grow too long; type 2 removes whatever is on the code,
    // and any other type only rewrites the file.
    if (type == 1)
    {
        if (! mapCanTake (name, code, code))
            return;
        hotKeyMap.set ((int) code, name);
        manager->registerHotKey (key, mods, this, name);
    }
    else if (type == 2)
    {
        hotKeyMap.remove ((int) code);
        manager->unregisterHotKey (key, mods);
    }

    SaveHotMap();
}

void enum_panel::changeHotKey (const juce::String& name, HotKeyCode oldCode, HotKeyCode newCode)
{
    auto* manager = HotKeyManager::getInstance();

    if (! mapCanTake (name, newCode, oldCode))
        return;

    if (oldCode != 0)
    {
        hotKeyMap.remove ((int) oldCode);
        manager->unregisterHotKey (hot_key_code::KeyOf (oldCode), (juce::uint8) (oldCode & 0xF));
    }

    hotKeyMap.set ((int) newCode, name);
    manager->registerHotKey (hot_key_code::KeyOf (newCode), (juce::uint8) (newCode & 0xF), this, name);
    SaveHotMap();
}

void enum_panel::refreshButtonKeys()
{
    const auto codes = hot_key_map_file::CodesByName (hotKeyMap);
    for (auto* tile : tiles)
    {
        const auto code = codes.find (tile->getName());
        // A tile whose name has no entry gets 0; when a name holds several codes, the first in map
        // iteration order shows.
        tile->hotKeyCode = (HotKeyCode) (code == codes.end() ? 0 : code->second);
        tile->updateHotKeyButton();
    }
}

void enum_panel::reloadAllSounds()
{
    // deleteAllChildren destroys the old tiles, so the pointer list is emptied right after and
    // must not be used in between.
    deleteAllChildren();
    tiles.clear();

    int k = 0;
    const auto codes = hot_key_map_file::CodesByName (hotKeyMap);
    for (const auto& file : effect_files::List (juce::File (GetSoundDir())))
    {
        const auto name = effect_files::NameOf (file);
        const auto code = codes.find (name);
        auto* tile = new sound_button (name, (HotKeyCode) (code == codes.end() ? 0 : code->second));
        // Three columns 107 pixels apart and rows 64 apart: tile 4 (k = 4) goes to x 122, y 84.
        tile->setBounds ((k % 3) * 107 + 15, (k / 3) * 64 + 20, 92, 44);
        tiles.add (tile);
        addAndMakeVisible (tile);
        ++k;
    }

    tileCount = k;
    // Rows are tileCount / 3 + 1 in integer division: 3 tiles give 2 rows and 148 pixels, 4 tiles
    // also 2, none gives 84.
    setSize (345, ((tileCount + 3) / 3) * 64 + 20);
}

void enum_panel::SaveHotMap()
{
    effect_log::Write ("SaveHotMap:" + GetSettingDir());
    hot_key_map_file::WriteText (MapFile(), hot_key_map_file::ToText (hotKeyMap));
}

void enum_panel::ReadHotMapFromFile()
{
    const auto file = MapFile();

    if (! file.exists())
    {
        effect_log::Write ("ReadHotMapFromFile: file not found");
        return;
    }

    auto* manager = HotKeyManager::getInstance();

    for (const auto& item : hot_key_map_file::ReadFile (file))
    {
        hotKeyMap.set (item.code, item.name);
        // Only the three lowest modifier bits at start-up, so a Control bit written into the
        // file by hand is dropped here (codes set at run time keep it).
        manager->registerHotKey (hot_key_code::KeyOf ((HotKeyCode) item.code), (juce::uint8) (item.code & 7), this, item.name);
    }
}
