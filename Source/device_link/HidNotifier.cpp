#include "device_link/HidNotifier.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdio>

namespace
{
void logLine (const juce::String& line) { juce::Logger::writeToLog (line); }

juce::String hex (std::uint32_t value, int digits)
{
    return juce::String::toHexString (static_cast<juce::int64> (value)).toUpperCase().paddedLeft ('0', digits);
}

juce::String handleText (const void* handle)
{
    return "0x" + juce::String::toHexString (static_cast<juce::pointer_sized_int> (reinterpret_cast<std::uintptr_t> (handle)));
}
} // namespace

HidNotifier::HidNotifier (std::shared_ptr<hid::HidManager> m, Library l, Poster p, Sleeper s)
    : manager (std::move (m)), library (std::move (l)), poster (std::move (p)), sleeper (std::move (s))
{}

HidNotifier::~HidNotifier()
{
    *aliveToken = false;
    HidCloseHandle();
}

void HidNotifier::setDataCallback (DataCallback callback, void* user)
{
    dataCallback = callback;
    dataUser = user;
}

bool HidNotifier::RegisterHidDeviceNotify()
{
    logLine ("HID RN: === RegisterHidDeviceNotify enter ===");
    logLine ("HID RN: m_manager=" + handleText (manager->isOpen() ? manager.get() : nullptr));

    manager->setDeviceCallbacks ([this] (hid::HidDeviceId device) { HidDeviceAdded (device); },
                                 [this] (hid::HidDeviceId device) { HidDeviceRemoved (device); });

    if (manager->isOpen())
    {
        logLine ("HID RN: m_manager already exists, just registering callbacks");
        return true;
    }

    logLine ("HID RN: m_manager is nullptr, creating new one");
    manager->setMatching ({ kVendorId, { kProductId, kProductIdWireless }, kUsagePage });

    auto result = manager->open (hid::HidOpenOption::exclusive);
    if (result != hid::kHidSuccess)
    {
        logLine ("HID RN: SeizeDevice FAILED, ret=0x" + hex (result, 8) + ", trying without SeizeDevice...");
        result = manager->open (hid::HidOpenOption::none);
        logLine ("HID RN: fallback open result=0x" + hex (result, 8));
    }

    if (result != hid::kHidSuccess)
    {
        logLine ("HID RN: IOHIDManagerOpen completely FAILED, ret=0x" + hex (result, 8));
        manager->setDeviceCallbacks ({}, {});
        manager->close();
        return false;
    }

    logLine ("HID RN: manager opened OK");
    return true;
}

void HidNotifier::UnRegisterHidDeviceNotify()
{
    logLine ("HID UN: === UnRegisterHidDeviceNotify enter ===");
    // The callbacks point at this object: drop them whatever the manager's state.
    manager->setDeviceCallbacks ({}, {});
    if (! manager->isOpen())
        return;

    logLine ("HID UN: unregistering callbacks and closing manager...");
    manager->close();
}

void HidNotifier::HidCloseHandle()
{
    logLine ("HID CL: === HidCloseHandle enter ===");

    if (currentDevice != hid::kNoHidDevice)
    {
        logLine ("HID CL: closing device=" + handleText (reinterpret_cast<const void*> (static_cast<std::uintptr_t> (currentDevice))));
        // Closed here, not merely forgotten: a forgotten open node would keep its
        // descriptor and its place on the event loop.
        manager->closeDevice (currentDevice);
    }

    forgetDevice();
    UnRegisterHidDeviceNotify();
}

void HidNotifier::resetState()
{
    forgetDevice();
    logLine ("HID RS: resetState done");
}

void HidNotifier::forgetDevice()
{
    deviceOpenFlag = 0;
    openedFlag = false;
    currentDevice = hid::kNoHidDevice;
}

// Only a change reaches the library. A microphone that opens, or the refused one
// leaving, ends the refusal.
void HidNotifier::noteRefusal (hid::HidDeviceId device)
{
    const bool wasRefused = refusedDevice != hid::kNoHidDevice;
    refusedDevice = device;
    const bool refused = refusedDevice != hid::kNoHidDevice;
    if (refused != wasRefused && library.setNoPermission)
        library.setNoPermission (refused);
}

void HidNotifier::logProperties (const char* prefix, hid::HidDeviceId device) const
{
    const auto properties = manager->getProperties (device);
    logLine (juce::String (prefix) + "vid=0x" + hex (static_cast<std::uint32_t> (properties.vendorId), 4) + " pid=0x"
             + hex (static_cast<std::uint32_t> (properties.productId), 4) + " up=0x"
             + hex (static_cast<std::uint32_t> (properties.primaryUsagePage), 2));
}

void HidNotifier::HidDeviceAdded (hid::HidDeviceId device)
{
    if (device == hid::kNoHidDevice)
        return;

    if (openedFlag && device == currentDevice)
    {
        logLine ("HID HA: already opened, skip");
        return;
    }

    const auto properties = manager->getProperties (device);
    logProperties ("HID HA: ", device);

    // Bit 3 of the product id tells the two models apart; the consumer-control
    // interface of the same microphone carries no link.
    if (properties.vendorId != kVendorId || (properties.productId & ~0x8) != kProductId
        || properties.primaryUsagePage == kConsumerUsagePage)
        return;

    std::weak_ptr<bool> token = aliveToken;
    const auto result =
        manager->openDevice (device, hid::HidOpenOption::exclusive, [this, token, device] (const std::uint8_t* report, int length) {
            if (auto alive = token.lock(); alive != nullptr && *alive)
                InputReportCallback (device, report, length);
        });

    if (result != hid::kHidSuccess && result != hid::kHidExclusiveAccess)
    {
        if (result == hid::kHidErrorNotPermitted)
        {
            logLine ("HID HA: no permission to open " + juce::String (properties.path)
                     + " (is the udev rule for the microphone installed?)");
            noteRefusal (device);
        }
        return;
    }

    noteRefusal (hid::kNoHidDevice);

    // The last device accepted wins. The one it replaces is closed and its
    // connection ended, so its descriptor does not leak and the engine starts
    // the new device from a clean state.
    if (openedFlag && currentDevice != hid::kNoHidDevice)
    {
        const auto replaced = currentDevice;
        manager->closeDevice (replaced);
        resetState();
        if (library.disconnect)
            library.disconnect();
    }

    if (library.rememberRunLoop)
        library.rememberRunLoop (true);

    openedFlag = true;
    currentDevice = device;
    deviceOpenFlag = 1;
    logLine ("HID HA: opened and registered, flag=1");

    if (library.setProductId)
        library.setProductId (properties.productId);
    if (library.connect)
        library.connect();
}

void HidNotifier::HidDeviceRemoved (hid::HidDeviceId device)
{
    if (device == hid::kNoHidDevice)
        return;

    logProperties ("HID HR: ", device);

    if (device == refusedDevice)
        noteRefusal (hid::kNoHidDevice);

    if (device != currentDevice || closingFlag)
        return;

    resetState();
    if (library.disconnect)
        library.disconnect();

    manager->closeDevice (device);
    forgetDevice();
    if (library.rememberRunLoop)
        library.rememberRunLoop (false);
    logLine ("HID HR: closed and flag=0");
}

void HidNotifier::InputReportCallback (hid::HidDeviceId sender, const std::uint8_t* report, int length)
{
    if (report == nullptr || length <= 0 || sender == hid::kNoHidDevice || sender != currentDevice)
        return;

    std::array<std::uint8_t, hid::kHidMaxInputReport> copy {};
    const int copied = std::min (length, hid::kHidMaxInputReport);
    std::copy_n (report, copied, copy.begin());

    if (dataCallback == nullptr)
        return;

    // Parsed on a later turn of the message loop, never inside the manager's
    // callback. The closure holds its own bytes and reaches the notifier only
    // while it lives and the sender is still its device.
    std::weak_ptr<bool> token = aliveToken;
    poster ([this, token, sender, copy, copied] {
        const auto alive = token.lock();
        if (alive == nullptr || ! *alive || sender != currentDevice || dataCallback == nullptr)
            return;
        dataCallback (copy.data(), copied, dataUser);
    });
}

void HidNotifier::WriteHidReport (const std::uint8_t* data, std::int32_t length)
{
    if (currentDevice == hid::kNoHidDevice || data == nullptr || length <= 0)
        return;

    std::array<std::uint8_t, hid::kHidOutputReportSize> report {};
    std::copy_n (data, std::min<std::int32_t> (length, hid::kHidOutputReportSize), report.begin());

    const auto result = manager->setReport (currentDevice, hid::HidReportType::output, 0, report.data(), report.size());
    if (result == hid::kHidSuccess)
        return;

    // Some firmware takes the packet only as a feature report. A second failure
    // goes unnoticed: the protocol above repeats its requests anyway.
    sleeper (kRetryDelayMs);
    if (currentDevice != hid::kNoHidDevice)
        manager->setReport (currentDevice, hid::HidReportType::feature, 0, report.data(), report.size());
}
