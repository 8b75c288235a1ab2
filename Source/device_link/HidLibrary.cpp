#include "device_link/HidLibrary.h"

#include "device_link/HidLibraryState.h"
#include "device_link/HidReaderThread.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>

namespace
{
void logLine (const char* line) { juce::Logger::writeToLog (line); }
} // namespace

HidLibraryServices MakeMessageLoopHidServices (std::function<std::shared_ptr<hid::HidManager>()> makeManager)
{
    HidLibraryServices services;
    services.makeManager = std::move (makeManager);
    services.post = [] (std::function<void()> call) { juce::MessageManager::callAsync (std::move (call)); };
    services.sleep = [] (int ms) { juce::Thread::sleep (ms); };
    services.makeTimer = [] { return makeJuceHidTickTimer(); };
    services.writeOutput = [] (const char* text) {
        std::fputs (text, stdout);
        std::fflush (stdout);
    };
    return services;
}

//==============================================================================
HidLibrary& HidLibrary::instance()
{
    static HidLibrary library;
    return library;
}

HidLibrary::~HidLibrary()
{
    // Still open at exit means hid_Close never ran; the message loop the object
    // would need to wind down is gone by now, so it is left to the system.
    [[maybe_unused]] auto* leftOpen = reader.release();
}

void HidLibrary::setServices (HidLibraryServices newServices) { services = std::move (newServices); }

void HidLibrary::setStatusCallback (HidStatusCallback callback) { statusCallback = std::move (callback); }

void HidLibrary::init()
{
    if (reader == nullptr)
    {
        // The composition root installs the services before the first start.
        jassert (services.isComplete());
        if (! services.isComplete())
            return;

        reader = std::make_unique<HidReaderThread> (services,
                                                    HidNotifier::Library { [this] (int id) { setProductId (id); },
                                                                           [this] { connect(); },
                                                                           [this] { disconnect(); },
                                                                           [this] (bool allowed) { timerAllowed = allowed; } });
        reader->connectionGeneration = nextGeneration();
        logLine ("HID LIB: s_reader created");
    }

    reader->notifier.setDataCallback (onHidDataFromIOKit, nullptr);
    reader->notifier.RegisterHidDeviceNotify();
}

void HidLibrary::close()
{
    auto* current = reader.get();
    if (current == nullptr)
        return;

    stopThread (current);
    stopTimer (current);
    current->notifier.setClosing (true);
    if (current->notifier.getDeviceOpenFlag() != 0)
    {
        current->notifier.UnRegisterHidDeviceNotify();
        current->notifier.HidCloseHandle();
    }

    // Taken out first: nothing reached from the destructor may find a dying object.
    auto dying = std::move (reader);
    timerAllowed = false;
    nextGeneration();
    dying.reset();
}

void HidLibrary::setProductId (int newProductId) { productId = newProductId; }

void HidLibrary::raiseStatus (int code, int value)
{
    // A copy, so a callback that replaces itself does not pull the rug.
    const auto callback = statusCallback;
    if (callback)
        callback (code, value);
}

std::uint64_t HidLibrary::nextGeneration() { return ++generationCounter; }

void HidLibrary::print (HidReaderThread& target, const char* text)
{
    if (target.writeOutput)
        target.writeOutput (text);
}

void HidLibrary::connect()
{
    auto* current = reader.get();
    if (current == nullptr)
        return;

    current->connectionState = 2;
    current->connectionGeneration = nextGeneration();
    current->engine.SetLinkState (2);
    current->engine.SetProductIndex (productId == HidNotifier::kProductIdWireless ? 2 : 1);

    startTimer (current);

    if (current->runningFlag == 0)
    {
        current->runningFlag = 1;
        current->startThread();
    }

    if (current->notifier.getDeviceOpenFlag() != 0)
        current->engine.RunStep();

    if (reader.get() != current)
        return;
    raiseStatus (HID_STATUS_CONNECTED, 0);
    logLine ("HID LIB: hid_connect done");
}

// Disconnection; the identification time-out keeps the reconnect count and the
// timer's permission.
void HidLibrary::disconnectReader (HidReaderThread& target, bool forTimeout)
{
    stopThread (&target);
    stopTimer (&target);

    const int count = target.reconnectCount;
    target.resetState();
    if (forTimeout)
        target.reconnectCount = count;

    target.connectionState = 0;
    target.engine.SetLinkState (0);
    target.connectionGeneration = nextGeneration();

    raiseStatus (HID_STATUS_DISCONNECTED, 0);

    if (! forTimeout)
        timerAllowed = false;
    logLine ("HID LIB: hid_disconnect done");
}

void HidLibrary::disconnect()
{
    if (reader != nullptr)
        disconnectReader (*reader, false);
}

void HidLibrary::reconnectAfterTimeout (HidReaderThread& target)
{
    ++target.reconnectCount;
    disconnectReader (target, true);
    if (reader.get() != &target)
        return;

    if (target.reconnectCount <= 1)
        connect();
    else
        raiseStatus (HID_STATUS_TIMEOUT, 0);
}

void HidLibrary::onData (const std::uint8_t* data, std::int32_t length)
{
    // A report of exactly 128 bytes may have been cut by the transport: dropped.
    auto* current = reader.get();
    if (data == nullptr || length < 1 || length > 127 || current == nullptr)
        return;

    std::array<std::uint8_t, hid::kHidMaxInputReport> copy {};
    std::copy_n (data, length, copy.begin());
    const auto generation = current->connectionGeneration;

    current->post ([this, copy, length, generation] {
        // Only into the same object and connection it came from: never into a
        // library closed meanwhile, nor into an engine that has been reset.
        auto* target = reader.get();
        if (target == nullptr || target->connectionGeneration != generation || target->connectionState == 0)
            return;
        target->engine.FeedReport (copy.data(), length);
    });
}

void HidLibrary::tick (HidReaderThread* target)
{
    if (target == nullptr || target != reader.get() || target->notifier.getDeviceOpenFlag() == 0)
        return;

    target->engine.RunStep();

    if (reader.get() != target)
        return;
    // Also sends what the engine built without asking, such as an acknowledgement.
    if (target->engine.GetOutputLength() > 0)
        sendPending (target);
}

void HidLibrary::sendPending (HidReaderThread* target)
{
    if (target == nullptr)
        return;

    const juce::ScopedLock lock (target->sendLock);

    const int length = target->engine.GetOutputLength();
    if (length > 0)
    {
        std::array<std::uint8_t, hid::kHidOutputReportSize> report {};
        std::copy_n (target->engine.GetOutputBuffer(), std::min (length, hid::kHidOutputReportSize), report.begin());
        target->notifier.WriteHidReport (report.data(), static_cast<std::int32_t> (report.size()));
        target->engine.ClearOutputLength();
    }

    setTimerPeriod (target, target->engine.GetFastFlag() == 1 ? HidReaderThread::kStartupPeriodMs : HidReaderThread::kIdlePeriodMs);
}

void HidLibrary::setTimerPeriod (HidReaderThread* target, int periodMs)
{
    // A stopped timer is never revived here.
    if (target == nullptr || ! target->timer->isRunning())
        return;

    target->timer->stop();
    if (timerAllowed)
        target->timer->start (periodMs);
}

void HidLibrary::startTimer (HidReaderThread* target)
{
    if (target == nullptr)
        return;

    target->timer->stop();
    if (timerAllowed)
        target->timer->start (HidReaderThread::kConnectPeriodMs);
}

void HidLibrary::stopTimer (HidReaderThread* target)
{
    if (target != nullptr)
        target->timer->stop();
}

void HidLibrary::stopThread (HidReaderThread* target)
{
    if (target == nullptr || target->runningFlag != 1)
        return;

    target->runningFlag = 0;
    target->stopThread (2000);
}

void HidLibrary::handleEngineEvent (std::uint32_t code, std::uint32_t value)
{
    auto* current = reader.get();
    if (current == nullptr)
        return;

    auto& copy = current->uiPara;

    switch (code)
    {
        case MFI_EVENT_DSP_VERSION:
        case MFI_EVENT_CP_NAME:
            current->reconnectCount = 0;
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
            std::snprintf (line,
                           sizeof (line),
                           "hid_mfi_callback:bat(%d),main_status(%d),head_status(%d)\n",
                           battery + 200,
                           receiver,
                           transmitter);
            print (*current, line);
            raiseStatus (HID_STATUS_BATTERY, 0);
            break;
        }

        case MFI_EVENT_NEW_PARA:
        {
            current->reconnectCount = 0;
            AdvancedPara block {};
            current->engine.GetAdvancedPara (block.data());

            if (current->firstParaFlag == 0)
            {
                current->firstParaFlag = 1;
                raiseStatus (HID_STATUS_DEVICE_INFO, 0);
                if (reader.get() != current)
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
                sendPending (current);
            }
            else if (value == MFI_SEND_UPDATE_PROGRESS)
            {
                raiseStatus (HID_STATUS_UPDATE, 2);
                setTimerPeriod (reader.get(), HidReaderThread::kIdlePeriodMs);
            }
            else if (value == MFI_SEND_UPDATE_ALL_SENT)
            {
                raiseStatus (HID_STATUS_UPDATE, 4);
                setTimerPeriod (reader.get(), HidReaderThread::kUpdatePeriodMs);
            }
            break;

        case MFI_EVENT_IDENT_TIMEOUT:
            reconnectAfterTimeout (*current);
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
            current->firstParaFlag = 0;
            const auto state = static_cast<std::uint8_t> (value & 0xFF);
            if (state == copy[ui_para::kWirelessLink])
                break;
            // The wireless model forgets its block when the link drops, so the
            // next block it sends must count as new.
            if (current->engine.GetProductIndex() == 2)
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

//==============================================================================
void hid_SetServices (HidLibraryServices services) { HidLibrary::instance().setServices (std::move (services)); }
void hid_SetStatusCallback (HidStatusCallback callback) { HidLibrary::instance().setStatusCallback (std::move (callback)); }
HidReaderThread* hid_GetReader() { return HidLibrary::instance().getReader(); }
void hid_Init() { HidLibrary::instance().init(); }
void hid_Close() { HidLibrary::instance().close(); }
void hid_SetProductId (int productId) { HidLibrary::instance().setProductId (productId); }
void hid_connect() { HidLibrary::instance().connect(); }
void hid_disconnect() { HidLibrary::instance().disconnect(); }
void onHidDataFromIOKit (const std::uint8_t* data, std::int32_t length, void*) { HidLibrary::instance().onData (data, length); }
void hid_Tick (HidReaderThread* reader) { HidLibrary::instance().tick (reader); }
void hid_SendPending (HidReaderThread* reader) { HidLibrary::instance().sendPending (reader); }
void hid_SetTimerPeriod (HidReaderThread* reader, int periodMs) { HidLibrary::instance().setTimerPeriod (reader, periodMs); }
void hid_StartTimer (HidReaderThread* reader) { HidLibrary::instance().startTimer (reader); }
void hid_StopTimer (HidReaderThread* reader) { HidLibrary::instance().stopTimer (reader); }
void hid_StopThread (HidReaderThread* reader) { HidLibrary::instance().stopThread (reader); }
void hid_mfi_callback (std::uint32_t code, std::uint32_t value) { HidLibrary::instance().handleEngineEvent (code, value); }
