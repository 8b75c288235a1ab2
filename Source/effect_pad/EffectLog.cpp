/*
 * Sends each diagnostic line to JUCE's debug output and, when a test has set one, to the sink.
 */
#include "effect_pad/EffectLog.h"

namespace effect_log
{
namespace
{
Sink& sink()
{
    static Sink instance;
    return instance;
}
} // namespace

void Write (const juce::String& line)
{
    juce::Logger::outputDebugString (line);

    if (auto& s = sink())
        s (line);
}

void SetSinkForTesting (Sink newSink) { sink() = std::move (newSink); }
} // namespace effect_log
