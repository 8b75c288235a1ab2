/*
 * Turns uevent text into key/value pairs and reads a HID device's bus, vendor and product from its
 * HID_ID property. parseUeventText splits the text into lines and keeps what lies on either side
 * of the first '='. parseHidId splits a value at its first two colons and reads each part as
 * hexadecimal, and hidIdentityFromUevent chains the two. Any malformed field leaves the whole
 * identity absent rather than partly filled.
 */
#include "platform/HidUevent.h"

#include <cstdint>

namespace hid
{
namespace
{
// Reads 1 to 8 hex digits in either case; the limit keeps the value within 32 bits, so no shift
// overflows. Any other character, including a sign or a space, rejects the field.
std::optional<std::uint32_t> parseHexField (std::string_view field)
{
    if (field.empty() || field.size() > 8)
        return std::nullopt;

    std::uint32_t value = 0;
    for (char c : field)
    {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t> (digit);
    }
    return value;
}

// Only the end is trimmed, so a leading space stays and makes a later hex field fail.
std::string_view trimLineEnd (std::string_view line)
{
    while (! line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix (1);
    return line;
}
} // namespace

std::map<std::string, std::string> parseUeventText (std::string_view text)
{
    std::map<std::string, std::string> properties;

    while (! text.empty())
    {
        const auto end = text.find ('\n');
        // A last line without '\n' is taken whole, since find gives npos and substr keeps the
        // rest. For example, "A=1\r\nB=x=y" yields A="1" and B="x=y".
        auto line = trimLineEnd (text.substr (0, end));
        text.remove_prefix (end == std::string_view::npos ? text.size() : end + 1);

        const auto equals = line.find ('=');
        // A line that starts with '=' has an empty key and is skipped, like one with no '='.
        if (equals == std::string_view::npos || equals == 0)
            continue;

        properties[std::string (line.substr (0, equals))] = std::string (line.substr (equals + 1));
    }

    return properties;
}

std::optional<HidIdentity> parseHidId (std::string_view value)
{
    value = trimLineEnd (value);

    const auto first = value.find (':');
    if (first == std::string_view::npos)
        return std::nullopt;
    // Everything after the second colon is the product field, so a fourth field makes it non-hex
    // and the whole id fails.
    const auto second = value.find (':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;

    const auto bus = parseHexField (value.substr (0, first));
    const auto vendor = parseHexField (value.substr (first + 1, second - first - 1));
    const auto product = parseHexField (value.substr (second + 1));
    if (! bus || ! vendor || ! product)
        return std::nullopt;

    // USB ids are 16 bits wide; the kernel prints them in 32-bit fields.
    HidIdentity identity;
    // For example, "0003:00001234:00005678" gives bus 3, vendor 0x1234 and product 0x5678, while a
    // field of 00012345 keeps only 0x2345.
    identity.bus = static_cast<int> (*bus & 0xFFFF);
    identity.vendorId = static_cast<int> (*vendor & 0xFFFF);
    identity.productId = static_cast<int> (*product & 0xFFFF);
    return identity;
}

std::optional<HidIdentity> hidIdentityFromUevent (std::string_view ueventText)
{
    const auto properties = parseUeventText (ueventText);
    const auto found = properties.find ("HID_ID");
    if (found == properties.end())
        return std::nullopt;
    return parseHidId (found->second);
}

} // namespace hid
