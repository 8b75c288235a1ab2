#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform
{
/** Converts GB18030 bytes to UTF-8 with the C library's converter. Nothing when the
    bytes are not well-formed GB18030 (an illegal or a cut-off sequence) or the
    converter is missing. */
std::optional<std::string> Gb18030ToUtf8 (const char* bytes, std::size_t length);
} // namespace platform
