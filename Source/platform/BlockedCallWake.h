#pragma once

// Waking a thread out of a blocking system call that it cannot be told to leave otherwise.

#include <pthread.h>

namespace platform
{
/** A thread that may be woken: the one that made it, while it is alive. */
class WakeableThread
{
public:
    /** The calling thread. */
    static WakeableThread current();

    /** Makes a blocking call the thread is in (a select, a poll, a read of a socket)
        return at once with EINTR; nothing else about the thread changes. A call entered
        just after the wake blocks as before, so a caller waking it for good repeats the
        wake until the thread has left. The thread must still be running. */
    void wake() const;

private:
    explicit WakeableThread (pthread_t handleToUse) : handle (handleToUse) {}
    pthread_t handle;
};
} // namespace platform
