/*
 * Owns the HID reader object and the state shared around it, and turns transport events, timer
 * ticks and engine events into engine calls and status callbacks. init creates the reader once the
 * services are complete. After that, the transport drives connect, onData and disconnect, the
 * timer drives tick, and the engine reports through handleEngineEvent, which keeps the reader's
 * parameter copy current and raises statuses. Numbers from nextGeneration tag each connection, so
 * a report queued for an older connection is dropped. The user-interface entry points at the end
 * act only when a reader exists, is connected or is linked, depending on the call.
 */
#include "device_link/HidLibrary.h"

#include "device_link/HidReaderThread.h"

#include <algorithm>
#include <cstdio>

namespace
{
void logLine (const char* line) { juce::Logger::writeToLog (line); }
} // namespace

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

// Creates the reader once; later calls skip creation but still ask the existing reader to listen
// for devices again.
void HidLibrary::init()
{
    if (reader == nullptr)
    {
        // The composition root installs the services before the first start.
        jassert (services.isComplete());
        if (! services.isComplete())
            return;

        // The five callbacks route the reader's notifications back into this object: product id,
        // connect, disconnect, timer permission and permission refusal. The reader starts with a
        // fresh generation.
        reader = std::make_unique<HidReaderThread> (services,
                                                    HidNotifier::Library { [this] (int id) { setProductId (id); },
                                                                           [this] { connect(); },
                                                                           [this] { disconnect(); },
                                                                           [this] (bool allowed) { timerAllowed = allowed; },
                                                                           [this] (bool refused) { setNoPermission (refused); } },
                                                    nextGeneration());
        logLine ("HID LIB: s_reader created");
    }

    reader->listenForDevices();
}

// The order of teardown matters: stop the thread and the timer, close the transport, and only then
// detach the reader, reset the flags and destroy it.
void HidLibrary::close()
{
    auto* current = reader.get();
    if (current == nullptr)
        return;

    stopThread (current);
    stopTimer (current);
    current->closeTransport();

    // Taken out first: nothing reached from the destructor may find a dying object.
    auto dying = std::move (reader);
    timerAllowed = false;
    noPermission = false;
    // Advancing the counter here means the next reader's generations can never equal a value
    // tagged on a report from this one.
    nextGeneration();
    dying.reset();
}

void HidLibrary::setProductId (int newProductId) { productId = newProductId; }

// Raises HID_STATUS_NO_PERMISSION only when the state changes, with value 1 for refused and 0 for
// cleared; a repeated report of the same state stays silent.
void HidLibrary::setNoPermission (bool refused)
{
    if (refused == noPermission)
        return;
    noPermission = refused;
    raiseStatus (HID_STATUS_NO_PERMISSION, refused ? 1 : 0);
}

void HidLibrary::raiseStatus (int code, int value)
{
    // A copy, so a callback that replaces itself does not pull the rug.
    const auto callback = statusCallback;
    // Without an installed callback, the status is dropped.
    if (callback)
        callback (code, value);
}

// This is a pre-increment, so the first generation is 1 and the counter only ever grows.
std::uint64_t HidLibrary::nextGeneration() { return ++generationCounter; }

void HidLibrary::connect()
{
    auto* current = reader.get();
    if (current == nullptr)
        return;

    // Selects engine product index 2 for the wireless product id and 1 for any other id. The timer
    // then starts at the connect period, and if the device is already open, one engine step runs
    // at once.
    current->markConnected (nextGeneration());
    current->engine().SetProductIndex (productId == HidNotifier::kProductIdWireless ? 2 : 1);

    startTimer (current);
    current->startRunning();

    if (current->isDeviceOpen())
        current->engine().RunStep();

    // Anything that RunStep triggers may close or replace the library's reader; in that case no
    // connected status is raised for a reader that is gone.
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

    // The new generation makes the check in onData's queued jobs reject reports from this
    // connection. forTimeout is passed on so that a time-out keeps the reconnect count.
    target.markDisconnected (nextGeneration(), forTimeout);

    raiseStatus (HID_STATUS_DISCONNECTED, 0);

    // Only a real disconnect withdraws the timer permission; after a time-out, connect can still
    // start the timer again.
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
    // Counts the attempt before disconnecting. For example, at count 1 the library reconnects at
    // once; at count 2 it raises HID_STATUS_TIMEOUT instead. DSP version, CP name and
    // new-parameter events reset the count.
    target.countReconnectAttempt();
    disconnectReader (target, true);
    // A status callback raised during the disconnect may have closed or replaced the reader; in
    // that case nothing more is done.
    if (reader.get() != &target)
        return;

    if (target.reconnectAttempts() <= 1)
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

    // The bytes are captured by value in the queued job, so the job never reads the caller's
    // buffer when it runs later.
    std::array<std::uint8_t, hid::kHidMaxInputReport> copy {};
    std::copy_n (data, length, copy.begin());
    // The generation at arrival travels with the job; a disconnect or reconnect before the job
    // runs changes it, and the report is then dropped.
    const auto generation = current->generation();

    current->post ([this, copy, length, generation] {
        // Only into the same object and connection it came from: never into a
        // library closed meanwhile, nor into an engine that has been reset.
        auto* target = reader.get();
        if (target == nullptr || ! target->acceptsReportOf (generation))
            return;
        target->engine().FeedReport (copy.data(), length);
    });
}

void HidLibrary::tick (HidReaderThread* target)
{
    // Only the current reader with an open device is stepped; a tick for a replaced or closed
    // reader is ignored.
    if (target == nullptr || target != reader.get() || ! target->isDeviceOpen())
        return;

    target->engine().RunStep();

    // RunStep can raise events that close the library, so the reader is checked again before its
    // output is touched.
    if (reader.get() != target)
        return;
    // Also sends what the engine built without asking, such as an acknowledgement.
    if (target->engine().GetOutputLength() > 0)
        sendPending (target);
}

void HidLibrary::sendPending (HidReaderThread* target)
{
    if (target == nullptr)
        return;

    // After writing, the period follows the engine's fast flag: the startup period while the flag
    // is 1, and the idle period for any other value.
    target->writePendingOutput();
    setTimerPeriod (target, target->engine().GetFastFlag() == 1 ? HidReaderThread::kStartupPeriodMs : HidReaderThread::kIdlePeriodMs);
}

void HidLibrary::setTimerPeriod (HidReaderThread* target, int periodMs)
{
    // A stopped timer is never revived here.
    if (target == nullptr || ! target->isTicking())
        return;

    // The timer restarts only while timerAllowed is true; otherwise it stays stopped after this
    // call.
    target->stopTicking();
    if (timerAllowed)
        target->startTicking (periodMs);
}

void HidLibrary::startTimer (HidReaderThread* target)
{
    if (target == nullptr)
        return;

    target->stopTicking();
    // Unlike setTimerPeriod, this starts the timer at the connect period even when it was stopped,
    // as long as timerAllowed is true.
    if (timerAllowed)
        target->startTicking (HidReaderThread::kConnectPeriodMs);
}

void HidLibrary::stopTimer (HidReaderThread* target)
{
    if (target != nullptr)
        target->stopTicking();
}

void HidLibrary::stopThread (HidReaderThread* target)
{
    if (target != nullptr)
        target->stopRunning();
}

// Keeps the reader's parameter copy in step with engine events and raises a status only when a
// tracked value really changes, so identical repeated reports stay quiet.
void HidLibrary::handleEngineEvent (std::uint32_t code, std::uint32_t value)
{
    auto* current = reader.get();
    if (current == nullptr)
        return;

    auto& copy = current->paraCopy();

    switch (code)
    {
        case MFI_EVENT_DSP_VERSION:
        case MFI_EVENT_CP_NAME:
            current->forgetReconnectAttempts();
            break;

        case MFI_EVENT_STATUS:
        {
            // value packs the battery in bits 0-7, the receiver in bits 16-23 and the transmitter
            // in bits 24-31, and bits 8-15 are ignored. For example, 0x0302015A gives battery 90,
            // receiver 2 and transmitter 3.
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
            // Only the log line adds 200 to the battery byte; the copy keeps the raw byte.
            std::snprintf (line,
                           sizeof (line),
                           "hid_mfi_callback:bat(%d),main_status(%d),head_status(%d)\n",
                           battery + 200,
                           receiver,
                           transmitter);
            current->print (line);
            // The status carries 0; listeners read the new values from the copy through getUIPara.
            raiseStatus (HID_STATUS_BATTERY, 0);
            break;
        }

        case MFI_EVENT_NEW_PARA:
        {
            current->forgetReconnectAttempts();
            AdvancedPara block {};
            current->engine().GetAdvancedPara (block.data());

            // The first block after each connect-state event raises HID_STATUS_DEVICE_INFO before
            // the parameter status; if a callback closes the library there, the handling stops.
            if (current->takeFirstBlock())
            {
                raiseStatus (HID_STATUS_DEVICE_INFO, 0);
                if (reader.get() != current)
                    return;
            }

            // Only the AdvancedPara-sized front of the copy is compared and overwritten, so the
            // status bytes after it keep their values.
            if (! std::equal (block.begin(), block.end(), copy.begin()))
            {
                std::copy (block.begin(), block.end(), copy.begin());
                raiseStatus (HID_STATUS_NEW_PARA, 0);
            }
            break;
        }

        case MFI_EVENT_SEND:
            // MFI_SEND_NOW writes the output at once. The two update values raise
            // HID_STATUS_UPDATE with 2 or 4 and move the timer to the idle or update period. Any
            // other value does nothing.
            if (value == MFI_SEND_NOW)
            {
                sendPending (current);
            }
            else if (value == MFI_SEND_UPDATE_PROGRESS)
            {
                raiseStatus (HID_STATUS_UPDATE, 2);
                // reader.get() is passed rather than current because raiseStatus may have closed
                // the library; a null reader makes setTimerPeriod do nothing.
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
            // Only the low byte is the charge; an unchanged value raises nothing.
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
            // Every connect-state event arms the first-block flag, even when the link state itself
            // has not changed.
            current->awaitFirstBlock();
            const auto state = static_cast<std::uint8_t> (value & 0xFF);
            if (state == copy[ui_para::kWirelessLink])
                break;
            // The wireless model forgets its block when the link drops, so the
            // next block it sends must count as new.
            if (current->engine().GetProductIndex() == 2)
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
// The entry points of the user interface.
HidReaderThread* HidLibrary::connected() const { return reader != nullptr && reader->isConnected() ? reader.get() : nullptr; }

// linked needs the engine's IsLinked, while connected needs only the reader's connection flag.
// Device and peer information use linked.
HidReaderThread* HidLibrary::linked() const { return reader != nullptr && reader->engine().IsLinked() ? reader.get() : nullptr; }

std::int32_t HidLibrary::start()
{
    // Answers 1 even when init returned early because the services were incomplete.
    init();
    return 1;
}

// Answers 0 without a reader or link, the validator's nonzero code for a rejected block, and 1
// otherwise, whether the block was new or unchanged.
std::int32_t HidLibrary::sendUIPara (const UIPara& block)
{
    auto* current = reader.get();
    if (current == nullptr)
        return 0;

    current->print ("hid_SendUIPara\n");
    if (! current->engine().IsLinked())
        return 0;

    AdvancedPara settable {};
    // Only the first AdvancedPara-sized bytes of the user-interface block are settable, and the
    // rest is never sent.
    std::copy_n (block.begin(), settable.size(), settable.begin());

    if (const int check = ValidateAdvancedBlock (settable); check != 0)
    {
        current->print ("hid_SendUIPara check fail\n");
        return check;
    }

    // The status bytes 22-26 come only from the device.
    auto& copy = current->paraCopy();
    if (std::equal (settable.begin(), settable.end(), copy.begin()))
    {
        current->print ("hid_SendUIPara same\n");
        return 1;
    }

    // The copy is updated before the engine call, so when the device echoes the same block back,
    // no HID_STATUS_NEW_PARA is raised.
    std::copy (settable.begin(), settable.end(), copy.begin());
    current->print ("ControlToAdvanced\n");
    current->engine().ControlToAdvanced (settable);
    return 1;
}

std::int32_t HidLibrary::getUIPara (UIPara& block)
{
    // Returns the reader's copy, including the status bytes that only the device sets, rather than
    // reading the device again.
    return whenConnected ([&] (HidReaderThread& current) { block = current.paraCopy(); });
}

std::int32_t HidLibrary::getDeviceInfo (DeviceInfo& info)
{
    auto* current = linked();
    if (current == nullptr)
        return 0;
    const auto& engine = current->engine();
    // makeDeviceInfo cuts any text longer than 49 bytes so that each field ends in a zero.
    info = makeDeviceInfo (engine.DeviceName(),
                           engine.ModelIdentifier(),
                           engine.FirmwareVersion(),
                           engine.HardwareVersion(),
                           engine.SerialNumber());
    return 1;
}

std::int32_t HidLibrary::getPeerInfo (DeviceInfo& info)
{
    auto* current = linked();
    if (current == nullptr)
        return 0;
    const auto& engine = current->engine();
    info = makeDeviceInfo (engine.PeerName(), engine.PeerModel(), engine.PeerFirmware(), engine.PeerHardware(), engine.PeerSerial());
    return 1;
}

std::int32_t HidLibrary::unusedSlot() { return 0; }

std::int32_t HidLibrary::getUpdateInfo (std::uint16_t* progress, char* firmware64, char* hardware64, std::uint8_t* reserved)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine().GetUpdateInfo (progress, firmware64, hardware64, reserved); });
}

std::int32_t HidLibrary::setRunBase (const RunBaseValues& values)
{
    return whenConnected ([&] (HidReaderThread& current) { return current.engine().ControlToRunBase (values); });
}

std::int32_t HidLibrary::getRunBaseData (std::uint8_t* record10)
{
    // A null record is refused before the connection is checked.
    if (record10 == nullptr)
        return 0;
    return whenConnected ([&] (HidReaderThread& current) { current.engine().GetRunBaseData (record10); });
}

std::int32_t HidLibrary::getRunBase()
{
    return whenConnected ([] (HidReaderThread& current) { current.engine().ControlToGetRunBase(); });
}

std::int32_t HidLibrary::setMic48VFlag()
{
    return whenConnected ([] (HidReaderThread& current) { current.engine().ControlToMic48V(); });
}

std::int32_t HidLibrary::getMic48VFlag (std::uint8_t* flag)
{
    // Needs only a reader, not a connection, and reports whatever flag the engine holds at that
    // moment.
    auto* current = reader.get();
    if (current == nullptr || flag == nullptr)
        return 0;
    *flag = current->engine().GetMic48VFlag();
    return 1;
}

std::int32_t HidLibrary::getP37Setting (P37Setting& setting)
{
    auto* current = reader.get();
    if (current == nullptr)
        return 0;
    // The request waits in the engine for the next tick; without a connection
    // it would only linger into the next start-up.
    if (current->isConnected())
        current->engine().GetP37Setting();
    // The copy is taken now, while the requested read is only answered on a later tick, so the
    // caller gets the value the engine held before this call.
    current->engine().CopyKeptP37Setting (setting.data());
    return 1;
}

// The operations below would set a request state in the engine. Without a
// connection that state would survive the reset and hijack the next start-up,
// so they do nothing then.
std::int32_t HidLibrary::setP37Reb (const P37Reb& reb)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine().ControlToP37Settingreb (reb); });
}

std::int32_t HidLibrary::setP37Echo (const P37Echo& echo)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine().ControlToP37SettingEcho (echo); });
}

std::int32_t HidLibrary::setP37Mic (const P37Mic& mic)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine().ControlToP37SettingMic (mic); });
}

std::int32_t HidLibrary::saveP37Setting()
{
    return whenConnected ([] (HidReaderThread& current) { current.engine().ControlToSaveP37Setting(); });
}

std::int32_t HidLibrary::setP37Setting (const P37Setting& setting)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine().ControlToP37Setting (setting); });
}

std::int32_t HidLibrary::setEnv (std::uint8_t environment)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine().ControlToEnv (environment); });
}

std::int32_t HidLibrary::unusedSlotWithObject() { return reader.get() != nullptr ? 1 : 0; }

std::int32_t HidLibrary::setDefault (std::uint8_t first, std::uint8_t second)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine().ControlToDefault (first, second); });
}

// Reflects the last change passed to setNoPermission; close clears it without raising a status.
std::int32_t HidLibrary::getNoPermission() const { return noPermission ? 1 : 0; }
