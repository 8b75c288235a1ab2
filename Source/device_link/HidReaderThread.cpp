/*
 * Holds the HID library's single object and wires the services into its notifier, its tick timer
 * and the engine's event callback. Reports arrive through the notifier's data callback. Connection
 * generations let the library drop reports from an earlier connection. The thread only waits, and
 * the destructor stops the timer before it joins the thread.
 */
#include "device_link/HidReaderThread.h"

#include "device_link/HidLibraryFunctions.h"

#include <algorithm>
#include <array>

HidReaderThread::HidReaderThread (const HidLibraryServices& services, HidNotifier::Library library, std::uint64_t generation)
    : juce::Thread ("HIDReader"), notifier (services.makeManager(), std::move (library), services.post, services.sleep),
      timer (services.makeTimer()), connectionGeneration (generation), poster (services.post), writeOutput (services.writeOutput)
{
    // The lambda captures this object, so the destructor stops the timer before anything else.
    timer->onTick = [this] { hid_Tick (this); };
    mfi_SetEventCallback (hid_mfi_callback);
}

HidReaderThread::~HidReaderThread()
{
    timer->stop();
    // Cleared before stopThread, so run()'s loop condition fails as soon as its wait wakes.
    runningFlag = 0;
    stopThread (2000);
    // Cleared last, after the thread and the timer have stopped.
    mfi_SetEventCallback ({});
}

void HidReaderThread::run()
{
    juce::Logger::writeToLog ("HID TH: run() thread started (CFRunLoop only)");
    // Nothing is ever scheduled on this thread, so it sleeps until it is told to
    // stop: stopThread() signals the thread's event, which ends the wait at once.
    while (runningFlag == 1 && ! threadShouldExit())
        wait (-1);
    juce::Logger::writeToLog ("HID TH: run() thread exiting");
}

void HidReaderThread::resetState()
{
    protocol.Reset();
    uiPara.fill (0);
    connectionState = kNotConnected;
    firstParaFlag = 0;
    reconnectCount = 0;
    juce::Logger::writeToLog ("HID TH: resetState done");
}

//==============================================================================
bool HidReaderThread::acceptsReportOf (std::uint64_t reportGeneration) const noexcept
{
    // Example: a report taken in generation 4 while the object is connected in generation 5 is
    // refused.
    return isConnected() && connectionGeneration == reportGeneration;
}

void HidReaderThread::markConnected (std::uint64_t newGeneration)
{
    connectionState = kConnected;
    connectionGeneration = newGeneration;
    // The engine's link state mirrors the connection's.
    protocol.SetLinkState (kConnected);
}

void HidReaderThread::markDisconnected (std::uint64_t newGeneration, bool keepReconnectAttempts)
{
    // Saved before resetState zeroes the count. Example: one time-out reconnect, with
    // keepReconnectAttempts true, still counts 1 afterwards.
    const int attempts = reconnectCount;
    resetState();
    if (keepReconnectAttempts)
        reconnectCount = attempts;

    protocol.SetLinkState (kNotConnected);
    // Set after the reset, so reports taken before this call no longer match.
    connectionGeneration = newGeneration;
}

bool HidReaderThread::takeFirstBlock() noexcept
{
    // True only once, until awaitFirstBlock or resetState sets the flag back to 0.
    if (firstParaFlag != 0)
        return false;
    firstParaFlag = 1;
    return true;
}

//==============================================================================
void HidReaderThread::startRunning()
{
    if (runningFlag != 0)
        return;
    runningFlag = 1;
    startThread();
}

void HidReaderThread::stopRunning()
{
    if (runningFlag != 1)
        return;
    runningFlag = 0;
    stopThread (2000);
}

//==============================================================================
void HidReaderThread::startTicking (int periodMs) { timer->start (periodMs); }

void HidReaderThread::stopTicking() { timer->stop(); }

bool HidReaderThread::isTicking() const { return timer->isRunning(); }

// A stopped timer gives 0, whatever period it last had.
int HidReaderThread::tickPeriodMs() const { return timer->isRunning() ? timer->getPeriod() : 0; }

//==============================================================================
void HidReaderThread::listenForDevices()
{
    // The user pointer is null, so onHidDataFromIOKit receives no context from the notifier.
    notifier.setDataCallback (onHidDataFromIOKit, nullptr);
    notifier.RegisterHidDeviceNotify();
}

void HidReaderThread::closeTransport()
{
    // Set first. From here on HidDeviceRemoved ignores even the current device.
    notifier.setClosing (true);
    if (isDeviceOpen())
    {
        notifier.UnRegisterHidDeviceNotify();
        notifier.HidCloseHandle();
    }
}

void HidReaderThread::writePendingOutput()
{
    const juce::ScopedLock lock (sendLock);

    // Zero or less means the engine has nothing to send.
    const int length = protocol.GetOutputLength();
    if (length <= 0)
        return;

    // Always sends a full, zero-padded report. Example: 10 bytes of output go out as those 10
    // bytes plus zeros, and longer output is cut to the report size.
    std::array<std::uint8_t, hid::kHidOutputReportSize> report {};
    std::copy_n (protocol.GetOutputBuffer(), std::min (length, hid::kHidOutputReportSize), report.begin());
    notifier.WriteHidReport (report.data(), static_cast<std::int32_t> (report.size()));
    // Cleared whether or not the write succeeded, because WriteHidReport returns nothing.
    protocol.ClearOutputLength();
}

void HidReaderThread::post (std::function<void()> call) const { poster (std::move (call)); }

void HidReaderThread::print (const char* text) const
{
    if (writeOutput)
        writeOutput (text);
}
