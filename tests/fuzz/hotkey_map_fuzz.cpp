// libFuzzer target: the hot-key map reader on arbitrary file bytes, as the panel reads a
// map at start (decoded as the framework loads a file, cut at the bound). Every item it
// gives has a name that is valid text; the map written back from those items, with any
// keys the panel may add to it, stays within the read bound, and reads back the same.
#include "effect_pad/HotKeyMapFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
using hot_key_map_file::Item;

void CheckWrittenBack (const std::vector<Item>& items)
{
    hot_key_map_file::Map map (hot_key_map_file::mapSlots);
    for (const auto& item : items)
        map.set (item.code, item.name);

    // The longest the map can become: each of the panel's codes given to a tile of the
    // longest name, unless its item is longer already.
    const auto longestTile = hot_key_map_file::ItemBytes (hot_key_map_file::kLongestTileNameBytes, 11);
    std::size_t longest = hot_key_map_file::kHeadBytes + hot_key_map_file::kTailBytes;
    int panelCodes = 0;
    for (hot_key_map_file::Map::Iterator it (map); it.next();)
    {
        const auto bytes = hot_key_map_file::WrittenBytes ({ it.getValue(), it.getKey() });
        const bool panelCode = hot_key_map_file::IsPanelCode (it.getKey());
        panelCodes += panelCode ? 1 : 0;
        longest += panelCode ? std::max (bytes, longestTile) : bytes;
    }
    longest += (std::size_t) (hot_key_map_file::kPanelCodes - panelCodes) * longestTile;
    if (longest > (std::size_t) hot_key_map_file::kMaxBytes)
        std::abort();

    const auto text = hot_key_map_file::ToText (map);
    const auto back = hot_key_map_file::ParseBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    if ((int) back.size() != map.size())
        std::abort();
    for (const auto& item : back)
        if (! map.contains (item.code) || map[item.code] != item.name)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    CheckWrittenBack (hot_key_map_file::ParseBytes (data, size));

    // And cut in their middle, as a map is cut at the read bound, wherever that falls.
    if (size > 1)
        CheckWrittenBack (hot_key_map_file::ParseBytes (data, size, size / 2));
    return 0;
}
