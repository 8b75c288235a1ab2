/*
 * Routes the engine's events and diagnostic text to process-wide receivers that the host installs,
 * each kept in a function-local static and replaced by the setters. Events are dropped when no
 * callback is set, while text falls back to stdout when no sink is set. Line and Format build text
 * in a 256-byte buffer so that it reaches the sink in one call.
 */
#include "engine/MfiSinks.h"
#include "engine/mfi.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
MfiEventCallback& EventCallback()
{
    static MfiEventCallback callback;
    return callback;
}

MfiLogSink& LogSink()
{
    static MfiLogSink sink;
    return sink;
}

void Emit (const char* text, std::size_t length)
{
    if (const auto& sink = LogSink())
        sink (text, length);
    else
        std::fwrite (text, 1, length, stdout);
}
} // namespace

void mfi_SetEventCallback (MfiEventCallback callback) { EventCallback() = std::move (callback); }

void mfi_SetLogSink (MfiLogSink sink) { LogSink() = std::move (sink); }

namespace mfi_sinks
{
void Raise (std::uint32_t code, std::uint32_t value)
{
    if (const auto& callback = EventCallback())
        callback (code, value);
}

void Write (const char* text) { Emit (text, std::strlen (text)); }

void Line (const char* text)
{
    // One call per line, so that a sink sees whole lines.
    char buffer[256];
    const int n = std::snprintf (buffer, sizeof buffer, "%s\n", text);
    if (n >= 0 && static_cast<std::size_t> (n) < sizeof buffer)
        Emit (buffer, static_cast<std::size_t> (n));
    else
    {
        Write (text);
        Emit ("\n", 1);
    }
}

void Format (const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start (args, format);
    const int n = std::vsnprintf (buffer, sizeof buffer, format, args);
    va_end (args);
    // Output longer than 255 characters is cut to what fit in the buffer, and an empty result or
    // an error writes nothing.
    if (n > 0)
        Emit (buffer, std::min (static_cast<std::size_t> (n), sizeof buffer - 1));
}
} // namespace mfi_sinks
