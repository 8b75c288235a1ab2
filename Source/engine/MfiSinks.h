#pragma once
// Internal to the engine: where its events and diagnostic lines go.

#include <cstdint>

namespace mfi_sinks
{
// Raises one event through the process-wide callback (dropped when none is installed).
void Raise (std::uint32_t code, std::uint32_t value);
// Writes one diagnostic text exactly as given.
void Write (const char* text);
// Writes `text` followed by a line end.
void Line (const char* text);
// printf-style; the format carries its own line end.
void Format (const char* format, ...) __attribute__ ((format (printf, 1, 2)));
} // namespace mfi_sinks
