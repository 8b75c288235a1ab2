#include "device_link/HidReaderThread.h"

#include "platform/HidrawUdevManager.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>

namespace
{
HidReaderThread* s_reader = nullptr;
HidStatusCallback s_statusCallback;
int s_productId = 0;
// Stands for the run loop that a device arrival remembers: without it, no
// timer may run.
bool s_timerAllowed = false;
HidLibraryServices s_services;
std::uint64_t s_generationCounter = 0;

void logLine (const char* line)
{
    juce::Logger::writeToLog (line);
}

HidLibraryServices withDefaults (HidLibraryServices services)
{
    if (! services.makeManager)
        services.makeManager = [] { return std::make_shared<hid::HidrawUdevManager>(); };
    if (! services.post)
        services.post = [] (std::function<void()> call) { juce::MessageManager::callAsync (std::move (call)); };
    if (! services.sleep)
        services.sleep = [] (int ms) { juce::Thread::sleep (ms); };
    if (! services.makeTimer)
        services.makeTimer = [] { return makeJuceHidTickTimer(); };
    if (! services.writeOutput)
        services.writeOutput = [] (const char* text) {
            std::fputs (text, stdout);
            std::fflush (stdout);
        };
    return services;
}

void raiseStatus (int code, int value)
{
    // A copy, so a callback that replaces itself does not pull the rug.
    const auto callback = s_statusCallback;
    if (callback)
        callback (code, value);
}

std::uint64_t nextGeneration()
{
    return ++s_generationCounter;
}

// Disconnection; the identification time-out keeps the reconnect count and the
// timer's permission.
void disconnectReader (HidReaderThread& reader, bool forTimeout)
{
    hid_StopThread (&reader);
    hid_StopTimer (&reader);

    const int count = reader.reconnectCount;
    reader.resetState();
    if (forTimeout)
        reader.reconnectCount = count;

    reader.connectionState = 0;
    reader.engine.SetLinkState (0);
    reader.connectionGeneration = nextGeneration();

    raiseStatus (HID_STATUS_DISCONNECTED, 0);

    if (! forTimeout)
        s_timerAllowed = false;
    logLine ("HID LIB: hid_disconnect done");
}

void reconnectAfterTimeout (HidReaderThread& reader)
{
    ++reader.reconnectCount;
    disconnectReader (reader, true);
    if (s_reader != &reader)
        return;

    if (reader.reconnectCount <= 1)
        hid_connect();
    else
        raiseStatus (HID_STATUS_TIMEOUT, 0);
}

void printOutput (HidReaderThread& reader, const char* text)
{
    if (reader.writeOutput)
        reader.writeOutput (text);
}
} // namespace

//==============================================================================
HidReaderThread::HidReaderThread (const HidLibraryServices& services)
    : juce::Thread ("HIDReader"),
      notifier (services.makeManager(),
                HidNotifier::Library {
                    [] (int productId) { hid_SetProductId (productId); },
                    [] { hid_connect(); },
                    [] { hid_disconnect(); },
                    [] (bool allowed) { s_timerAllowed = allowed; } },
                services.post,
                services.sleep),
      timer (services.makeTimer()),
      connectionGeneration (nextGeneration()),
      post (services.post),
      writeOutput (services.writeOutput)
{
    timer->onTick = [this] { hid_Tick (this); };
    mfi_SetEventCallback (hid_mfi_callback);
}

HidReaderThread::~HidReaderThread()
{
    timer->stop();
    runningFlag = 0;
    stopThread (2000);
    mfi_SetEventCallback ({});
}

void HidReaderThread::run()
{
    logLine ("HID TH: run() thread started (CFRunLoop only)");
    while (runningFlag == 1 && ! threadShouldExit())
        wait (10);
    logLine ("HID TH: run() thread exiting");
}

void HidReaderThread::resetState()
{
    engine.Reset();
    uiPara.fill (0);
    connectionState = 0;
    firstParaFlag = 0;
    reconnectCount = 0;
    logLine ("HID TH: resetState done");
}

//==============================================================================
void hid_SetServices (HidLibraryServices services)
{
    s_services = std::move (services);
}

void hid_SetStatusCallback (HidStatusCallback callback)
{
    s_statusCallback = std::move (callback);
}

HidReaderThread* hid_GetReader()
{
    return s_reader;
}

void hid_Init()
{
    if (s_reader == nullptr)
    {
        s_reader = new HidReaderThread (withDefaults (s_services));
        logLine ("HID LIB: s_reader created");
    }

    s_reader->notifier.setDataCallback (onHidDataFromIOKit, nullptr);
    s_reader->notifier.RegisterHidDeviceNotify();
}

void hid_Close()
{
    auto* reader = s_reader;
    if (reader == nullptr)
        return;

    hid_StopThread (reader);
    hid_StopTimer (reader);
    reader->notifier.setClosing (true);
    if (reader->notifier.getDeviceOpenFlag() != 0)
    {
        reader->notifier.UnRegisterHidDeviceNotify();
        reader->notifier.HidCloseHandle();
    }

    // Cleared first: nothing reached from the destructor may find a dying object.
    s_reader = nullptr;
    s_timerAllowed = false;
    nextGeneration();
    delete reader;
}

void hid_SetProductId (int productId)
{
    s_productId = productId;
}

void hid_connect()
{
    auto* reader = s_reader;
    if (reader == nullptr)
        return;

    reader->connectionState = 2;
    reader->connectionGeneration = nextGeneration();
    reader->engine.SetLinkState (2);
    reader->engine.SetProductIndex (s_productId == HidNotifier::kProductIdWireless ? 2 : 1);

    hid_StartTimer (reader);

    if (reader->runningFlag == 0)
    {
        reader->runningFlag = 1;
        reader->startThread();
    }

    if (reader->notifier.getDeviceOpenFlag() != 0)
        reader->engine.RunStep();

    if (s_reader != reader)
        return;
    raiseStatus (HID_STATUS_CONNECTED, 0);
    logLine ("HID LIB: hid_connect done");
}

void hid_disconnect()
{
    if (s_reader != nullptr)
        disconnectReader (*s_reader, false);
}

void onHidDataFromIOKit (const std::uint8_t* data, std::int32_t length, void*)
{
    // A report of exactly 128 bytes may have been cut by the transport: dropped.
    auto* reader = s_reader;
    if (data == nullptr || length < 1 || length > 127 || reader == nullptr)
        return;

    std::array<std::uint8_t, hid::kHidMaxInputReport> copy {};
    std::copy_n (data, length, copy.begin());
    const auto generation = reader->connectionGeneration;

    reader->post ([copy, length, generation] {
        // Only into the same object and connection it came from: never into a
        // library closed meanwhile, nor into an engine that has been reset.
        auto* current = s_reader;
        if (current == nullptr || current->connectionGeneration != generation || current->connectionState == 0)
            return;
        current->engine.FeedReport (copy.data(), length);
    });
}

void hid_Tick (HidReaderThread* reader)
{
    if (reader == nullptr || reader != s_reader || reader->notifier.getDeviceOpenFlag() == 0)
        return;

    reader->engine.RunStep();

    if (s_reader != reader)
        return;
    // Also sends what the engine built without asking, such as an acknowledgement.
    if (reader->engine.GetOutputLength() > 0)
    {
        hid_SendPending (reader);
        reader->engine.ClearOutputLength();
    }
}

void hid_SendPending (HidReaderThread* reader)
{
    if (reader == nullptr)
        return;

    const juce::ScopedLock lock (reader->sendLock);

    const int length = reader->engine.GetOutputLength();
    if (length > 0)
    {
        std::array<std::uint8_t, hid::kHidOutputReportSize> report {};
        std::copy_n (reader->engine.GetOutputBuffer(), std::min (length, hid::kHidOutputReportSize), report.begin());
        reader->notifier.WriteHidReport (report.data(), static_cast<std::int32_t> (report.size()));
        reader->engine.ClearOutputLength();
    }

    hid_SetTimerPeriod (reader, reader->engine.GetFastFlag() == 1 ? HidReaderThread::kStartupPeriodMs
                                                                  : HidReaderThread::kIdlePeriodMs);
}

void hid_SetTimerPeriod (HidReaderThread* reader, int periodMs)
{
    // A stopped timer is never revived here.
    if (reader == nullptr || ! reader->timer->isRunning())
        return;

    reader->timer->stop();
    if (s_timerAllowed)
        reader->timer->start (periodMs);
}

void hid_StartTimer (HidReaderThread* reader)
{
    if (reader == nullptr)
        return;

    reader->timer->stop();
    if (s_timerAllowed)
        reader->timer->start (HidReaderThread::kConnectPeriodMs);
}

void hid_StopTimer (HidReaderThread* reader)
{
    if (reader != nullptr)
        reader->timer->stop();
}

void hid_StopThread (HidReaderThread* reader)
{
    if (reader == nullptr || reader->runningFlag != 1)
        return;

    reader->runningFlag = 0;
    reader->stopThread (2000);
}

void hid_mfi_callback (std::uint32_t code, std::uint32_t value)
{
    auto* reader = s_reader;
    if (reader == nullptr)
        return;

    auto& copy = reader->uiPara;

    switch (code)
    {
        case MFI_EVENT_DSP_VERSION:
        case MFI_EVENT_CP_NAME:
            reader->reconnectCount = 0;
            break;

        case MFI_EVENT_STATUS:
        {
            const auto battery = static_cast<std::uint8_t> (value & 0xFF);
            const auto receiver = static_cast<std::uint8_t> ((value >> 16) & 0xFF);
            const auto transmitter = static_cast<std::uint8_t> ((value >> 24) & 0xFF);
            if (battery == copy[ui_para::kBattery] && receiver == copy[ui_para::kReceiverState]
                && transmitter == copy[ui_para::kTransmitterState])
                break;

            copy[ui_para::kBattery] = battery;
            copy[ui_para::kReceiverState] = receiver;
            copy[ui_para::kTransmitterState] = transmitter;
            char line[96];
            std::snprintf (line, sizeof (line), "hid_mfi_callback:bat(%d),main_status(%d),head_status(%d)\n",
                           battery + 200, receiver, transmitter);
            printOutput (*reader, line);
            raiseStatus (HID_STATUS_BATTERY, 0);
            break;
        }

        case MFI_EVENT_NEW_PARA:
        {
            reader->reconnectCount = 0;
            AdvancedPara block {};
            reader->engine.GetAdvancedPara (block.data());

            if (reader->firstParaFlag == 0)
            {
                reader->firstParaFlag = 1;
                raiseStatus (HID_STATUS_DEVICE_INFO, 0);
                if (s_reader != reader)
                    return;
            }

            if (! std::equal (block.begin(), block.end(), copy.begin()))
            {
                std::copy (block.begin(), block.end(), copy.begin());
                raiseStatus (HID_STATUS_NEW_PARA, 0);
            }
            break;
        }

        case MFI_EVENT_SEND:
            if (value == MFI_SEND_NOW)
            {
                hid_SendPending (reader);
            }
            else if (value == MFI_SEND_UPDATE_PROGRESS)
            {
                raiseStatus (HID_STATUS_UPDATE, 2);
                hid_SetTimerPeriod (s_reader, HidReaderThread::kIdlePeriodMs);
            }
            else if (value == MFI_SEND_UPDATE_ALL_SENT)
            {
                raiseStatus (HID_STATUS_UPDATE, 4);
                hid_SetTimerPeriod (s_reader, HidReaderThread::kUpdatePeriodMs);
            }
            break;

        case MFI_EVENT_IDENT_TIMEOUT:
            reconnectAfterTimeout (*reader);
            break;

        case MFI_EVENT_CHARGE:
        {
            const auto charge = static_cast<std::uint8_t> (value & 0xFF);
            if (charge == copy[ui_para::kCharge])
                break;
            copy[ui_para::kCharge] = charge;
            raiseStatus (HID_STATUS_CHARGE, 0);
            break;
        }

        case MFI_EVENT_PEER_INFO:
            raiseStatus (HID_STATUS_PEER_INFO, 0);
            break;

        case MFI_EVENT_CONNECT_STATE:
        {
            reader->firstParaFlag = 0;
            const auto state = static_cast<std::uint8_t> (value & 0xFF);
            if (state == copy[ui_para::kWirelessLink])
                break;
            // The wireless model forgets its block when the link drops, so the
            // next block it sends must count as new.
            if (reader->engine.GetProductIndex() == 2)
                std::fill (copy.begin(), copy.begin() + ui_para::kBattery + 1, std::uint8_t { 0 });
            copy[ui_para::kWirelessLink] = state;
            raiseStatus (HID_STATUS_LINK_STATE, 0);
            break;
        }

        case MFI_EVENT_IDENTIFICATION:
            raiseStatus (HID_STATUS_DEVICE_INFO, 0);
            break;

        default:
            break;
    }
}
