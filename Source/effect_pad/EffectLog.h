#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The pad's diagnostic lines ("CLibMP3DLL: ...", "HK: ...", "SaveHotMap: ..."). They go to
// standard error in every build type (DBG would drop them in release builds), and tests
// can watch them through a sink.
namespace effect_log
{
void Write (const juce::String& line);

using Sink = std::function<void (const juce::String&)>;

/** Every later line also goes to the sink; an empty sink stops that. */
void SetSinkForTesting (Sink sink);
} // namespace effect_log
