#pragma once

#include <juce_core/juce_core.h>

/** Collects the log lines written while it exists. Other threads (the HID reader, the
    audio thread) log too, so lines are added under a lock. */
class CapturedLog : public juce::Logger
{
public:
    CapturedLog() { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock sl (lock);
        captured.add (message);
    }

    juce::StringArray lines() const
    {
        const juce::ScopedLock sl (lock);
        return captured;
    }

    bool contains (const juce::String& line) const { return lines().contains (line); }

private:
    juce::CriticalSection lock;
    juce::StringArray captured;
};
