/*
 * A device matches only when its vendor is equal, its product is listed and the wanted usage page
 * is among its top-level pages; an empty list matches nothing.
 */
#include "platform/HidManager.h"

#include <algorithm>

namespace hid
{

bool matchesHidDevice (const HidMatching& matching, const HidDeviceProperties& device)
{
    if (device.vendorId != matching.vendorId)
        return false;

    const auto& products = matching.productIds;
    if (std::find (products.begin(), products.end(), device.productId) == products.end())
        return false;

    const auto& pages = device.topLevelPages;
    return std::find (pages.begin(), pages.end(), matching.usagePage) != pages.end();
}

} // namespace hid
