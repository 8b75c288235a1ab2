#include "platform/BlockedCallWake.h"

#include <csignal>
#include <mutex>

namespace platform
{
namespace
{
// A real-time signal nothing else in the panel uses. Its handler does nothing: what
// matters is that a select or poll is never restarted after a handler ran, whatever
// SA_RESTART says, so the blocked call returns EINTR.
int WakeSignal() { return SIGRTMIN + 3; }

void IgnoreWake (int) {}

void InstallHandlerOnce()
{
    static std::once_flag installed;
    std::call_once (installed, [] {
        struct sigaction action
        {};
        action.sa_handler = IgnoreWake;
        sigemptyset (&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction (WakeSignal(), &action, nullptr);
    });
}
} // namespace

WakeableThread WakeableThread::current()
{
    // Installed before any thread can be woken, so the signal never meets its default
    // action (which would end the process).
    InstallHandlerOnce();
    return WakeableThread (::pthread_self());
}

void WakeableThread::wake() const { ::pthread_kill (handle, WakeSignal()); }
} // namespace platform
