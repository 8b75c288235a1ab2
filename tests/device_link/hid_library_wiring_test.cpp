// How the library is put together: the services it must be given, and a reader
// thread that costs nothing while a microphone is connected.
#include "hid_library_fixture.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// The HIDReader thread's voluntary context switches so far, or -1 when no such
// thread runs in this process.
int readerThreadWakeUps()
{
    // Read as streams: the kernel's files have no size to read up to.
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        std::ifstream comm (task.path() / "comm");
        std::string name;
        if (! std::getline (comm, name) || name != "HIDReader")
            continue;

        std::ifstream status (task.path() / "status");
        for (std::string line; std::getline (status, line);)
            if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
                return std::stoi (line.substr (line.find (':') + 1));
    }
    return -1;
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

TEST_F (HidLibraryTest, ReaderThreadSleepsWhileConnectedAndEndsAtOnceWhenStopped)
{
    ScriptedMic plugged (*manager, 0x12E5);
    bringUp (plugged);
    ASSERT_TRUE (hid_GetReader()->isThreadRunning());

    // The thread names itself once it runs.
    int before = readerThreadWakeUps();
    for (int i = 0; i < 100 && before < 0; ++i, before = readerThreadWakeUps())
        juce::Thread::sleep (10);
    ASSERT_GE (before, 0) << "no HIDReader thread found";
    juce::Thread::sleep (300);
    // A thread waking every 10 ms would have switched about 30 times.
    EXPECT_LE (readerThreadWakeUps() - before, 2);

    const auto started = juce::Time::getMillisecondCounterHiRes();
    plugged.unplug();
    loop.drain();
    EXPECT_FALSE (hid_GetReader()->isThreadRunning());
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 500.0);
}
