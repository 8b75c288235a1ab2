#pragma once

#include "platform/HidManager.h"

#include <map>
#include <memory>
#include <string>

struct udev;
struct udev_device;
struct udev_monitor;

namespace hid
{

class HidrawDevice;

// The HID manager on Linux: hidraw nodes found with libudev. The udev monitor
// and every open node sit on JUCE's event loop, so arrivals, removals and
// reports are all handled on the message thread.
//
// open(exclusive) needs the udev monitor for hot-plug; when the monitor cannot
// be had (no udev daemon, no netlink in a container) it fails, and open(none)
// then settles for the devices present at start. A device is gone when the
// monitor says so or when its node hangs up, whichever comes first.
class HidrawUdevManager final : public HidManager
{
public:
    HidrawUdevManager();
    ~HidrawUdevManager() override;

    void setDeviceCallbacks (HidDeviceCallback added, HidDeviceCallback removed) override;
    void setMatching (HidMatching matching) override;

    HidResult open (HidOpenOption option) override;
    void close() override;
    bool isOpen() const override { return context != nullptr; }

    HidDeviceProperties getProperties (HidDeviceId device) const override;
    HidResult openDevice (HidDeviceId device, HidOpenOption option, HidInputReportCallback onReport) override;
    void closeDevice (HidDeviceId device) override;
    HidResult setReport (HidDeviceId device, HidReportType type, std::uint8_t reportId, const std::uint8_t* data,
                         std::size_t length) override;

private:
    struct Node
    {
        std::string syspath;
        std::string devnode;
        HidDeviceProperties properties;
        std::unique_ptr<HidrawDevice> device;
    };

    bool startMonitor();
    void stopMonitor();
    void handleMonitorEvent();
    // Returns the new node's id, or kNoHidDevice when it does not match.
    HidDeviceId addNode (udev_device* device);
    void announceArrivalLater (HidDeviceId id);
    void handleGone (HidDeviceId id);
    HidDeviceId findBySyspath (const std::string& syspath) const;

    HidDeviceCallback onAdded, onRemoved;
    HidMatching matching;

    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    int monitorFd = -1;

    std::map<HidDeviceId, Node> nodes;
    HidDeviceId nextId = 1;
    // Replaced on every close(), so calls posted before it, and a monitor
    // callback already taken off the event loop, find a dead token.
    std::shared_ptr<bool> openToken;
};

} // namespace hid
