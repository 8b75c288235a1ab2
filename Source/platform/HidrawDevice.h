#pragma once

#include "platform/HidManager.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace hid
{

// The bytes a hidraw node takes for one report: the report ID, then the report
// of kHidOutputReportSize bytes, cut or padded with zeros.
using HidrawReportBuffer = std::array<std::uint8_t, 1 + kHidOutputReportSize>;
HidrawReportBuffer makeHidrawReport (std::uint8_t reportId, const std::uint8_t* data, std::size_t length);

// One open hidraw node. Its file descriptor sits on JUCE's event loop while it
// reads, so reports arrive on the message thread, in modal loops too.
class HidrawDevice
{
public:
    // Takes ownership of an open, non-blocking descriptor.
    explicit HidrawDevice (int fd);
    ~HidrawDevice();

    HidrawDevice (const HidrawDevice&) = delete;
    HidrawDevice& operator= (const HidrawDevice&) = delete;

    // Opens a node for reading and writing. With `exclusive`, the node is also
    // locked for this process; a lock already held elsewhere gives
    // kHidExclusiveAccess with the device open all the same. EACCES gives
    // kHidErrorNotPermitted.
    static HidResult open (const std::string& path, HidOpenOption option, std::unique_ptr<HidrawDevice>& result);

    // Delivers every report (at most kHidMaxInputReport bytes; longer ones come
    // cut) until stopReading(). When the device goes away (hang-up, I/O error,
    // end of file) reading stops first and `onGone` runs once.
    void startReading (HidInputReportCallback onReport, std::function<void()> onGone);
    void stopReading();
    bool isReading() const { return registered; }

    // An output report is written as report ID + bytes; a feature report goes
    // through the feature ioctl. Either succeeds only when the kernel took all.
    HidResult setReport (HidReportType type, std::uint8_t reportId, const std::uint8_t* data, std::size_t length);

    int getFd() const { return fd; }

private:
    void handleReadable();

    int fd = -1;
    bool registered = false;
    HidInputReportCallback reportCallback;
    std::function<void()> goneCallback;
    // Cleared when reading stops or the object dies; a callback already taken
    // off the event loop checks it before touching the object.
    std::shared_ptr<bool> readingToken;
};

} // namespace hid
