#pragma once

#include "device_link/HidLibrary.h"
#include "device_link/HidNotifier.h"
#include "device_link/mfi.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

// The HID library's single object: the transport, the engine, the library's
// copy of the device's parameter block and the connection bookkeeping. Its
// thread "HIDReader" only sleeps while a device is connected; all device work
// stays on the message thread.
class HidReaderThread final : public juce::Thread
{
public:
    HidReaderThread (const HidLibraryServices& services, HidNotifier::Library library);
    ~HidReaderThread() override;

    void run() override;
    // Engine back to the start of a connection, copy and counters cleared.
    void resetState();

    static constexpr int kConnectPeriodMs = 10;
    static constexpr int kStartupPeriodMs = 100;
    static constexpr int kIdlePeriodMs = 1000;
    static constexpr int kUpdatePeriodMs = 3000;

    HidNotifier notifier;
    mfi engine;
    UIPara uiPara {};

    std::atomic<int> runningFlag { 0 };
    int connectionState = 0; // 0 no connection, 2 connected
    int firstParaFlag = 0;
    int reconnectCount = 0;
    juce::CriticalSection sendLock;
    std::unique_ptr<HidTickTimer> timer;

    // Bumped at every connection and disconnection, so a report posted in one
    // connection never reaches the engine in the next.
    std::uint64_t connectionGeneration = 0;

    std::function<void (std::function<void()>)> post;
    std::function<void (const char*)> writeOutput;
};
