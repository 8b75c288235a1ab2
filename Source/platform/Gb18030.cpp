#include "platform/Gb18030.h"

#include <cerrno>
#include <iconv.h>

namespace platform
{
std::optional<std::string> Gb18030ToUtf8 (const char* bytes, std::size_t length)
{
    auto converter = iconv_open ("UTF-8", "GB18030");
    if (converter == reinterpret_cast<iconv_t> (-1))
        return std::nullopt;

    // One GB18030 byte never needs more than two UTF-8 bytes (two bytes give at most
    // three, four give at most four), so the buffer always suffices.
    std::string out (length * 2 + 4, '\0');
    auto* in = const_cast<char*> (bytes);
    std::size_t inLeft = length;
    char* outPos = out.data();
    std::size_t outLeft = out.size();

    const auto result = iconv (converter, &in, &inLeft, &outPos, &outLeft);
    const bool complete = result != static_cast<std::size_t> (-1) && inLeft == 0;
    iconv_close (converter);

    if (! complete)
        return std::nullopt;

    out.resize (out.size() - outLeft);
    return out;
}
} // namespace platform
