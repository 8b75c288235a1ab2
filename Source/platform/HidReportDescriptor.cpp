/*
 * Finds the usage page of each top-level collection in a HID report descriptor by walking its
 * short items in order. Usage Page items set a running global page, a four-byte Usage can override
 * it for the next main item, and each Collection opened at depth 0 records whichever page applies.
 * Nesting depth is tracked so that inner collections add nothing. The results go into
 * HidDescriptorPages, whose helpers give the primary page and test whether a page is present.
 */
#include "platform/HidReportDescriptor.h"

#include <algorithm>

namespace hid
{
namespace
{
// These are values of the type field of a short item's prefix (bits 2–3); the tag is the upper
// four bits.
constexpr int kTypeMain = 0;
constexpr int kTypeGlobal = 1;
constexpr int kTypeLocal = 2;

constexpr int kTagUsagePage = 0x0; // global
constexpr int kTagUsage = 0x0;     // local
constexpr int kTagCollection = 0xA;
constexpr int kTagEndCollection = 0xC;

// In a long item, the byte after this prefix is the data size and a tag byte follows, so the whole
// item spans 3 + size bytes.
constexpr std::uint8_t kLongItemPrefix = 0xFE;

// Assembles `size` bytes, lowest first, into one value: bytes 0x34 0x12 with size 2 give 0x1234,
// and size 0 gives 0.
std::uint32_t readLittleEndian (const std::uint8_t* data, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | data[i];
    return value;
}
} // namespace

bool HidDescriptorPages::hasTopLevelPage (int page) const
{
    return std::find (topLevelPages.begin(), topLevelPages.end(), page) != topLevelPages.end();
}

HidDescriptorPages parseHidReportDescriptor (const std::uint8_t* bytes, std::size_t length)
{
    HidDescriptorPages result;
    if (bytes == nullptr)
        return result;

    int depth = 0;
    std::uint32_t globalPage = 0;
    // A four-byte Usage carries its own page in the upper half; it then names
    // the collection's page instead of the global one.
    bool haveUsagePageFromUsage = false;
    std::uint32_t usagePageFromUsage = 0;

    std::size_t pos = 0;
    while (pos < length)
    {
        const std::uint8_t prefix = bytes[pos];

        if (prefix == kLongItemPrefix)
        {
            // Without its size byte the item cannot be skipped. A long item whose data runs past
            // the end moves pos beyond length, which ends the loop.
            if (pos + 1 >= length)
                break;
            pos += 3u + bytes[pos + 1];
            continue;
        }

        // Splits the prefix into its fields. For example, 0x05 gives size 1, type 1 (global) and
        // tag 0, a one-byte Usage Page; 0xA1 gives size 1, type 0 (main) and tag 0xA, a
        // Collection. Size code 3 stands for four data bytes.
        const int sizeCode = prefix & 3;
        const int size = sizeCode == 3 ? 4 : sizeCode;
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;

        if (pos + 1 + static_cast<std::size_t> (size) > length)
            break;

        const std::uint32_t value = readLittleEndian (bytes + pos + 1, size);
        pos += 1u + static_cast<std::size_t> (size);

        if (type == kTypeGlobal && tag == kTagUsagePage)
        {
            globalPage = value & 0xFFFF;
        }
        else if (type == kTypeLocal && tag == kTagUsage)
        {
            // Only the first four-byte Usage before a main item counts. For example, value
            // 0x000C0001 gives page 0x000C, which outranks any Usage Page seen so far.
            if (size == 4 && ! haveUsagePageFromUsage)
            {
                haveUsagePageFromUsage = true;
                usagePageFromUsage = value >> 16;
            }
        }
        else if (type == kTypeMain)
        {
            if (tag == kTagCollection)
            {
                // Only collections opened at depth 0 are top-level. One with no Usage Page before
                // it records page 0.
                if (depth == 0)
                    result.topLevelPages.push_back (static_cast<int> (haveUsagePageFromUsage ? usagePageFromUsage : globalPage));
                ++depth;
            }
            else if (tag == kTagEndCollection && depth > 0)
            {
                // An End Collection with nothing open is ignored, so depth never goes negative.
                --depth;
            }
            // Local items only describe the main item they precede.
            haveUsagePageFromUsage = false;
        }
    }

    return result;
}

} // namespace hid
