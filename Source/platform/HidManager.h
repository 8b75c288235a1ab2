#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The operating system's HID service as the device transport sees it: find the
// devices that match, announce arrivals and removals, open one device, take its
// input reports and send it output or feature reports.
//
// Every callback a manager makes runs on the message thread, and never from
// inside the call that caused it: devices already present when the manager opens
// are announced on a later turn of the message loop, so a caller that is still
// setting itself up cannot miss or be re-entered by them.

namespace hid
{

// Identifies one device for as long as the manager knows it. Never 0; a device
// that leaves and comes back gets a new id.
using HidDeviceId = std::uint64_t;
constexpr HidDeviceId kNoHidDevice = 0;

// Results of the manager's opens and writes. kHidSuccess means done; a device
// open that reports kHidExclusiveAccess found the device already held by someone
// else, and the device is open and usable all the same.
using HidResult = std::uint32_t;
constexpr HidResult kHidSuccess = 0;
constexpr HidResult kHidExclusiveAccess = 0xE00002C5;
constexpr HidResult kHidErrorNotPermitted = 0xE0000101; // no access to the device node
constexpr HidResult kHidErrorNoDevice = 0xE0000102;     // the device is unknown or gone
constexpr HidResult kHidErrorIo = 0xE0000103;           // the operating system refused the transfer
constexpr HidResult kHidErrorUnavailable = 0xE0000104;  // the HID service itself cannot be reached

enum class HidReportType
{
    output = 1,
    feature = 2
};

enum class HidOpenOption
{
    none,
    exclusive // hold the device (or, for the manager, the watch) for this process alone
};

// Which devices reach the arrival callback. A device matches when its vendor is
// `vendorId`, its product is in `productIds` and one of its top-level
// collections lies on `usagePage`.
struct HidMatching
{
    int vendorId = 0;
    std::vector<int> productIds;
    int usagePage = 0;
};

// What the manager knows about a device; numbers it cannot read are 0.
struct HidDeviceProperties
{
    int vendorId = 0;
    int productId = 0;
    int primaryUsagePage = 0;       // page of the first top-level collection
    std::vector<int> topLevelPages; // pages of all top-level collections, in order
    std::string path;               // where the device lives, for log lines
};

bool matchesHidDevice (const HidMatching& matching, const HidDeviceProperties& device);

// Receives one input report: at most kHidMaxInputReport bytes, length above 0.
using HidInputReportCallback = std::function<void (const std::uint8_t* data, int length)>;
using HidDeviceCallback = std::function<void (HidDeviceId)>;

constexpr int kHidMaxInputReport = 128;
constexpr int kHidOutputReportSize = 64;

class HidManager
{
public:
    virtual ~HidManager() = default;

    // Where arrivals and removals go; set before open(). Removal is announced
    // for every known device that leaves, opened or not.
    virtual void setDeviceCallbacks (HidDeviceCallback added, HidDeviceCallback removed) = 0;
    virtual void setMatching (HidMatching matching) = 0;

    // Starts watching. Devices already present are announced asynchronously.
    virtual HidResult open (HidOpenOption option) = 0;
    // Stops watching and closes every device opened through the manager. No
    // callback follows, not even one already on its way.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual HidDeviceProperties getProperties (HidDeviceId device) const = 0;

    // Opens the device and delivers its input reports to `onReport` until
    // closeDevice(), the device's removal or close().
    virtual HidResult openDevice (HidDeviceId device, HidOpenOption option, HidInputReportCallback onReport) = 0;
    virtual void closeDevice (HidDeviceId device) = 0;

    // Sends one report of `length` bytes with the report ID in front.
    virtual HidResult setReport (HidDeviceId device, HidReportType type, std::uint8_t reportId, const std::uint8_t* data,
                                 std::size_t length) = 0;
};

} // namespace hid
