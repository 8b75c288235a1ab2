// How the library is put together: the services it must be given, and a reader
// thread that costs nothing while a microphone is connected.
#include "hid_library_fixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/syscall.h>

namespace
{
// The HIDReader thread's id in /proc, or -1 when no such thread runs in this process.
int readerThreadId()
{
    // Read as streams: the kernel's files have no size to read up to.
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        std::ifstream comm (task.path() / "comm");
        std::string name;
        if (std::getline (comm, name) && name == "HIDReader")
            return std::stoi (task.path().filename().string());
    }
    return -1;
}

// The system call a thread is blocked in: its number and arguments as the kernel shows
// them ("202 0x7f.. 0x189 0x0 0x0 ..."), or "running" while it is not in one.
std::vector<std::string> blockedCall (int tid)
{
    std::ifstream file ("/proc/self/task/" + std::to_string (tid) + "/syscall");
    std::vector<std::string> fields;
    for (std::string field; file >> field;)
        fields.push_back (field);
    return fields;
}

// Checks the condition every millisecond until it holds; false after a minute, which only
// ends a test that would otherwise hang.
bool PollUntil (const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (1);
    while (! done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

// Whether the thread is asleep in a futex wait that has no time-out: only a wake-up
// from another thread ends it, so the thread costs nothing until then.
bool sleepsWithoutTimeOut (int tid)
{
    const auto call = blockedCall (tid);
    // futex (address, operation, value, timeout, ...): the time-out is the fourth argument.
    return call.size() >= 5 && call[0] == std::to_string (SYS_futex) && std::stoull (call[4], nullptr, 16) == 0;
}
} // namespace

TEST_F (HidLibraryTest, InitWithoutEveryServiceStartsNothing)
{
    const std::vector<std::pair<const char*, std::function<void (HidLibraryServices&)>>> cases {
        { "none at all", [] (HidLibraryServices& s) { s = {}; } },
        { "no manager", [] (HidLibraryServices& s) { s.makeManager = nullptr; } },
        { "no poster", [] (HidLibraryServices& s) { s.post = nullptr; } },
        { "no sleep", [] (HidLibraryServices& s) { s.sleep = nullptr; } },
        { "no timer", [] (HidLibraryServices& s) { s.makeTimer = nullptr; } },
        { "no output", [] (HidLibraryServices& s) { s.writeOutput = nullptr; } },
    };

    for (const auto& [name, remove] : cases)
    {
        auto services = installedServices;
        remove (services);
        hid_SetServices (services);
        hid_Init(); // a debug build also logs an assertion here
        EXPECT_EQ (hid_GetReader(), nullptr) << name;
        EXPECT_EQ (hid_Start(), 1) << name;
        EXPECT_EQ (hid_GetReader(), nullptr) << name;
    }

    hid_SetServices (installedServices);
    hid_Init();
    EXPECT_NE (hid_GetReader(), nullptr);
}

TEST_F (HidLibraryTest, ReaderThreadSleepsWhileConnectedAndEndsWhenWokenToStop)
{
    ScriptedMic plugged (*manager, 0x12E5);
    bringUp (plugged);
    ASSERT_TRUE (hid_GetReader()->isThreadRunning());

    // Once the thread has said it runs, it goes to sleep. A thread that woke on a period
    // would be found in a wait with a time-out, or in another call.
    ASSERT_TRUE (PollUntil ([&] { return logger.contains ("HID TH: run() thread started (CFRunLoop only)"); }));
    const int tid = readerThreadId();
    ASSERT_GE (tid, 0) << "no HIDReader thread found";
    std::vector<std::string> lastSeen;
    EXPECT_TRUE (PollUntil ([&] {
        lastSeen = blockedCall (tid);
        return lastSeen.size() >= 5;
    })) << "the thread never sleeps";
    std::string seen;
    for (const auto& field : lastSeen)
        seen += field + " ";
    EXPECT_TRUE (sleepsWithoutTimeOut (tid)) << "blocked in: " << seen;

    // Stopping wakes it: it leaves its loop by itself instead of being killed at the
    // stop's time-out.
    plugged.unplug();
    loop.drain();
    EXPECT_FALSE (hid_GetReader()->isThreadRunning());
    EXPECT_TRUE (logger.contains ("HID TH: run() thread exiting"));
    EXPECT_FALSE (logger.contains ("!! killing thread by force !!"));
}
