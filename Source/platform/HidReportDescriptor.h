#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hid
{

// The usage pages of a report descriptor's top-level collections, in the order
// they appear. A device "speaks" a page when any top-level collection lies on
// it; its primary page is the page of the first one (0 when there is none).
struct HidDescriptorPages
{
    std::vector<int> topLevelPages;

    int primaryPage() const { return topLevelPages.empty() ? 0 : topLevelPages.front(); }
    bool hasTopLevelPage (int page) const;
};

// Walks the items of a report descriptor. A truncated item ends the walk with
// what was found up to it; long items are stepped over.
HidDescriptorPages parseHidReportDescriptor (const std::uint8_t* bytes, std::size_t length);

inline HidDescriptorPages parseHidReportDescriptor (const std::vector<std::uint8_t>& bytes)
{
    return parseHidReportDescriptor (bytes.data(), bytes.size());
}

} // namespace hid
