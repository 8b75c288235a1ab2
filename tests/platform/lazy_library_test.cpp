#include "lazy_probe.h"
#include "platform/LazyLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr const char* probeSoname = "liblazy_probe.so.1";

bool ProbeLoaded()
{
    void* handle = dlopen (probeSoname, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose (handle);
    return handle != nullptr;
}

// Taken before any test runs: linking the stand-ins must not load the library.
const bool loadedAtStart = ProbeLoaded();

TEST (LazyLibrary, LoadsTheLibraryOnTheFirstCallWithEveryArgumentIntact)
{
    EXPECT_FALSE (loadedAtStart);

    // Six integers in registers, two on the stack; eight doubles in registers, one on the stack.
    EXPECT_EQ (probe_sum_ints (1, 2, 3, 4, 5, 6, 7, 8), 204);
    EXPECT_TRUE (ProbeLoaded());
    EXPECT_DOUBLE_EQ (probe_mix (0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5), 0.5 + 2 + 4.5 + 8 + 12.5 + 18 + 24.5 + 32 + 40.5 + 50);

    // A variadic call says in %al how many vector registers it uses.
    char text[64];
    EXPECT_EQ (probe_format (text, sizeof text, "%d %.2f %s %.1f", 7, 2.25, "x", -1.5), 13);
    EXPECT_STREQ (text, "7 2.25 x -1.5");

    // Later calls go straight to the library and stay right.
    EXPECT_EQ (probe_sum_ints (8, 7, 6, 5, 4, 3, 2, 1), 120);
}

TEST (LazyLibrary, CallsTheVersionALinkWouldHavePicked) { EXPECT_EQ (probe_version(), 2); }

TEST (LazyLibrary, FirstCallsFromManyThreadsAtOnceAllArrive)
{
    std::vector<long> results (16, 0);
    std::vector<std::thread> threads;

    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back ([&results, i] { results[i] = probe_sum_ints ((long) i, 0, 0, 0, 0, 0, 0, 1); });

    for (auto& thread : threads)
        thread.join();

    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ (results[i], (long) i + 8);
}

// What the dynamic loader would have refused at start-up ends the program with a message.
TEST (LazyLibraryDeathTest, AMissingLibraryOrFunctionEndsTheProgramWithAMessage)
{
    const char* names[] = { "probe_absent" };
    const char* versions[] = { "" };
    void* slots[] = { nullptr };

    platform::LazyLibrary missingLibrary { "liblazy_absent.so.1", 1, names, versions, slots, nullptr };
    EXPECT_DEATH (PanelLazyLibraryResolve (&missingLibrary, 0), "cannot load liblazy_absent.so.1");

    platform::LazyLibrary missingFunction { probeSoname, 1, names, versions, slots, nullptr };
    EXPECT_DEATH (PanelLazyLibraryResolve (&missingFunction, 0), "cannot find probe_absent \\(liblazy_probe.so.1\\)");
}
} // namespace
