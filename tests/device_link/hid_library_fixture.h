/*
 * Runs the HID library on a virtual loop and clock against the scripted device manager, recording
 * statuses and output lines. SetUp installs services that route every post, sleep and timer
 * through the loop and hand out the shared manager. A test plugs a scripted microphone in, calls
 * hid_Init and then advances or drains the loop, because the library does its work in posted
 * calls. TearDown closes the library and drains the loop before uninstalling callbacks and
 * services.
 */
#pragma once
// The HID library on a virtual loop and clock, with the scripted backend.

#include "CapturedLog.h"
#include "hid_test_harness.h"

#include "device_link/HidEntryPoints.h"
#include "device_link/HidLibraryFunctions.h"
#include "device_link/HidReaderThread.h"
#include "device_link/HidStatus.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class HidLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Discards the engine's log lines.
        mfi_SetLogSink ([] (const char*, std::size_t) {});

        // The manager posts its callbacks to the loop and reads the loop's clock, so device events
        // and sends follow virtual time.
        manager = std::make_shared<ScriptedHidManager> ([this] (std::function<void()> call) { loop.post (std::move (call)); },
                                                        [this] { return loop.now; });
        HidLibraryServices services;
        services.makeManager = [this] { return manager; };
        services.post = [this] (std::function<void()> call) { loop.post (std::move (call)); };
        services.sleep = [this] (int ms) { loop.sleep (ms); };
        services.makeTimer = [this] { return loop.makeTimer(); };
        // Trailing whitespace is trimmed so tests can match whole lines with contains.
        services.writeOutput = [this] (const char* text) { output.add (juce::String (text).trimEnd()); };
        installedServices = services;
        hid_SetServices (services);
        hid_SetStatusCallback ([this] (int code, int value) { statuses.emplace_back (code, value); });
    }

    void TearDown() override
    {
        // Draining after the close lets the work it posted run while the services are still
        // installed.
        hid_Close();
        loop.drain();
        hid_SetStatusCallback ({});
        hid_SetServices ({});
        mfi_SetLogSink ({});
    }

    std::vector<int> statusCodes() const
    {
        std::vector<int> codes;
        for (const auto& status : statuses)
            codes.push_back (status.first);
        return codes;
    }

    // Plugs the microphone in, starts the library and lets the start-up run.
    void bringUp (ScriptedMic& mic, double ms = 1000)
    {
        mic.plugIn();
        hid_Init();
        loop.advance (ms);
    }

    std::vector<ScriptedHidManager::SentReport> reportsSince (std::size_t first) const
    {
        const auto& all = manager->sentReports();
        // The start is clamped, so an index past the end gives an empty list.
        return { all.begin() + static_cast<long> (std::min (first, all.size())), all.end() };
    }

    int timerPeriod() const
    {
        auto* reader = hid_GetReader();
        // 0 when no reader exists.
        return reader != nullptr ? reader->tickPeriodMs() : 0;
    }

    CapturedLog logger;
    VirtualLoop loop;
    HidLibraryServices installedServices;
    std::shared_ptr<ScriptedHidManager> manager;
    std::vector<std::pair<int, int>> statuses;
    juce::StringArray output;
};
