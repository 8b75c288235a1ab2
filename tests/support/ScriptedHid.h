#pragma once

#include "platform/HidManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// A HID manager with scripted devices instead of hidraw nodes. Tests (and the
// simulated microphone behind them) plug devices in, send input reports, see
// every report the host sends and unplug the devices again.
//
// Like the real manager, it announces only matching devices, and it hands
// arrivals, removals and input reports to the host through the poster, never
// from inside the call that caused them. The poster defaults to JUCE's
// asynchronous call; a test with a virtual clock passes its own queue.
class ScriptedHidManager final : public hid::HidManager
{
public:
    using Poster = std::function<void (std::function<void()>)>;
    using Clock = std::function<double()>;

    explicit ScriptedHidManager (Poster poster = {}, Clock clock = {});
    ~ScriptedHidManager() override;

    // ---- the device side ----------------------------------------------------
    struct DeviceSpec
    {
        int vendorId = 0x0416;
        int productId = 0x12E5;
        std::vector<int> topLevelPages { 0x8C };
        // What openDevice() answers for this device (kHidSuccess, or
        // kHidExclusiveAccess for "held elsewhere", or any failure).
        hid::HidResult openResult = hid::kHidSuccess;
    };

    struct SentReport
    {
        hid::HidDeviceId device = hid::kNoHidDevice;
        hid::HidReportType type = hid::HidReportType::output;
        std::uint8_t reportId = 0;
        std::vector<std::uint8_t> bytes;
        bool accepted = false;
        double timeMs = 0;
    };

    hid::HidDeviceId plugIn (const DeviceSpec& spec);
    void unplug (hid::HidDeviceId device);
    // One input report from the device; up to 128 bytes reach the host.
    void sendInputReport (hid::HidDeviceId device, const std::vector<std::uint8_t>& report);

    // Makes the next `count` reports of `type` fail (the report is still logged).
    void failNextReports (hid::HidReportType type, int count);

    // Called for every report the host sends that the device accepted.
    std::function<void (hid::HidDeviceId, const SentReport&)> onHostReport;

    const std::vector<SentReport>& sentReports() const { return sent; }
    void clearSentReports() { sent.clear(); }
    bool isDeviceOpen (hid::HidDeviceId device) const;
    int timesOpened (hid::HidDeviceId device) const;
    hid::HidOpenOption lastOpenOption() const { return lastOption; }
    int timesManagerOpened() const { return managerOpens; }

    // Makes open() fail with `result` for the next `count` calls.
    void failNextManagerOpens (hid::HidResult result, int count);

    // ---- hid::HidManager ----------------------------------------------------
    void setDeviceCallbacks (hid::HidDeviceCallback added, hid::HidDeviceCallback removed) override;
    void setMatching (hid::HidMatching matching) override;
    hid::HidResult open (hid::HidOpenOption option) override;
    void close() override;
    bool isOpen() const override { return managerOpen; }
    hid::HidDeviceProperties getProperties (hid::HidDeviceId device) const override;
    hid::HidResult openDevice (hid::HidDeviceId device, hid::HidOpenOption option, hid::HidInputReportCallback onReport) override;
    void closeDevice (hid::HidDeviceId device) override;
    hid::HidResult setReport (hid::HidDeviceId device, hid::HidReportType type, std::uint8_t reportId, const std::uint8_t* data,
                              std::size_t length) override;

private:
    struct Device
    {
        DeviceSpec spec;
        hid::HidDeviceProperties properties;
        bool plugged = true;
        bool open = false;
        int opens = 0;
        hid::HidInputReportCallback onReport;
    };

    bool isAnnounced (const Device& device) const;
    void post (std::function<void()> call);

    Poster poster;
    Clock clock;
    hid::HidDeviceCallback onAdded, onRemoved;
    hid::HidMatching matching;
    bool managerOpen = false;
    int managerOpens = 0;
    hid::HidResult managerFailure = hid::kHidSuccess;
    int managerFailuresLeft = 0;
    hid::HidOpenOption lastOption = hid::HidOpenOption::none;
    std::map<hid::HidDeviceId, Device> devices;
    hid::HidDeviceId nextId = 1;
    std::vector<SentReport> sent;
    int outputFailuresLeft = 0;
    int featureFailuresLeft = 0;
    // Bumped by close(): calls posted earlier find a different generation.
    std::shared_ptr<int> generation;
};
