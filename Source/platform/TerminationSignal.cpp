/*
 * Turns SIGTERM into a message-thread callback through a self-pipe. The signal handler writes one
 * byte, JUCE's event loop watches the read end, and drainAndNotify empties the pipe and then calls
 * the stored handler. OnTerminationSignal first tears down any earlier setup, so a second call
 * replaces the first.
 */
#include "platform/TerminationSignal.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform
{
namespace
{
int pipeFds[2] = { -1, -1 };
std::function<void()> onTerminate;

// A signal handler may only do async-signal-safe work: it writes one byte, and the
// message loop sees the pipe become readable.
void writeWakeByte (int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write (pipeFds[1], &byte, 1);
}

void drainAndNotify (int fd)
{
    char buffer[16];
    // The read end is non-blocking, so this loop stops once the pipe is empty; several signals
    // that arrive together lead to a single call.
    while (::read (fd, buffer, sizeof (buffer)) > 0)
    {}

    if (onTerminate)
        onTerminate();
}
} // namespace

void OnTerminationSignal (std::function<void()> handler)
{
    StopWatchingTerminationSignal();

    if (::pipe2 (pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    onTerminate = std::move (handler);
    juce::LinuxEventLoop::registerFdCallback (pipeFds[0], drainAndNotify);

    struct sigaction action
    {};
    action.sa_handler = writeWakeByte;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction (SIGTERM, &action, nullptr);
}

void StopWatchingTerminationSignal()
{
    if (pipeFds[0] < 0)
        return;

    std::signal (SIGTERM, SIG_DFL);
    juce::LinuxEventLoop::unregisterFdCallback (pipeFds[0]);
    ::close (pipeFds[0]);
    ::close (pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
    onTerminate = nullptr;
}
} // namespace platform
