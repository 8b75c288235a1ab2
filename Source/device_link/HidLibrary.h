#pragma once

#include "device_link/HidEntryPoints.h"
#include "device_link/HidLibraryServices.h"
#include "device_link/HidStatus.h"

#include <cstdint>
#include <memory>
#include <type_traits>

class HidReaderThread;

// The HID library's process-wide state and everything that acts on it. The
// library's free functions (HidLibraryFunctions.h) and the entry points of the
// user interface (HidEntryPoints.h) each forward to one member of the single
// instance, so nothing else can reach the state.
class HidLibrary final
{
public:
    static HidLibrary& instance();

    ~HidLibrary();

    void setServices (HidLibraryServices newServices);
    void setStatusCallback (HidStatusCallback callback);
    void init();
    void close();
    HidReaderThread* getReader() const { return reader.get(); }

    void setProductId (int newProductId);
    void connect();
    void disconnect();
    void setNoPermission (bool refused);
    void onData (const std::uint8_t* data, std::int32_t length);

    void tick (HidReaderThread* target);
    void sendPending (HidReaderThread* target);
    void setTimerPeriod (HidReaderThread* target, int periodMs);
    void startTimer (HidReaderThread* target);
    void stopTimer (HidReaderThread* target);
    void stopThread (HidReaderThread* target);

    void handleEngineEvent (std::uint32_t code, std::uint32_t value);

    // The entry points of the user interface.
    std::int32_t start();
    std::int32_t sendUIPara (const UIPara& block);
    std::int32_t getUIPara (UIPara& block);
    std::int32_t getDeviceInfo (DeviceInfo& info);
    std::int32_t getPeerInfo (DeviceInfo& info);
    std::int32_t unusedSlot();
    std::int32_t getUpdateInfo (std::uint16_t* progress, char* firmware64, char* hardware64, std::uint8_t* reserved);
    std::int32_t setRunBase (const RunBaseValues& values);
    std::int32_t getRunBaseData (std::uint8_t* record10);
    std::int32_t getRunBase();
    std::int32_t setMic48VFlag();
    std::int32_t getMic48VFlag (std::uint8_t* flag);
    std::int32_t getP37Setting (P37Setting& setting);
    std::int32_t setP37Reb (const P37Reb& reb);
    std::int32_t setP37Echo (const P37Echo& echo);
    std::int32_t setP37Mic (const P37Mic& mic);
    std::int32_t saveP37Setting();
    std::int32_t setP37Setting (const P37Setting& setting);
    std::int32_t setEnv (std::uint8_t environment);
    std::int32_t unusedSlotWithObject();
    std::int32_t setDefault (std::uint8_t first, std::uint8_t second);
    std::int32_t getNoPermission() const;

private:
    HidLibrary() = default;

    HidReaderThread* connected() const;
    HidReaderThread* linked() const;

    // Runs `action` on the connected reader. Answers 0 without a connection;
    // otherwise what `action` returns, or 1 when it returns nothing.
    template <typename Action>
    std::int32_t whenConnected (Action&& action) const
    {
        auto* current = connected();
        if (current == nullptr)
            return 0;

        if constexpr (std::is_void_v<std::invoke_result_t<Action, HidReaderThread&>>)
        {
            action (*current);
            return 1;
        }
        else
        {
            return action (*current);
        }
    }
    void raiseStatus (int code, int value);
    std::uint64_t nextGeneration();
    void disconnectReader (HidReaderThread& target, bool forTimeout);
    void reconnectAfterTimeout (HidReaderThread& target);

    std::unique_ptr<HidReaderThread> reader;
    HidStatusCallback statusCallback;
    int productId = 0;
    // Stands for the run loop that a device arrival remembers: without it, no
    // timer may run.
    bool timerAllowed = false;
    // A microphone was found but its node may not be opened.
    bool noPermission = false;
    HidLibraryServices services;
    std::uint64_t generationCounter = 0;
};
