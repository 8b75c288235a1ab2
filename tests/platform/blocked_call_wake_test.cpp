// Waking a thread out of a blocking call: the way a stop reaches a read that the HTTP
// client holds in a select with a timer of its own.
#include "platform/BlockedCallWake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <future>
#include <sys/select.h>
#include <unistd.h>

TEST (BlockedCallWake, ASelectThatWouldWaitAnHourReturnsWithEintr)
{
    int fds[2];
    ASSERT_EQ (::pipe (fds), 0);
    std::promise<platform::WakeableThread> who;
    auto whoFuture = who.get_future();
    std::atomic<bool> returned { false };
    std::future<int> blocked = std::async (std::launch::async, [&] {
        who.set_value (platform::WakeableThread::current());
        // Nothing is ever written: only the wake ends this.
        fd_set read;
        FD_ZERO (&read);
        FD_SET (fds[0], &read);
        timeval hour { 3600, 0 };
        const int result = ::select (fds[0] + 1, &read, nullptr, nullptr, &hour);
        const int error = errno;
        returned = true;
        return result < 0 ? error : 0;
    });

    // A wake that comes before the select is entered finds nothing to end, so it is
    // repeated until the call has returned, as the fetch's watch does.
    const auto thread = whoFuture.get();
    while (! returned)
    {
        thread.wake();
        blocked.wait_for (std::chrono::milliseconds (10));
    }
    EXPECT_EQ (blocked.get(), EINTR);
    ::close (fds[0]);
    ::close (fds[1]);
}
