// The HID library driving a scripted microphone through the scripted backend:
// start-up, device reports, parameter blocks and the end of a session.
#include "hid_library_fixture.h"

#include <ostream>
#include <sstream>

namespace
{
// One case of the start-up test: the product id the scripted microphone uses, and the status codes
// the library must raise, in order, up to the first parameter block.
struct StartupCase
{
    int productId;
    std::vector<int> statuses;
};

// Used by GoogleTest to print a failing case, e.g. "product 0x12E5".
void PrintTo (const StartupCase& c, std::ostream* os) { *os << "product 0x" << std::hex << std::uppercase << c.productId; }

class HidStartupTest : public HidLibraryTest, public ::testing::WithParamInterface<StartupCase>
{};
} // namespace

// Brings up either product and checks the status order. It checks that every report went out as a
// 64-byte output report, starting with the detect answer. It also checks that the library's copies
// of the block and the device information match the microphone's configuration.
TEST_P (HidStartupTest, PlugInReachesOnWithTheStatusesInOrder)
{
    ScriptedMic plugged (*manager, static_cast<std::uint16_t> (GetParam().productId));
    auto& mic = plugged.device;
    bringUp (plugged);

    EXPECT_EQ (statusCodes(), GetParam().statuses);

    // The first report is the detect answer, as a 64-byte output report with report ID 0.
    const auto& sent = manager->sentReports();
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent.front().type, hid::HidReportType::output);
    EXPECT_EQ (sent.front().reportId, 0);
    // The detect answer, padded with zeros to the 64-byte report size.
    std::vector<std::uint8_t> detect { 0xFF, 0x55, 0x02, 0x00, 0xEE, 0x10, 0x50, 0x43 };
    detect.resize (64, 0);
    EXPECT_EQ (sent.front().bytes, detect);
    for (const auto& report : sent)
        EXPECT_EQ (report.bytes.size(), 64u);

    // On: the library's copy holds the device's block, and the timer idles at 1 s.
    UIPara copy {};
    ASSERT_EQ (hid_GetUIPara (copy), 1);
    EXPECT_TRUE (std::equal (mic.config().block.begin(), mic.config().block.end(), copy.begin()));
    // The idle period after the first block; before it the timer runs at 100 ms, as the next test
    // shows.
    EXPECT_EQ (timerPeriod(), 1000);

    DeviceInfo info {};
    ASSERT_EQ (hid_GetDeviceInfo (info), 1);
    EXPECT_EQ (readDeviceInfoField (info.name), mic.config().name);
    EXPECT_EQ (readDeviceInfoField (info.model), mic.config().model);
    EXPECT_EQ (readDeviceInfoField (info.firmwareVersion), mic.config().firmware);
    EXPECT_EQ (readDeviceInfoField (info.hardwareVersion), mic.config().hardware);
    EXPECT_EQ (readDeviceInfoField (info.serialNumber), mic.config().serial);
}

// Product 0x12ED additionally raises peer info and link state between its two device-info
// statuses.
INSTANTIATE_TEST_SUITE_P (
    BothProducts, HidStartupTest,
    ::testing::Values (StartupCase { 0x12E5,
                                     { HID_STATUS_CONNECTED, HID_STATUS_DEVICE_INFO, HID_STATUS_DEVICE_INFO, HID_STATUS_NEW_PARA } },
                       StartupCase { 0x12ED,
                                     { HID_STATUS_CONNECTED,
                                       HID_STATUS_DEVICE_INFO,
                                       HID_STATUS_PEER_INFO,
                                       HID_STATUS_LINK_STATE,
                                       HID_STATUS_DEVICE_INFO,
                                       HID_STATUS_NEW_PARA } }),
    [] (const auto& testInfo) {
        // Names the cases "Product12E5" and "Product12ED".
        std::ostringstream name;
        name << "Product" << std::hex << std::uppercase << testInfo.param.productId;
        return name.str();
    });

// A silent microphone never answers, so start-up stays in detection. After connecting, the timer
// runs at 100 ms. Advancing 350 ms sends three more detect answers 100 ms apart, four reports in
// all.
TEST_F (HidLibraryTest, TimerRunsAt10MsFromConnectionThen100UntilTheFirstBlock)
{
    ScriptedMic plugged (*manager, 0x12E5);
    auto& mic = plugged.device;
    mic.faults().silent = true;
    plugged.plugIn();
    hid_Init();
    loop.drain();

    // Connected: the detect answer went out at once and re-armed the timer at 100 ms.
    ASSERT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_CONNECTED }));
    ASSERT_EQ (manager->sentReports().size(), 1u);
    EXPECT_EQ (timerPeriod(), 100);

    loop.advance (350);
    const auto& sent = manager->sentReports();
    ASSERT_EQ (sent.size(), 4u);
    EXPECT_DOUBLE_EQ (sent[1].timeMs - sent[0].timeMs, 100);
    EXPECT_DOUBLE_EQ (sent[3].timeMs - sent[2].timeMs, 100);
}

// hid_Init only posts the work for devices already present; nothing is raised or sent until the
// loop runs.
TEST_F (HidLibraryTest, DevicesPresentAtStartAreReportedOnlyAfterInitReturns)
{
    ScriptedMic plugged (*manager, 0x12E5);
    plugged.plugIn();

    hid_Init();
    EXPECT_TRUE (statuses.empty());
    EXPECT_TRUE (manager->sentReports().empty());

    loop.drain();
    EXPECT_EQ (statusCodes().front(), HID_STATUS_CONNECTED);
}

// After start-up, a repeated status or charge packet with unchanged values raises nothing the
// second time. The library's copy still takes the values.
TEST_F (HidLibraryTest, StatusChargeAndPeerReportsAfterOnRaiseOnlyOnChange)
{
    ScriptedMic plugged (*manager, 0x12E5);
    auto& mic = plugged.device;
    mic.config().peerName = "RX1";
    mic.config().peerSerialPart = "ABCDEFGHIJ";
    std::copy_n ("123", 3, mic.config().peerFirmware);
    std::copy_n ("456", 3, mic.config().peerHardware);
    bringUp (plugged);
    statuses.clear();

    // Battery 401, receiver state 1, transmitter state 2; the copy reads the battery back as 201.
    mic.setBattery (401, 1, 2);
    mic.sendStatus();
    loop.drain();
    mic.setBattery (401, 1, 2);
    mic.sendStatus(); // same values, new packet
    loop.drain();
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_BATTERY }));
    EXPECT_TRUE (output.contains ("hid_mfi_callback:bat(401),main_status(1),head_status(2)"));

    UIPara copy {};
    ASSERT_EQ (hid_GetUIPara (copy), 1);
    EXPECT_EQ (copy[ui_para::kBattery], 201);
    EXPECT_EQ (copy[ui_para::kReceiverState], 1);
    EXPECT_EQ (copy[ui_para::kTransmitterState], 2);

    statuses.clear();
    mic.setCharge (0);
    mic.sendCharge();
    loop.drain();
    mic.setCharge (0);
    mic.sendCharge();
    loop.drain();
    // Charge 0 from the device reads back as 1 in the copy.
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_CHARGE }));
    hid_GetUIPara (copy);
    EXPECT_EQ (copy[ui_para::kCharge], 1);

    statuses.clear();
    mic.setPeerLinked (true);
    mic.sendLinkState();
    loop.drain();
    // Peer info is raised before link state. The peer serial is its name followed by the
    // configured serial part.
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_PEER_INFO, HID_STATUS_LINK_STATE }));
    hid_GetUIPara (copy);
    EXPECT_EQ (copy[ui_para::kWirelessLink], 1);
    // The wired model keeps its block across a link change.
    EXPECT_TRUE (std::equal (mic.config().block.begin(), mic.config().block.end(), copy.begin()));

    DeviceInfo peer {};
    ASSERT_EQ (hid_GetPeerInfo (peer), 1);
    EXPECT_EQ (readDeviceInfoField (peer.name), "RX1");
    EXPECT_EQ (readDeviceInfoField (peer.model), "RX1");
    EXPECT_EQ (readDeviceInfoField (peer.firmwareVersion), "1.2.3");
    EXPECT_EQ (readDeviceInfoField (peer.hardwareVersion), "4.5.6");
    EXPECT_EQ (readDeviceInfoField (peer.serialNumber), "RX1ABCDEFGHIJ");

    // The link state clears the first-block flag: the next block announces the device again.
    statuses.clear();
    mic.sendParameterBlock();
    loop.drain();
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_DEVICE_INFO }));
}

// On 0x12ED a dropped link zeroes the first 23 bytes of the copy. The next block counts as new, so
// device info and new parameters are raised again.
TEST_F (HidLibraryTest, WirelessModelCountsTheBlockAfterALinkDropAsNew)
{
    ScriptedMic plugged (*manager, 0x12ED);
    auto& mic = plugged.device;
    bringUp (plugged);
    statuses.clear();

    mic.setPeerLinked (false);
    mic.sendLinkState();
    loop.drain();
    UIPara copy {};
    hid_GetUIPara (copy);
    EXPECT_TRUE (std::all_of (copy.begin(), copy.begin() + 23, [] (std::uint8_t b) { return b == 0; }));

    mic.sendParameterBlock();
    loop.drain();
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_LINK_STATE, HID_STATUS_DEVICE_INFO, HID_STATUS_NEW_PARA }));
}

TEST_F (HidLibraryTest, SendUIParaSendsTheExactPacketOnceAndTheEchoRaisesNothing)
{
    ScriptedMic plugged (*manager, 0x12E5);
    auto& mic = plugged.device;
    bringUp (plugged);
    statuses.clear();

    UIPara block {};
    ASSERT_EQ (hid_GetUIPara (block), 1);
    block[ui_para::kLevelSlider1] = 5;

    auto* reader = hid_GetReader();
    // Captured before the call, because the sent packet must carry exactly these sequence and ack
    // values.
    const auto sequence = reader->engine().GetSendSequence();
    const auto ack = reader->engine().GetPeerAck();
    const auto before = manager->sentReports().size();

    ASSERT_EQ (hid_SendUIPara (block), 1);

    // Sent within the call, before the device answers.
    const auto sent = reportsSince (before);
    ASSERT_GE (sent.size(), 1u);
    // Expected payload: command 0x04 followed by the first 22 bytes of the block.
    std::vector<std::uint8_t> vendor { 0x04 };
    vendor.insert (vendor.end(), block.begin(), block.begin() + 22);
    EXPECT_EQ (sent.front().bytes, sim::PadReport (sim::FrameDataPacket (sequence, ack, vendor)));
    EXPECT_EQ (sent.front().type, hid::HidReportType::output);

    // The device acknowledges and echoes the block: no status.
    loop.drain();
    loop.advance (2000);
    EXPECT_TRUE (statuses.empty());
    EXPECT_TRUE (output.contains ("ControlToAdvanced"));

    // Unchanged, or changed only in the status bytes: nothing is sent.
    const auto afterEcho = manager->sentReports().size();
    EXPECT_EQ (hid_SendUIPara (block), 1);
    auto statusOnly = block;
    // Battery and wireless link are status bytes; a block that differs only in them counts as
    // unchanged and is not sent.
    statusOnly[ui_para::kBattery] = 99;
    statusOnly[ui_para::kWirelessLink] = 1;
    EXPECT_EQ (hid_SendUIPara (statusOnly), 1);
    EXPECT_EQ (manager->sentReports().size(), afterEcho);
    EXPECT_TRUE (output.contains ("hid_SendUIPara same"));

    // A change made on the device raises 3 once.
    mic.config().block[ui_para::kVoiceMode] = 2;
    mic.sendParameterBlock();
    loop.drain();
    // The same block again under command 0x84 raises nothing more, so NEW_PARA appears once.
    mic.sendParameterBlock (0x84);
    loop.drain();
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_NEW_PARA }));
    UIPara copy {};
    hid_GetUIPara (copy);
    EXPECT_EQ (copy[ui_para::kVoiceMode], 2);
}

// Return codes: 0 without a library object and 0 without a linked device. A block that fails the
// check gets a negative code: -4 for index 3 at 9, -19 for a zero at index 18. Failing blocks send
// nothing and leave the library's copy as it was.
TEST_F (HidLibraryTest, SendUIParaReturnCodes)
{
    UIPara block {};
    std::copy (kDefaultAdvancedPara.begin(), kDefaultAdvancedPara.end(), block.begin());
    EXPECT_EQ (hid_SendUIPara (block), 0) << "no library object";

    hid_Init();
    loop.drain();
    EXPECT_EQ (hid_SendUIPara (block), 0) << "no device, not linked";

    ScriptedMic plugged (*manager, 0x12E5);
    plugged.plugIn();
    loop.advance (1000);

    UIPara copyBefore {};
    hid_GetUIPara (copyBefore);
    const auto before = manager->sentReports().size();

    auto bad = block;
    bad[3] = 9; // first level slider above its limit of 8
    EXPECT_EQ (hid_SendUIPara (bad), -4);
    auto zeroColours = block;
    zeroColours[18] = 0;
    EXPECT_EQ (hid_SendUIPara (zeroColours), -19);

    EXPECT_EQ (manager->sentReports().size(), before);
    UIPara copyAfter {};
    hid_GetUIPara (copyAfter);
    EXPECT_EQ (copyAfter, copyBefore);
    EXPECT_TRUE (output.contains ("hid_SendUIPara check fail"));
}

// A silent microphone: within 6 s the library connects, drops, connects once more, drops again and
// raises TIMEOUT. Its timer then stops (period 0).
TEST_F (HidLibraryTest, SilentDeviceReconnectsOnceThenTimesOutAndGoesQuiet)
{
    ScriptedMic plugged (*manager, 0x12E5);
    auto& mic = plugged.device;
    mic.faults().silent = true;
    bringUp (plugged, 6000);

    EXPECT_EQ (statusCodes(),
               (std::vector<int> { HID_STATUS_CONNECTED,
                                   HID_STATUS_DISCONNECTED,
                                   HID_STATUS_CONNECTED,
                                   HID_STATUS_DISCONNECTED,
                                   HID_STATUS_TIMEOUT }));
    EXPECT_EQ (timerPeriod(), 0);

    // After the time-out nothing is written and nothing raised, even when the
    // device starts talking again: it has to be re-plugged.
    const auto before = manager->sentReports().size();
    mic.faults().silent = false;
    plugged.sendRaw ({ 0xFF, 0x55, 0x02, 0x00, 0xEE, 0x10 });
    mic.setBattery (300, 1, 1);
    mic.sendStatus();
    loop.advance (5000);
    EXPECT_EQ (manager->sentReports().size(), before);
    // Still the five statuses listed above.
    EXPECT_EQ (statuses.size(), 5u);

    // Re-plugging starts afresh.
    plugged.unplug();
    loop.drain();
    statuses.clear();
    plugged.plugIn();
    loop.advance (1000);
    EXPECT_EQ (statusCodes(),
               (std::vector<int> { HID_STATUS_CONNECTED, HID_STATUS_DEVICE_INFO, HID_STATUS_DEVICE_INFO, HID_STATUS_NEW_PARA }));
}

// Unplugging mid-session raises DISCONNECTED and closes the node. It stops the reader, its thread
// and the timer, and the getters return 0. A new plug-in repeats the full start-up, and its first
// host packet is a detect answer.
TEST_F (HidLibraryTest, UnplugMidSessionDisconnectsAndTheNextPlugInStartsClean)
{
    ScriptedMic plugged (*manager, 0x12E5);
    auto& mic = plugged.device;
    bringUp (plugged);
    statuses.clear();

    const auto first = plugged.id();
    plugged.unplug();
    loop.drain();
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_DISCONNECTED }));
    EXPECT_FALSE (manager->isDeviceOpen (first));

    auto* reader = hid_GetReader();
    EXPECT_FALSE (reader->isConnected());
    EXPECT_FALSE (reader->isRunning());
    EXPECT_FALSE (reader->isThreadRunning());
    EXPECT_EQ (timerPeriod(), 0);
    UIPara copy {};
    EXPECT_EQ (hid_GetUIPara (copy), 0);
    DeviceInfo info {};
    EXPECT_EQ (hid_GetDeviceInfo (info), 0);

    const auto before = manager->sentReports().size();
    loop.advance (3000);
    EXPECT_EQ (manager->sentReports().size(), before);

    statuses.clear();
    const auto seenBefore = mic.hostPackets().size();
    plugged.plugIn();
    loop.advance (1000);
    EXPECT_EQ (statusCodes(),
               (std::vector<int> { HID_STATUS_CONNECTED, HID_STATUS_DEVICE_INFO, HID_STATUS_DEVICE_INFO, HID_STATUS_NEW_PARA }));
    ASSERT_GT (mic.hostPackets().size(), seenBefore);
    EXPECT_TRUE (mic.hostPackets()[seenBefore].detectAnswer);
}

// A rejected output report is sent once more as a feature report with report ID 0 and the same
// bytes, after a single 20 ms sleep. If that fails too, nothing further is tried: two reports in
// all.
TEST_F (HidLibraryTest, FailedOutputReportIsFollowedByOneFeatureReport20MsLater)
{
    ScriptedMic plugged (*manager, 0x12E5);
    bringUp (plugged);

    UIPara block {};
    hid_GetUIPara (block);
    block[ui_para::kDucking] = 2;

    manager->failNextReports (hid::HidReportType::output, 1);
    const auto before = manager->sentReports().size();
    // Cleared so that only the sleeps taken during the send are recorded.
    loop.sleeps.clear();
    ASSERT_EQ (hid_SendUIPara (block), 1);

    const auto sent = reportsSince (before);
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0].type, hid::HidReportType::output);
    EXPECT_FALSE (sent[0].accepted);
    EXPECT_EQ (sent[1].type, hid::HidReportType::feature);
    EXPECT_EQ (sent[1].reportId, 0);
    EXPECT_EQ (sent[1].bytes, sent[0].bytes);
    EXPECT_DOUBLE_EQ (sent[1].timeMs - sent[0].timeMs, 20);
    EXPECT_EQ (loop.sleeps, (std::vector<int> { 20 }));

    // When the feature report fails too, nothing more is tried.
    block[ui_para::kDucking] = 3;
    manager->failNextReports (hid::HidReportType::output, 1);
    manager->failNextReports (hid::HidReportType::feature, 1);
    const auto second = manager->sentReports().size();
    ASSERT_EQ (hid_SendUIPara (block), 1);
    EXPECT_EQ (reportsSince (second).size(), 2u);
}
