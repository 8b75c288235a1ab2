// The transport's choices: which devices it opens, what happens to a device it
// replaces or loses, which reports reach the engine, and what the library does
// without a device.
#include "hid_library_fixture.h"

namespace
{
// `spec` builds a device description with the given product id and top-level usage pages. Its
// primary page defaults to 0x8C, and every other field keeps the spec's default, such as the
// vendor id.
ScriptedHidManager::DeviceSpec spec (int productId, std::vector<int> pages = { 0x8C })
{
    ScriptedHidManager::DeviceSpec s;
    s.productId = productId;
    s.topLevelPages = std::move (pages);
    return s;
}

const std::vector<std::uint8_t>& kDetect = sim::DetectBytes();
} // namespace

TEST_F (HidLibraryTest, OpensOnlyTheMicrophonesLinkInterface)
{
    hid_Init();
    loop.drain();

    // Each of these four devices differs from the opened one in a single way. The differences are:
    // no 0x8C page, 0x8C only as the second page, another product id, and another vendor id.
    const auto consumerOnly = manager->plugIn (spec (0x12E5, { 0x0C }));
    // Matches on its second collection, but its primary page is the consumer page.
    const auto consumerFirst = manager->plugIn (spec (0x12E5, { 0x0C, 0x8C }));
    const auto otherProduct = manager->plugIn (spec (0x12E1));
    auto otherVendor = spec (0x12E5);
    otherVendor.vendorId = 0x0417;
    const auto foreign = manager->plugIn (otherVendor);
    loop.drain();

    for (auto id : { consumerOnly, consumerFirst, otherProduct, foreign })
        EXPECT_EQ (manager->timesOpened (id), 0) << id;
    EXPECT_TRUE (statuses.empty());

    // 0x8C as the first page together with the default vendor and 0x12E5 is what gets opened. The
    // open is exclusive, and it raises exactly one CONNECTED.
    const auto link = manager->plugIn (spec (0x12E5, { 0x8C, 0x0C }));
    loop.drain();
    EXPECT_TRUE (manager->isDeviceOpen (link));
    EXPECT_EQ (manager->lastOpenOption(), hid::HidOpenOption::exclusive);
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_CONNECTED }));
}

TEST_F (HidLibraryTest, ADeviceHeldElsewhereIsUsedAndAFailedOpenIsSkipped)
{
    hid_Init();
    loop.drain();

    auto refused = spec (0x12E5);
    // A refused open raises NO_PERMISSION and logs the refusal. The library stays without a device
    // and keeps waiting for the next one.
    refused.openResult = hid::kHidErrorNotPermitted;
    manager->plugIn (refused);
    loop.drain();
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_NO_PERMISSION }));
    EXPECT_TRUE (logger.lines().joinIntoString ("\n").contains ("HID HA: no permission to open"));
    statuses.clear();

    // A microphone that opens ends the refusal before its session starts.
    auto held = spec (0x12ED);
    // An open that reports exclusive access held elsewhere still counts as opened.
    held.openResult = hid::kHidExclusiveAccess;
    const auto id = manager->plugIn (held);
    loop.drain();
    EXPECT_TRUE (manager->isDeviceOpen (id));
    EXPECT_EQ (statuses, (std::vector<std::pair<int, int>> { { HID_STATUS_NO_PERMISSION, 0 }, { HID_STATUS_CONNECTED, 0 } }));
    // The engine's product index becomes 2 for 0x12ED.
    EXPECT_EQ (hid_GetReader()->engine().GetProductIndex(), 2);
}

TEST_F (HidLibraryTest, TheSameDeviceAnnouncedTwiceConnectsOnce)
{
    ScriptedMic mic (*manager, 0x12E5);
    bringUp (mic);
    statuses.clear();

    // `HidDeviceAdded` is called directly for the device that is already open. It raises no
    // status, does not open the device a second time, and logs the skip.
    hid_GetReader()->transport().HidDeviceAdded (mic.id());
    EXPECT_TRUE (statuses.empty());
    EXPECT_EQ (manager->timesOpened (mic.id()), 1);
    EXPECT_TRUE (logger.lines().contains ("HID HA: already opened, skip"));
}

TEST_F (HidLibraryTest, ASecondMicrophoneReplacesTheFirstWhichIsClosed)
{
    ScriptedMic first (*manager, 0x12E5);
    bringUp (first);
    statuses.clear();

    // A newly matching device takes over. The old one is closed, and the transport's current
    // device becomes the new id.
    const auto second = manager->plugIn (spec (0x12ED));
    loop.drain();

    EXPECT_FALSE (manager->isDeviceOpen (first.id()));
    EXPECT_TRUE (manager->isDeviceOpen (second));
    EXPECT_EQ (hid_GetReader()->transport().getCurrentDevice(), second);
    // The first device's session ends before the second one's starts.
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_DISCONNECTED, HID_STATUS_CONNECTED }));
    EXPECT_EQ (hid_GetReader()->engine().GetProductIndex(), 2);

    // The replaced device leaving later changes nothing.
    statuses.clear();
    // The transport no longer tracks the replaced device. Its removal therefore raises nothing,
    // and the link stays connected.
    first.unplug();
    loop.drain();
    EXPECT_TRUE (statuses.empty());
    EXPECT_TRUE (hid_GetReader()->isConnected());
}

TEST_F (HidLibraryTest, RemovalOfAnotherDeviceOrWhileClosingChangesNothing)
{
    ScriptedMic mic (*manager, 0x12E5);
    bringUp (mic);
    // This device has 0x0C as its primary page, so it is never opened. Unplugging it must not
    // touch the current session.
    const auto bystander = manager->plugIn (spec (0x12E5, { 0x0C, 0x8C }));
    loop.drain();
    statuses.clear();

    manager->unplug (bystander);
    loop.drain();
    EXPECT_TRUE (statuses.empty());
    EXPECT_TRUE (hid_GetReader()->isConnected());

    // While the transport is marked as closing, removing even the current device neither reports
    // nor closes it.
    hid_GetReader()->transport().setClosing (true);
    hid_GetReader()->transport().HidDeviceRemoved (mic.id());
    EXPECT_TRUE (statuses.empty());
    EXPECT_TRUE (manager->isDeviceOpen (mic.id()));
}

TEST_F (HidLibraryTest, OnlyReportsOf1To127BytesReachTheEngine)
{
    ScriptedMic mic (*manager, 0x12E5);
    // Silencing the mic keeps its own traffic out of the report count. Only the engine's answers
    // to the detect sequence are counted.
    mic.device.faults().silent = true;
    bringUp (mic, 0);

    // A detect sequence makes the engine answer at once, so each length that
    // reaches it shows up as one more report sent.
    struct Case
    {
        int length;
        bool reachesEngine;
    };
    for (const auto& c :
         { Case { 0, false }, Case { 6, true }, Case { 64, true }, Case { 127, true }, Case { 128, false }, Case { 200, false } })
    {
        // The vector is never shorter than six bytes, so the detect bytes can be copied in even
        // when the length passed is 0.
        std::vector<std::uint8_t> report (static_cast<std::size_t> (std::max (c.length, 6)), 0);
        std::copy (kDetect.begin(), kDetect.end(), report.begin());
        // Never repeat the previous report, which the engine would ignore.
        if (c.length >= 7)
            report[6] = static_cast<std::uint8_t> (c.length);

        const auto before = manager->sentReports().size();
        // The report enters where the transport would hand it on. Draining then delivers the
        // posted work, so any answer has gone out before the count is taken.
        onHidDataFromIOKit (report.data(), c.length, nullptr);
        loop.drain();
        // Lengths 0, 128 and 200 add no report, while 6, 64 and 127 each add exactly one.
        EXPECT_EQ (manager->sentReports().size() - before, c.reachesEngine ? 1u : 0u) << c.length;
    }
}

TEST_F (HidLibraryTest, TheTransportPassesAtMost128BytesOfAReport)
{
    ScriptedMic mic (*manager, 0x12E5);
    mic.device.faults().silent = true;
    bringUp (mic, 0);

    // The callback has no captures, so the lengths live in a static that the callback can reach.
    // They are cleared first in case an earlier run left values behind.
    static std::vector<int> lengths;
    lengths.clear();
    hid_GetReader()->transport().setDataCallback ([] (const std::uint8_t*, std::int32_t length, void*) { lengths.push_back (length); },
                                                  nullptr);
    // A 200-byte report is passed on as 128 bytes. A report from an unknown device id is dropped,
    // and so is one with zero length.
    hid_GetReader()->transport().InputReportCallback (mic.id(), std::vector<std::uint8_t> (200, 1).data(), 200);
    hid_GetReader()->transport().InputReportCallback (mic.id(), std::vector<std::uint8_t> (5, 1).data(), 5);
    hid_GetReader()->transport().InputReportCallback (mic.id() + 100, std::vector<std::uint8_t> (5, 1).data(), 5);
    hid_GetReader()->transport().InputReportCallback (mic.id(), std::vector<std::uint8_t> (5, 1).data(), 0);
    // Not parsed inside the transport's callback, but on a later turn.
    EXPECT_TRUE (lengths.empty());
    loop.drain();
    // Only the 200-byte and the 5-byte reports from the current device arrive, in the order they
    // were given.
    EXPECT_EQ (lengths, (std::vector<int> { 128, 5 }));
}

TEST_F (HidLibraryTest, APostedReportNeverReachesAClosedOrRestartedLibrary)
{
    ScriptedMic mic (*manager, 0x12E5);
    mic.device.faults().silent = true;
    bringUp (mic, 0);
    const auto before = manager->sentReports().size();

    mic.sendRaw (kDetect);
    loop.drain();
    EXPECT_EQ (manager->sentReports().size(), before + 1) << "the detect sequence reaches the engine";

    // In flight while the library closes: dropped, and no crash.
    hid_GetReader()->transport().InputReportCallback (mic.id(), kDetect.data(), static_cast<int> (kDetect.size()));
    onHidDataFromIOKit (kDetect.data(), static_cast<std::int32_t> (kDetect.size()), nullptr);
    hid_Close();
    ASSERT_GT (loop.pending(), 0u);
    loop.drain();

    // In flight while the library closes and starts again: the new library's
    // engine never sees the old connection's report.
    hid_Init();
    loop.drain();
    const auto restarted = manager->sentReports().size();
    // A report is queued, and then the library is closed and started again before the loop runs
    // it.
    onHidDataFromIOKit (kDetect.data(), static_cast<std::int32_t> (kDetect.size()), nullptr);
    hid_Close();
    hid_Init();
    loop.drain();
    // Only the new connection's own first packet went out.
    EXPECT_EQ (manager->sentReports().size(), restarted + 1);
}

TEST_F (HidLibraryTest, EntryPointsDoNothingWithoutADevice)
{
    // Before `hid_Init` there is no library object, so even this call returns 0.
    EXPECT_EQ (hid_SetEnv (3, 0), 0) << "no library object";
    hid_Init();
    loop.drain();

    P37Setting setting {};
    P37Mic mic {};
    P37Reb reb {};
    P37Echo echo {};
    std::uint8_t flag = 9;
    std::uint8_t runBase[10] {};

    // With a library object but no device, every setter and device query here returns 0.
    EXPECT_EQ (hid_SetEnv (3, 0), 0);
    EXPECT_EQ (hid_SetDefault (6, 0), 0);
    EXPECT_EQ (hid_SetP37Mic (mic), 0);
    EXPECT_EQ (hid_SetP37Reb (reb), 0);
    EXPECT_EQ (hid_SetP37Echo (echo), 0);
    EXPECT_EQ (hid_SetP37Setting (setting), 0);
    EXPECT_EQ (hid_SaveP37Setting(), 0);
    EXPECT_EQ (hid_GetRunBase(), 0);
    EXPECT_EQ (hid_SetMic48VFlag(), 0);
    EXPECT_EQ (hid_SetRunBase ({ 1, 2, 3, 4, 5, 6, 7 }), 0);
    EXPECT_EQ (hid_GetRunBaseData (runBase), 0);
    EXPECT_EQ (hid_GetUpdateInfo (nullptr, nullptr, nullptr, nullptr), 0);
    // Reads that need only the object still answer.
    EXPECT_EQ (hid_GetMic48VFlag (&flag), 1);
    EXPECT_EQ (flag, 0);
    EXPECT_EQ (hid_GetP37Setting (setting), 1);
    EXPECT_EQ (hid_Reserved21 (0, 0), 1);
    EXPECT_EQ (hid_Reserved5(), 0);
    // The engine is still in its detect state with nothing queued to send. The refused calls left
    // no trace behind them.
    EXPECT_EQ (hid_GetReader()->engine().GetState(), MFI_STATE_DETECT);
    EXPECT_EQ (hid_GetReader()->engine().GetOutputLength(), 0);

    // So the next start-up is the ordinary one.
    ScriptedMic device (*manager, 0x12E5);
    device.plugIn();
    loop.advance (1000);
    EXPECT_EQ (statusCodes(),
               (std::vector<int> { HID_STATUS_CONNECTED, HID_STATUS_DEVICE_INFO, HID_STATUS_DEVICE_INFO, HID_STATUS_NEW_PARA }));
}

TEST_F (HidLibraryTest, EntryPointsReachTheDeviceWhenOn)
{
    ScriptedMic mic (*manager, 0x12E5);
    bringUp (mic);

    // The last sent report is parsed into a host packet. A report that does not parse yields a
    // default `HostPacket`'s payload, so the comparison fails instead of throwing.
    auto lastVendor = [this] { return sim::ParseHostPacket (manager->sentReports().back().bytes).value_or (sim::HostPacket {}).payload; };

    auto before = manager->sentReports().size();
    // `hid_SetEnv` returns 1 even for environment 5. The return value shows that the library took
    // the call, not that a packet went out.
    EXPECT_EQ (hid_SetEnv (5, 0), 1);
    EXPECT_EQ (manager->sentReports().size(), before) << "environment 5 is refused by the engine";
    EXPECT_EQ (hid_SetEnv (3, 0), 1);
    EXPECT_EQ (lastVendor(), (std::vector<std::uint8_t> { 0x2E, 0x03, 0x00 }));

    before = manager->sentReports().size();
    // `SetDefault (6, 1)` sends nothing. `SetDefault (6, 0)` sends 0x04 followed by the whole
    // default advanced block.
    EXPECT_EQ (hid_SetDefault (6, 1), 1);
    EXPECT_EQ (manager->sentReports().size(), before);
    EXPECT_EQ (hid_SetDefault (6, 0), 1);
    std::vector<std::uint8_t> defaults { 0x04 };
    defaults.insert (defaults.end(), kDefaultAdvancedPara.begin(), kDefaultAdvancedPara.end());
    EXPECT_EQ (lastVendor(), defaults);

    EXPECT_EQ (hid_SetMic48VFlag(), 1);
    EXPECT_EQ (lastVendor(), (std::vector<std::uint8_t> { 0x3C, 0x01 }));

    // The outputs are preset to non-zero values. This shows that the call writes progress 0 and
    // reserved 0, and copies the configured firmware text.
    std::uint16_t progress = 7;
    char firmware[64], hardware[64];
    std::uint8_t reserved = 9;
    EXPECT_EQ (hid_GetUpdateInfo (&progress, firmware, hardware, &reserved), 1);
    EXPECT_EQ (progress, 0);
    EXPECT_STREQ (firmware, mic.device.config().firmware.c_str());
    EXPECT_EQ (reserved, 0);
}

TEST (DeviceInfoRecord, FieldsAreCutToFitAndNeverRunIntoEachOther)
{
    const std::string longName (60, 'N');
    // The hardware text keeps its embedded zero: five characters, "1.0", a zero and 'x'. This
    // shows a reader stopping at the first zero.
    const auto info = makeDeviceInfo (longName, "QD4X", "", std::string ("1.0\0x", 5), "SN");

    // A 60-character name is cut to 49 characters, so byte 49 stays zero and the text never runs
    // into the next field.
    EXPECT_EQ (readDeviceInfoField (info.name), std::string (49, 'N'));
    EXPECT_EQ (info.name[49], 0);
    EXPECT_EQ (readDeviceInfoField (info.model), "QD4X");
    EXPECT_EQ (info.firmwareVersion[0], 0) << "an empty text leaves its field all zeros";
    EXPECT_EQ (readDeviceInfoField (info.hardwareVersion), "1.0") << "a reader stops at the first zero";
    EXPECT_EQ (readDeviceInfoField (info.serialNumber), "SN");

    // A field filled to all 50 bytes is read as 50 bytes.
    DeviceInfo full {};
    // With no zero byte anywhere in the field, the reader still stops at the field's 50 bytes.
    std::fill (std::begin (full.name), std::end (full.name), 'x');
    EXPECT_EQ (readDeviceInfoField (full.name).size(), 50u);
}

TEST_F (HidLibraryTest, ALongDeviceNameIsCutInTheDeviceInfo)
{
    ScriptedMic mic (*manager, 0x12E5);
    // The 60-character name set on the device arrives cut to 49 characters through
    // `hid_GetDeviceInfo`. The model, the next field, is unaffected.
    mic.device.config().name = std::string (60, 'M');
    bringUp (mic);

    DeviceInfo info {};
    ASSERT_EQ (hid_GetDeviceInfo (info), 1);
    EXPECT_EQ (readDeviceInfoField (info.name), std::string (49, 'M'));
    EXPECT_EQ (readDeviceInfoField (info.model), mic.device.config().model);
}
