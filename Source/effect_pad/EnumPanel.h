#pragma once

#include "effect_pad/EffectPlayer.h"
#include "effect_pad/HotKeyCode.h"
#include "effect_pad/HotKeyMapFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class sound_button;

/** The grid of effect tiles, three to a row: plays effects for the tiles and the global
    hot keys, and keeps the hot-key map of the current language in its map file. */
class enum_panel : public juce::Component, public juce::MessageListener
{
public:
    enum_panel();
    /** With another player (tests). */
    explicit enum_panel (std::unique_ptr<EffectPlayer> playerToUse);
    ~enum_panel() override;

    void handleMessage (const juce::Message&) override;

    void playSound (const juce::String& name);
    void onHotKey (const juce::String& name);
    void setVolume (int newVolume);
    /** Type 1 adds the code for the name, type 2 removes the code; the file is rewritten. */
    void setHotKey (int type, const juce::String& name, HotKeyCode code);
    /** Moves the name from its old code (none when 0) to the new one, and rewrites the file
        once: a kill can never leave the name with neither. */
    void changeHotKey (const juce::String& name, HotKeyCode oldCode, HotKeyCode newCode);
    void refreshButtonKeys();
    void reloadAllSounds();

    void SaveHotMap();
    void ReadHotMapFromFile();

    /** The map file of the current language. */
    static juce::File MapFile();

    bool hotKeysEnabled = false;

    int getVolume() const noexcept { return volume; }
    const hot_key_map_file::Map& getHotKeyMap() const noexcept { return hotKeyMap; }
    int getTileCount() const noexcept { return tileCount; }
    sound_button* getTile (int index) const { return tiles[index]; }

private:
    /** Whether the map may take the name on the code and still be read whole by the next
        start (see hot_key_map_file::kMaxBytes); logged when not. */
    bool mapCanTake (const juce::String& name, HotKeyCode code, HotKeyCode removedCode) const;

    int volume = 100;
    hot_key_map_file::Map hotKeyMap { hot_key_map_file::mapSlots };
    juce::Array<sound_button*> tiles;
    int tileCount = 0;
    std::unique_ptr<EffectPlayer> player;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (enum_panel)
};
