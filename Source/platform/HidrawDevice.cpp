/*
 * Wraps one hidraw file descriptor: it opens the node with an optional advisory lock, reads input
 * reports through JUCE's Linux event loop and sends output or feature reports. startReading
 * registers the descriptor with a callback guarded by a shared token. handleReadable drains every
 * pending report on each wake, and on hang-up or error it unregisters before telling the owner
 * that the device is gone. The destructor stops reading before it closes the descriptor.
 */
#include "platform/HidrawDevice.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace hid
{

HidrawReportBuffer makeHidrawReport (std::uint8_t reportId, const std::uint8_t* data, std::size_t length)
{
    // The buffer starts zeroed, so a report shorter than kHidOutputReportSize is padded and a null
    // `data` sends only zeros after the ID. For example, length 3 fills bytes 1–3 and leaves bytes
    // 4–64 zero, while length 100 keeps only the first 64 bytes.
    HidrawReportBuffer buffer {};
    buffer[0] = reportId;
    if (data != nullptr)
        std::copy_n (data, std::min<std::size_t> (length, kHidOutputReportSize), buffer.begin() + 1);
    return buffer;
}

HidrawDevice::HidrawDevice (int descriptor) : fd (descriptor) {}

HidrawDevice::~HidrawDevice()
{
    // This must come before close, because unregistering is keyed by the descriptor number, and
    // the system may hand that number out again once it is closed.
    stopReading();
    if (fd >= 0)
        ::close (fd);
}

HidResult HidrawDevice::open (const std::string& path, HidOpenOption option, std::unique_ptr<HidrawDevice>& result)
{
    result.reset();

    // The node is opened non-blocking, which handleReadable relies on to stop at EAGAIN instead of
    // waiting on an empty node.
    const int descriptor = ::open (path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return errno == EACCES || errno == EPERM ? kHidErrorNotPermitted : kHidErrorNoDevice;

    // The device is kept from here on, so with kHidExclusiveAccess the caller still gets an open
    // device in `result`.
    result = std::make_unique<HidrawDevice> (descriptor);

    // hidraw has no exclusive open of its own; an advisory lock keeps two
    // cooperating programs from driving the same microphone at once.
    if (option == HidOpenOption::exclusive && ::flock (descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return kHidExclusiveAccess;

    return kHidSuccess;
}

void HidrawDevice::startReading (HidInputReportCallback onReport, std::function<void()> onGone)
{
    // Drops any earlier registration and kills its token, so callbacks from a previous reading
    // session never reach this one.
    stopReading();
    if (fd < 0)
        return;

    reportCallback = std::move (onReport);
    goneCallback = std::move (onGone);
    readingToken = std::make_shared<bool> (true);
    registered = true;

    std::weak_ptr<bool> token = readingToken;
    juce::LinuxEventLoop::registerFdCallback (fd, [this, token] (int) {
        if (auto alive = token.lock(); alive != nullptr && *alive)
            handleReadable();
    });
}

void HidrawDevice::stopReading()
{
    if (readingToken != nullptr)
        *readingToken = false;
    readingToken.reset();

    if (registered)
    {
        registered = false;
        juce::LinuxEventLoop::unregisterFdCallback (fd);
    }
}

void HidrawDevice::handleReadable()
{
    // This local strong copy keeps the flag alive if the report callback calls stopReading or
    // deletes this object, so the flag can still be checked afterwards.
    const auto token = readingToken;

    for (;;)
    {
        std::uint8_t buffer[kHidMaxInputReport];
        // Each call reads one report of up to kHidMaxInputReport bytes. The loop keeps reading
        // until the node is empty, so one wake delivers every queued report.
        const auto count = ::read (fd, buffer, sizeof (buffer));

        if (count > 0)
        {
            if (reportCallback)
                reportCallback (buffer, static_cast<int> (count));
            // The callback may have stopped reading or destroyed this object.
            if (! *token)
                return;
            continue;
        }

        // A read cut short by a signal is simply retried.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;

        // Hang-up, I/O error or end of file: the device is gone. Leave the event
        // loop first, or a hung-up descriptor would wake every poll.
        auto gone = std::move (goneCallback);
        // goneCallback was moved out just above because gone() may destroy this object when the
        // manager erases the node; nothing after the call touches a member.
        stopReading();
        if (gone)
            gone();
        return;
    }
}

HidResult HidrawDevice::setReport (HidReportType type, std::uint8_t reportId, const std::uint8_t* data, std::size_t length)
{
    if (fd < 0)
        return kHidErrorNoDevice;

    auto buffer = makeHidrawReport (reportId, data, length);

    if (type == HidReportType::output)
    {
        // The write carries the full 65-byte buffer, report ID first; a short write counts as a
        // failure.
        const auto written = ::write (fd, buffer.data(), buffer.size());
        return written == static_cast<ssize_t> (buffer.size()) ? kHidSuccess : kHidErrorIo;
    }

    // The feature ioctl takes the same buffer, with its length encoded in the request.
    const int result = ::ioctl (fd, HIDIOCSFEATURE (buffer.size()), buffer.data());
    return result >= 0 ? kHidSuccess : kHidErrorIo;
}

} // namespace hid
