#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** A per-user single-instance lock: an advisory lock on a file in the user's runtime
    folder, else in the given fallback folder under a name that carries the user id, so
    that users sharing the folder never block each other. It is released when the object
    goes away or the process ends. The holder writes its process id into the file, so a
    second start can find the running one's window. */
class InstanceLock
{
public:
    InstanceLock (const juce::String& name, const juce::File& fallbackFolder);
    ~InstanceLock();

    /** True only when another process holds the lock. A lock file that cannot be opened
        proves nothing about other instances, so it does not count as one. */
    bool anotherInstanceHoldsIt() const noexcept { return heldElsewhere; }

    /** True when this process holds the lock. */
    bool isHeld() const noexcept { return fd >= 0; }

    /** Why the lock file could not be opened; empty when it could. */
    juce::String getOpenError() const { return openError; }

    juce::File getLockFile() const { return lockFile; }

    /** The process id the lock file names when another process holds the lock (this
        process's own when it holds it); 0 when the file names none, as while the holder
        is still writing it. */
    long getHolderPid() const noexcept { return holderPid; }

private:
    juce::File lockFile;
    int fd = -1;
    bool heldElsewhere = false;
    long holderPid = 0;
    juce::String openError;

    JUCE_DECLARE_NON_COPYABLE (InstanceLock)
};
} // namespace platform
