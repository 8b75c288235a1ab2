// libFuzzer target: the set.ini text rules on arbitrary file texts. Besides memory errors
// it checks what a user relies on: a value written is the value read back, and the file
// bytes carry no bare LF.
#include "shell/IniText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// Names and values as the panel writes them: no line ends, no brackets, no '='.
std::string takeName (const std::uint8_t*& data, std::size_t& size, bool allowEmpty)
{
    std::string name;
    const std::size_t wanted = size > 0 ? data[0] % 8 : 0;
    if (size > 0)
    {
        ++data;
        --size;
    }
    while (name.size() < wanted && size > 0)
    {
        const char c = static_cast<char> (*data++);
        --size;
        if (c != '\r' && c != '\n' && c != '[' && c != ']' && c != '=')
            name += c;
    }
    if (name.empty() && ! allowEmpty)
        name = "k";
    return name;
}

std::string trimmedEnd (std::string value)
{
    while (! value.empty() && (value.back() == '\t' || value.back() == '\r' || value.back() == ' '))
        value.pop_back();
    return value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto section = takeName (data, size, true);
    const auto key = takeName (data, size, false);
    const auto value = takeName (data, size, true);
    const std::string text (reinterpret_cast<const char*> (data), size);

    const auto written = ini_text::WithEntry (text, section, key, value);

    // The value reads back (up to the line's first CR: a bare-CR file keeps its later lines
    // on the same LF-delimited line).
    std::string readBack;
    if (! ini_text::FindValue (written, section, key, readBack))
        std::abort();
    readBack = readBack.substr (0, readBack.find ('\r'));
    if (trimmedEnd (readBack) != trimmedEnd (value))
        std::abort();

    const auto bytes = ini_text::FileBytes (written);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            std::abort();

    return 0;
}
