#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

// The hot-key map files "hotkey_cn.xml" and "hotkey_en.xml": one line of UTF-8,
//   <?xml version="1.0" encoding="UTF - 8"?><hotkey><item file="B"  key="N" />...</hotkey>
// with B the effect name in JUCE's MemoryBlock base64 form and N the code in signed
// decimal, items in the map's iteration order.
namespace hot_key_map_file
{
/** The map as it comes and goes: code (as stored, signed) to effect name, 101 slots. */
using Map = juce::HashMap<int, juce::String>;

constexpr int mapSlots = 101;

/** How much of a map is read. A map holds one key per effect tile, and the capture dialog
    codes at most 144 keys (36 keys, each with or without Shift and Alt), so the largest
    map the panel writes, with names as long as a file name can make them, is about 54 KB.
    A hand-made map past either bound is read up to it and the rest ignored, with one log
    line: a map of megabytes would otherwise hold the message thread for seconds. */
constexpr int kMaxBytes = 256 * 1024;
constexpr std::size_t kMaxItems = 4096;

/** "hotkey_cn.xml" for language 0, "hotkey_en.xml" otherwise. */
juce::String FileNameFor (int language);

/** The file's whole text for the map. */
juce::String ToText (const Map& map);

struct Item
{
    juce::String name;
    int code = 0;
};

/** The items of a map file's text, in file order: each child of the root, whatever the
    tags, with the name from its first attribute and the code from its second; the first
    kMaxItems of them, with one log line when there are more. No items when the text is no
    well-formed document or the XML guard refuses it. */
std::vector<Item> ParseText (const juce::String& text);

/** The items of the map file, as ParseText gives them: none when it is missing, not a
    regular file, or its text gives none. Of a file larger than kMaxBytes only the first
    kMaxBytes are read, up to the end of the last tag that ends in them, and the root is
    closed there; one log line says so, whichever bound cut the map short. */
std::vector<Item> ReadFile (const juce::File& file);

/** Replaces the file with the text in one step (a flushed temporary file in the same
    folder, then a rename), so a failed write keeps the old file; a symbolic link is
    written through and a replaced file keeps its permissions. Creates the folder if
    needed. */
bool WriteText (const juce::File& file, const juce::String& text);

/** The key of the first entry, in iteration order, whose name equals this one; 0 when none. */
int CodeOfName (const Map& map, const juce::String& name);

/** CodeOfName for every name at once: one pass over the map, so that a grid of many
    tiles against a huge hand-made map still builds at once. */
std::unordered_map<juce::String, int> CodesByName (const Map& map);
} // namespace hot_key_map_file
