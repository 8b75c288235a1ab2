// libXtst is opened through a table, not linked: a system without it, or with a library
// that lacks the functions, must leave the hot keys off with the loader's reason, never
// call through a missing function.
#include <gtest/gtest.h>

// After GoogleTest: Xlib defines macros that clash with its names.
#include "platform/KeyTap.h"
#include "platform/XRecordLibrary.h"

namespace
{
struct TableCase
{
    const char* soname;
    bool complete;
    const char* reasonContains; // in every lookup's error; null when none is expected
};

class XRecordTable : public ::testing::TestWithParam<TableCase>
{};

TEST_P (XRecordTable, FindsEveryFunctionOrSaysWhyForEach)
{
    const auto& c = GetParam();
    const platform::XRecordLibrary library (c.soname);

    EXPECT_EQ (library.isComplete(), c.complete);
    ASSERT_EQ (library.lookups().size(), 8u);
    EXPECT_STREQ (library.lookups().front().name, "XRecordQueryVersion");
    for (const auto& lookup : library.lookups())
    {
        if (c.reasonContains == nullptr)
            EXPECT_TRUE (lookup.error.isEmpty()) << lookup.name << ": " << lookup.error;
        else
            EXPECT_TRUE (lookup.error.contains (c.reasonContains)) << lookup.name << ": " << lookup.error;
    }

    // The pointers are set exactly when they can be called.
    EXPECT_EQ (library.XRecordQueryVersion != nullptr, c.complete);
    EXPECT_EQ (library.XRecordFreeData != nullptr, c.complete);
}

INSTANTIATE_TEST_SUITE_P (Libraries, XRecordTable,
                          ::testing::Values (TableCase { "libXtst.so.6", true, nullptr },
                                             TableCase { "libpanel-absent.so.1", false, "libpanel-absent.so.1" },
                                             // There, but without RECORD: each function is reported missing by name.
                                             TableCase { "libz.so.1", false, "undefined symbol: XRecord" }));

TEST (XRecordKeyTap, WithoutTheLibraryItNamesEachMissingFunctionAndNeverStarts)
{
    const platform::XRecordLibrary absent ("libpanel-absent.so.1");
    juce::StringArray lines;
    auto tap = platform::CreateX11RecordKeyTap (absent, [&lines] (const juce::String& line) { lines.add (line); });

    EXPECT_FALSE (tap->resolve());
    EXPECT_EQ (lines[0], "HK: dlsym(XOpenDisplay) OK");
    EXPECT_TRUE (lines[1].startsWith ("HK: dlsym(XRecordQueryVersion) FAILED: libpanel-absent.so.1"));
    EXPECT_TRUE (lines[8].startsWith ("HK: dlsym(XRecordFreeData) FAILED: "));
    EXPECT_EQ (lines[9], "HK: dlsym(XkbKeycodeToKeysym) OK");

    // Asked to start anyway (with or without a display), it fails instead of calling
    // through a null pointer.
    EXPECT_FALSE (tap->start ([] (const platform::KeyEvent&) {}));
    EXPECT_FALSE (tap->isRunning());
}
} // namespace
