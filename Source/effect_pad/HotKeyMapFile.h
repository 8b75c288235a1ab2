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

/** How much of a map is read. A map holds one key per effect tile, and the panel gives at
    most kPanelCodes different codes (the capture dialog's 36 keys, each with or without
    Shift and Alt, and the menu's 9 keypad keys), so the largest map the panel writes, with
    names as long as a file name can make them, is about 58 KB (kRoomForThePanelsKeys). A
    hand-made map past either bound is read up to it and the rest ignored, with one log
    line: a map of megabytes would otherwise hold the message thread for seconds. The
    map is read on the message thread as the window starts, so the bound is kept at twice
    the largest map, where the worst map it admits costs a start a fraction of its time. */
constexpr int kMaxBytes = 128 * 1024;
constexpr std::size_t kMaxItems = 4096;
/** Elements, attributes and texts of a map (see safe_xml::WhyRefused): more than the
    first kMaxBytes of any text can hold (a part takes at least two and a half bytes), so
    that the bytes, not the parts, bound what is read. */
constexpr std::size_t kMaxParts = 128 * 1024;

/** The bytes one item takes in the panel's form, for a name of `nameBytes` bytes and a code
    of `codeCharacters` characters. */
constexpr std::size_t ItemBytes (std::size_t nameBytes, std::size_t codeCharacters)
{
    std::size_t countDigits = 1;
    for (auto n = nameBytes; n >= 10; n /= 10)
        ++countDigits;
    // <item file="COUNT.BASE64"  key="CODE" />
    return 12 + countDigits + 1 + (nameBytes * 8 + 5) / 6 + 8 + codeCharacters + 4;
}

/** The text around the items: the declaration with the root's start tag, and its end tag. */
constexpr std::size_t kHeadBytes = 48, kTailBytes = 9;

constexpr int kPanelCodes = 36 * 4 + 9;
/** A tile's name is its file's name without ".mp3", at most 255 bytes on the usual file
    systems. */
constexpr std::size_t kLongestTileNameBytes = 255;
/** What the panel's own keys can take: each of its codes on a tile of the longest name. */
constexpr std::size_t kRoomForThePanelsKeys = kPanelCodes * ItemBytes (kLongestTileNameBytes, 11);

/** Whether the panel itself can give the code: a key of the capture dialog with or
    without Shift and Alt, or a keypad key of the menu. */
bool IsPanelCode (int code);

/** A map is read so that the map the panel writes back, with every key it may add, stays
    within kMaxBytes and kMaxItems, and the next start reads it whole: the first item on
    each of the panel's codes with a name no longer than a tile's is covered by
    kRoomForThePanelsKeys; the other items are taken while they are at most
    kMaxOtherItems and take at most kMaxOtherItemBytes written. */
constexpr std::size_t kMaxOtherItems = kMaxItems - (std::size_t) kPanelCodes;
constexpr std::size_t kMaxOtherItemBytes = (std::size_t) kMaxBytes - kHeadBytes - kTailBytes - kRoomForThePanelsKeys;

/** "hotkey_cn.xml" for language 0, "hotkey_en.xml" otherwise. */
juce::String FileNameFor (int language);

/** The file's whole text for the map. */
juce::String ToText (const Map& map);

struct Item
{
    juce::String name;
    int code = 0;
};

/** The bytes the item takes in the file the panel writes. */
std::size_t WrittenBytes (const Item& item);

/** The items of a map file's text, in file order: each child of the root, whatever the
    tags, with the name from its first attribute and the code from its second; the items
    before the first one past the bounds (see kMaxOtherItems), with one log line when
    there are more. No items when the text is no well-formed document or the
    XML guard refuses it (with kMaxParts). */
std::vector<Item> ParseText (const juce::String& text);

/** The items of a map file's bytes, decoded as the framework loads a file (by its
    byte-order mark, else UTF-8, else Windows-1252), as ParseText gives them. Of more than
    kMaxBytes only the first kMaxBytes are read, up to the end of the last item (or comment,
    instruction or CDATA section) inside the root that ends in them, wherever the bound
    falls, and the root is closed there; one log line says so, whichever bound cut the map
    short. `byteBound` stands for kMaxBytes, smaller for tests of the cut. */
std::vector<Item> ParseBytes (const void* data, std::size_t size, std::size_t byteBound = (std::size_t) kMaxBytes);

/** The items of the map file, as ParseBytes gives them from its first kMaxBytes + 1 bytes:
    none when it is missing, not a regular file, or its text gives none. */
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
