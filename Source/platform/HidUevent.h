#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hid
{

// The lines "KEY=VALUE" of a uevent text (a sysfs "uevent" file or the
// properties of a udev event). Lines without '=' are skipped; a later key wins.
std::map<std::string, std::string> parseUeventText (std::string_view text);

// A HID device's bus, vendor and product as its "HID_ID" property gives them:
// three hexadecimal fields "BBBB:VVVVVVVV:PPPPPPPP".
struct HidIdentity
{
    int bus = 0;
    int vendorId = 0;
    int productId = 0;
};

std::optional<HidIdentity> parseHidId (std::string_view value);

// HID_ID taken from a whole uevent text.
std::optional<HidIdentity> hidIdentityFromUevent (std::string_view ueventText);

} // namespace hid
