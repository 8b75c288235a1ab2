// The hidraw node wrapper on JUCE's event loop. A SOCK_SEQPACKET socket pair
// stands in for the node: like hidraw it keeps report boundaries, cuts a long
// message to the reader's buffer and hangs up when the other side goes away.
#include "MessageDrain.h"
#include "platform/HidrawDevice.h"
#include "platform/HidrawUdevManager.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

using namespace hid;

namespace
{
class HidrawDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        int fds[2];
        // SOCK_SEQPACKET keeps each send as one report. Nonblocking means a read with nothing
        // pending returns at once instead of stalling the message thread.
        ASSERT_EQ (::socketpair (AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
        // fds[0] is handed to the device; TearDown closes only the peer end.
        device = std::make_unique<HidrawDevice> (fds[0]);
        peer = fds[1];
    }

    void TearDown() override
    {
        // The device goes first, so closing the peer afterwards cannot reach a live device's
        // reader.
        device.reset();
        // peer is -1 when a test has already closed it to cause a hang-up.
        if (peer >= 0)
            ::close (peer);
    }

    void peerSends (std::size_t length, std::uint8_t first)
    {
        std::vector<std::uint8_t> bytes (length);
        // Bytes count up from first and wrap modulo 256. For example, peerSends (3, 7) sends 7, 8,
        // 9.
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<std::uint8_t> (first + i);
        // One send is one datagram, so the whole buffer must go out in a single call.
        ASSERT_EQ (::send (peer, bytes.data(), bytes.size(), 0), static_cast<ssize_t> (length));
    }

    // Keeps the JUCE message manager alive for the whole fixture; the device is built in SetUp and
    // reset in TearDown, both inside its lifetime.
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<HidrawDevice> device;
    int peer = -1;
    std::vector<std::vector<std::uint8_t>> reports;
    int goneCount = 0;
};
} // namespace

TEST_F (HidrawDeviceTest, DeliversEachReportOnTheMessageThreadCutTo128Bytes)
{
    bool allOnMessageThread = true;
    device->startReading (
        [&] (const std::uint8_t* data, int length) {
            allOnMessageThread = allOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
            reports.emplace_back (data, data + length);
        },
        [&] { ++goneCount; });

    peerSends (5, 1);
    peerSends (64, 10);
    peerSends (200, 0);
    EXPECT_TRUE (DispatchUntil ([&] { return reports.size() >= 3; }));
    // Runs whatever is still queued after the three reports, so a stray fourth delivery or hang-up
    // would show in the checks below.
    EXPECT_TRUE (DrainMessages());

    ASSERT_EQ (reports.size(), 3u);
    EXPECT_EQ (reports[0], (std::vector<std::uint8_t> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ (reports[1].size(), 64u);
    EXPECT_EQ (reports[2].size(), 128u);
    // The third datagram holds 0..199; cut to 128 bytes, the last byte kept is 127.
    EXPECT_EQ (reports[2][127], 127);
    EXPECT_TRUE (allOnMessageThread);
    EXPECT_EQ (goneCount, 0);
}

TEST_F (HidrawDeviceTest, HangUpStopsReadingAndReportsGoneOnce)
{
    device->startReading ([&] (const std::uint8_t* data, int length) { reports.emplace_back (data, data + length); }, [&] { ++goneCount; });

    // These three bytes are queued before the close and still arrive as the one report counted
    // below.
    peerSends (3, 7);
    ::close (peer);
    // Marks the peer as closed so TearDown does not close it twice.
    peer = -1;
    EXPECT_TRUE (DispatchUntil ([&] { return goneCount > 0; }));

    EXPECT_EQ (reports.size(), 1u);
    EXPECT_EQ (goneCount, 1);
    EXPECT_FALSE (device->isReading());

    // The hung-up descriptor is off the loop: more turns neither spin on it nor report again.
    EXPECT_TRUE (DrainMessages());
    EXPECT_EQ (goneCount, 1);
}

TEST_F (HidrawDeviceTest, TheReportCallbackMayDestroyTheDevice)
{
    device->startReading (
        [&] (const std::uint8_t* data, int length) {
            reports.emplace_back (data, data + length);
            // Destroys the device from inside its own callback; the second datagram must then
            // never be delivered.
            device.reset();
        },
        [&] { ++goneCount; });

    peerSends (4, 1);
    peerSends (4, 9);
    EXPECT_TRUE (DispatchUntil ([&] { return ! reports.empty(); }));
    EXPECT_TRUE (DrainMessages());

    EXPECT_EQ (reports.size(), 1u);
    EXPECT_EQ (device, nullptr);
    EXPECT_EQ (goneCount, 0);
}

TEST_F (HidrawDeviceTest, StoppedDeviceDeliversNothing)
{
    device->startReading ([&] (const std::uint8_t* data, int length) { reports.emplace_back (data, data + length); }, [&] { ++goneCount; });
    // Stopping straight after starting: the four bytes sent next stay unread in the socket.
    device->stopReading();
    peerSends (4, 1);
    EXPECT_TRUE (DrainMessages());
    EXPECT_TRUE (reports.empty());
}

TEST_F (HidrawDeviceTest, OutputReportIsIdPlus64BytesAndFeatureFailureIsReported)
{
    const std::uint8_t packet[] { 0xFF, 0x5A, 0x00, 0x09 };
    EXPECT_EQ (device->setReport (HidReportType::output, 0, packet, sizeof (packet)), kHidSuccess);

    std::uint8_t received[128] {};
    // The output report goes out as one 65-byte datagram, the id 0 followed by the 4 packet bytes
    // padded to 64; received[64] is the last padding byte.
    ASSERT_EQ (::recv (peer, received, sizeof (received), 0), 65);
    EXPECT_EQ (received[0], 0);
    EXPECT_EQ (received[1], 0xFF);
    EXPECT_EQ (received[4], 0x09);
    EXPECT_EQ (received[64], 0);

    // A socket knows no feature ioctl: the failure must come back, not be swallowed.
    EXPECT_EQ (device->setReport (HidReportType::feature, 0, packet, sizeof (packet)), kHidErrorIo);
}

TEST (HidrawDeviceOpen, ALockHeldElsewhereStillGivesAUsableDevice)
{
    char path[] = "/tmp/hidraw_lock_XXXXXX";
    const int fd = ::mkstemp (path);
    ASSERT_GE (fd, 0);
    ::close (fd);

    std::unique_ptr<HidrawDevice> first, second, shared;
    EXPECT_EQ (HidrawDevice::open (path, HidOpenOption::exclusive, first), kHidSuccess);
    // A lock held by first gives kHidExclusiveAccess, yet the device is still handed back; an open
    // without exclusive succeeds too.
    EXPECT_EQ (HidrawDevice::open (path, HidOpenOption::exclusive, second), kHidExclusiveAccess);
    EXPECT_NE (second, nullptr);
    EXPECT_EQ (HidrawDevice::open (path, HidOpenOption::none, shared), kHidSuccess);

    std::unique_ptr<HidrawDevice> missing;
    // A path that does not exist gives kHidErrorNoDevice and leaves the output empty.
    EXPECT_EQ (HidrawDevice::open (std::string (path) + ".missing", HidOpenOption::exclusive, missing), kHidErrorNoDevice);
    EXPECT_EQ (missing, nullptr);

    // Root ignores file modes, so the denied case is checked only for other users.
    if (::geteuid() != 0)
    {
        ::chmod (path, 0);
        std::unique_ptr<HidrawDevice> denied;
        EXPECT_EQ (HidrawDevice::open (path, HidOpenOption::none, denied), kHidErrorNotPermitted);
    }
    ::unlink (path);
}

// No udev daemon or hidraw nodes here: the manager must still open, find
// nothing, announce nothing and close cleanly.
TEST (HidrawUdevManager, OpensAndClosesWithoutDevices)
{
    juce::ScopedJuceInitialiser_GUI juce;
    HidrawUdevManager manager;
    int added = 0;
    manager.setDeviceCallbacks ([&] (HidDeviceId) { ++added; }, [] (HidDeviceId) {});
    // Vendor 0x0416, products 0x12E5 and 0x12ED, usage page 0x8C: the same matching used in the
    // parser tests.
    manager.setMatching ({ 0x0416, { 0x12E5, 0x12ED }, 0x8C });

    EXPECT_EQ (manager.open (HidOpenOption::none), kHidSuccess);
    EXPECT_TRUE (manager.isOpen());
    EXPECT_TRUE (DrainMessages());
    EXPECT_EQ (added, 0);
    // No device was ever announced, so id 42 is unknown to both openDevice and setReport.
    EXPECT_EQ (manager.openDevice (42, HidOpenOption::exclusive, {}), kHidErrorNoDevice);
    EXPECT_EQ (manager.setReport (42, HidReportType::output, 0, nullptr, 0), kHidErrorNoDevice);
    manager.close();
    EXPECT_FALSE (manager.isOpen());
}
