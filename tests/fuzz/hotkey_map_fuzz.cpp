// libFuzzer target: the hot-key map reader on arbitrary file bytes, as the panel reads a
// map at start (decoded as the framework loads a file, cut at the bound). Every item it
// gives has a name that is valid text; a map written back from those items, with every
// key the panel may add to it, stays within the read bound, and reads back the same.
#include "effect_pad/HotKeyMapFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto items = hot_key_map_file::ParseBytes (data, size);

    hot_key_map_file::Map map (hot_key_map_file::mapSlots);
    for (const auto& item : items)
        map.set (item.code, item.name);

    const auto text = hot_key_map_file::ToText (map);
    if (text.getNumBytesAsUTF8() + hot_key_map_file::kRoomForThePanelsKeys > (std::size_t) hot_key_map_file::kMaxBytes)
        std::abort();

    const auto back = hot_key_map_file::ParseText (text);
    if ((int) back.size() != map.size())
        std::abort();
    for (const auto& item : back)
        if (! map.contains (item.code) || map[item.code] != item.name)
            std::abort();
    return 0;
}
