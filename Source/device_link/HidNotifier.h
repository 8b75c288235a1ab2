#pragma once

#include "platform/HidManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// The lowest layer of the device link: finds the microphone through the HID
// manager, opens the one matching device, passes its input reports on, writes
// output reports to it and notices when it goes away. It knows nothing of the
// protocol. Every call and callback runs on the message thread.
class HidNotifier
{
public:
    // The HID library's side of the notifier.
    struct Library
    {
        std::function<void (int productId)> setProductId;
        std::function<void()> connect;
        std::function<void()> disconnect;
        // The library may run its timer only while a device arrival allows it.
        std::function<void (bool allowed)> rememberRunLoop;
        // A microphone was found whose node may not be opened (true), or none is
        // any longer: it opened at last, or it went away (false).
        std::function<void (bool refused)> setNoPermission;
    };

    using DataCallback = void (*) (const std::uint8_t* data, std::int32_t length, void* user);
    using Poster = std::function<void (std::function<void()>)>;
    using Sleeper = std::function<void (int ms)>;

    static constexpr int kVendorId = 0x0416;
    static constexpr int kProductId = 0x12E5;
    static constexpr int kProductIdWireless = 0x12ED;
    static constexpr int kUsagePage = 0x8C;
    static constexpr int kConsumerUsagePage = 0x0C;
    static constexpr int kRetryDelayMs = 20;

    HidNotifier (std::shared_ptr<hid::HidManager> manager, Library library, Poster poster, Sleeper sleeper);
    ~HidNotifier();

    HidNotifier (const HidNotifier&) = delete;
    HidNotifier& operator= (const HidNotifier&) = delete;

    bool RegisterHidDeviceNotify();
    void UnRegisterHidDeviceNotify();
    void HidCloseHandle();
    void resetState();
    void WriteHidReport (const std::uint8_t* data, std::int32_t length);

    void setDataCallback (DataCallback callback, void* user);
    void setClosing (bool closing) { closingFlag = closing; }

    int getDeviceOpenFlag() const { return deviceOpenFlag; }
    hid::HidDeviceId getCurrentDevice() const { return currentDevice; }

    // The manager's callbacks.
    void HidDeviceAdded (hid::HidDeviceId device);
    void HidDeviceRemoved (hid::HidDeviceId device);
    void InputReportCallback (hid::HidDeviceId sender, const std::uint8_t* report, int length);

private:
    void forgetDevice();
    void noteRefusal (hid::HidDeviceId device);
    void logProperties (const char* prefix, hid::HidDeviceId device) const;

    std::shared_ptr<hid::HidManager> manager;
    Library library;
    Poster poster;
    Sleeper sleeper;

    int deviceOpenFlag = 0;
    hid::HidDeviceId currentDevice = hid::kNoHidDevice;
    bool openedFlag = false;
    bool closingFlag = false;
    // The microphone whose open was refused for lack of permission, if any.
    hid::HidDeviceId refusedDevice = hid::kNoHidDevice;

    DataCallback dataCallback = nullptr;
    void* dataUser = nullptr;

    // Posted reports hold only this token, so one that runs after the notifier
    // is gone does nothing.
    std::shared_ptr<bool> aliveToken = std::make_shared<bool> (true);
};
