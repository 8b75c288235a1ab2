#pragma once

#include "device_link/HidLibraryServices.h"
#include "device_link/HidNotifier.h"
#include "engine/mfi.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// The HID library's single object: the transport, the engine, the library's
// copy of the device's parameter block and the connection bookkeeping. Its
// thread "HIDReader" only sleeps while a device is connected; all device work
// stays on the message thread. The library decides what happens when; this
// object keeps its own state consistent and answers questions about it.
class HidReaderThread final : private juce::Thread
{
public:
    // `generation`: the connection generation the object starts in.
    HidReaderThread (const HidLibraryServices& services, HidNotifier::Library library, std::uint64_t generation);
    ~HidReaderThread() override;

    static constexpr int kConnectPeriodMs = 10;
    static constexpr int kStartupPeriodMs = 100;
    static constexpr int kIdlePeriodMs = 1000;
    static constexpr int kUpdatePeriodMs = 3000;

    // The protocol engine, which the library drives call by call.
    mfi& engine() noexcept { return protocol; }
    const mfi& engine() const noexcept { return protocol; }

    // The library's copy of the device's parameter block: the settable bytes as
    // last sent or received, then the status bytes the device reported.
    UIPara& paraCopy() noexcept { return uiPara; }
    const UIPara& paraCopy() const noexcept { return uiPara; }

    //==========================================================================
    // The connection. Its generation is bumped at every connection and
    // disconnection, so a report posted in one connection never reaches the
    // engine in the next.
    bool isConnected() const noexcept { return connectionState != kNotConnected; }
    std::uint64_t generation() const noexcept { return connectionGeneration; }
    // Whether a report taken in `reportGeneration` may still reach the engine.
    bool acceptsReportOf (std::uint64_t reportGeneration) const noexcept;

    // Connected in a new generation; the engine's link comes up.
    void markConnected (std::uint64_t newGeneration);
    // Back to the start of a connection in a new generation: the engine reset
    // and its link down, the copy and the counters cleared. An identification
    // time-out keeps the count of reconnection attempts it has made.
    void markDisconnected (std::uint64_t newGeneration, bool keepReconnectAttempts);

    // Reconnections after an identification time-out, since the device last
    // identified itself.
    void countReconnectAttempt() noexcept { ++reconnectCount; }
    void forgetReconnectAttempts() noexcept { reconnectCount = 0; }
    int reconnectAttempts() const noexcept { return reconnectCount; }

    // True for the first parameter block since the connection or the wireless
    // link came up, and marks it seen.
    bool takeFirstBlock() noexcept;
    // The next parameter block counts as the first again.
    void awaitFirstBlock() noexcept { firstParaFlag = 0; }

    //==========================================================================
    // The thread: started with the first connection, stopped and joined at a
    // disconnection. Each does nothing when it is already so.
    void startRunning();
    void stopRunning();
    bool isRunning() const noexcept { return runningFlag == 1; }
    using juce::Thread::isThreadRunning;

    //==========================================================================
    // The tick timer, which calls hid_Tick.
    void startTicking (int periodMs);
    void stopTicking();
    bool isTicking() const;
    // The period while it ticks, 0 while stopped.
    int tickPeriodMs() const;

    //==========================================================================
    // The transport.
    // Listens (again) for the device's arrival; its reports go to onHidDataFromIOKit.
    void listenForDevices();
    // No more arrivals are acted on; an open device is closed.
    void closeTransport();
    bool isDeviceOpen() const noexcept { return notifier.getDeviceOpenFlag() != 0; }
    // Writes what the engine has built, if anything, as one output report.
    void writePendingOutput();
    // The transport itself, for whoever stands in for the system's notifications.
    HidNotifier& transport() noexcept { return notifier; }

    // Runs `call` on a later turn of the message loop.
    void post (std::function<void()> call) const;
    // A trace for standard output.
    void print (const char* text) const;

private:
    void run() override;
    // Engine back to the start of a connection, copy and counters cleared.
    void resetState();

    static constexpr int kNotConnected = 0;
    static constexpr int kConnected = 2;

    HidNotifier notifier;
    mfi protocol;
    UIPara uiPara {};

    std::atomic<int> runningFlag { 0 };
    int connectionState = kNotConnected;
    int firstParaFlag = 0;
    int reconnectCount = 0;
    juce::CriticalSection sendLock;
    std::unique_ptr<HidTickTimer> timer;
    std::uint64_t connectionGeneration = 0;

    std::function<void (std::function<void()>)> poster;
    std::function<void (const char*)> writeOutput;
};
