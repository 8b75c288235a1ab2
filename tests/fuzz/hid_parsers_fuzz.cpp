// libFuzzer target: report descriptors and uevent texts as the kernel and udev hand them
// over. The first byte picks the parser; the rest is its input.
#include "platform/HidReportDescriptor.h"
#include "platform/HidUevent.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;

    const auto choice = data[0] % 3;
    // A heap copy of exactly the input's size, so that reads past it are caught.
    const std::vector<std::uint8_t> input (data + 1, data + size);

    if (choice == 0)
    {
        const auto pages = hid::parseHidReportDescriptor (input.data(), input.size());
        // Every top-level collection takes at least one byte of the descriptor.
        if (pages.topLevelPages.size() > input.size())
            std::abort();
        return 0;
    }

    const std::string_view text (reinterpret_cast<const char*> (input.data()), input.size());

    if (choice == 1)
    {
        for (const auto& [key, value] : hid::parseUeventText (text))
            if (key.find ('\n') != std::string::npos || value.find ('\n') != std::string::npos)
                std::abort();
        return 0;
    }

    if (const auto identity = hid::hidIdentityFromUevent (text))
        if (identity->vendorId < 0 || identity->productId < 0)
            std::abort();

    (void) hid::parseHidId (text);
    return 0;
}
