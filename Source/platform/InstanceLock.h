#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** A per-user single-instance lock: an advisory lock on a file in the user's runtime
    folder (else the given fallback folder). It is released when the object goes away
    or the process ends. */
class InstanceLock
{
public:
    InstanceLock (const juce::String& name, const juce::File& fallbackFolder);
    ~InstanceLock();

    /** True when this process holds the lock, false when another process does. */
    bool isHeld() const noexcept { return fd >= 0; }

    juce::File getLockFile() const { return lockFile; }

private:
    juce::File lockFile;
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE (InstanceLock)
};
} // namespace platform
