// End to end: the HID library, the scripted backend and the simulated microphone.
#include "hid_library_fixture.h"

#include "MessageDrain.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class HidSimMicTest : public HidLibraryTest
{
protected:
    void SetUp() override
    {
        HidLibraryTest::SetUp();
        // The mic is made here with product id 0x12E5 so that a test can change `config()` before
        // `start()` plugs it in. The tests below read 0x12E5 as wired and 0x12ED as wireless.
        mic = std::make_unique<ScriptedMic> (*manager, 0x12E5);
    }

    void start (std::uint16_t productId)
    {
        // The product id is set before `plugIn()` so the device announces the chosen id when it
        // arrives.
        mic->device.config().productId = productId;
        hid_Init();
        // The library is started and its posted start-up work is run while no device is present.
        // The connection therefore comes from the plug-in event, not from `hid_Init`.
        loop.drain();
        mic->plugIn();
        // Advancing the scripted loop by 1500 gives the whole start-up exchange time to finish
        // before a test checks the statuses.
        loop.advance (1500);
    }

    void TearDown() override
    {
        // The library is torn down first, while the scripted mic still exists. The mic is
        // destroyed only after that.
        HidLibraryTest::TearDown();
        mic.reset();
    }

    std::unique_ptr<ScriptedMic> mic;
};

// These four statuses, in this order, are what a 0x12E5 start-up raises. They are used again after
// a replug.
const std::vector<int> kOnWired { HID_STATUS_CONNECTED, HID_STATUS_DEVICE_INFO, HID_STATUS_DEVICE_INFO, HID_STATUS_NEW_PARA };
} // namespace

TEST_F (HidSimMicTest, WiredMicrophoneComesOnAndReportsItsState)
{
    start (0x12E5);

    // The microphone's own detect sequence may restart the link once; the
    // statuses still arrive in the start-up's order.
    EXPECT_EQ (statusCodes(), kOnWired);
    EXPECT_TRUE (mic->device.identificationAccepted());
    EXPECT_TRUE (mic->device.eaSessionOpen());
    EXPECT_EQ (timerPeriod(), 1000);

    UIPara copy {};
    ASSERT_EQ (hid_GetUIPara (copy), 1);
    // Every byte of the block read back must equal the mic's configured block.
    EXPECT_TRUE (std::equal (mic->device.config().block.begin(), mic->device.config().block.end(), copy.begin()));

    DeviceInfo info {};
    ASSERT_EQ (hid_GetDeviceInfo (info), 1);
    EXPECT_EQ (readDeviceInfoField (info.name), mic->device.config().name);
    EXPECT_EQ (readDeviceInfoField (info.model), mic->device.config().model);
    EXPECT_EQ (readDeviceInfoField (info.serialNumber), mic->device.config().serial);

    statuses.clear();
    // The library stores values that differ from the raw ones sent. A battery reading of 401 comes
    // back as 201 in `kBattery`, and a charge of 3 comes back as 4 in `kCharge`.
    mic->device.setBattery (401, 1, 2);
    mic->device.sendStatus();
    mic->device.setCharge (3);
    mic->device.sendCharge();
    loop.advance (1000);
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_BATTERY, HID_STATUS_CHARGE }));
    hid_GetUIPara (copy);
    EXPECT_EQ (copy[ui_para::kBattery], 201);
    EXPECT_EQ (copy[ui_para::kCharge], 4);
}

TEST_F (HidSimMicTest, WirelessMicrophoneComesOnWithItsPeer)
{
    start (0x12ED);

    // Compared with the wired order, a 0x12ED start-up adds peer info and link state between the
    // two device-info statuses.
    EXPECT_EQ (statusCodes(),
               (std::vector<int> { HID_STATUS_CONNECTED,
                                   HID_STATUS_DEVICE_INFO,
                                   HID_STATUS_PEER_INFO,
                                   HID_STATUS_LINK_STATE,
                                   HID_STATUS_DEVICE_INFO,
                                   HID_STATUS_NEW_PARA }));
    DeviceInfo peer {};
    ASSERT_EQ (hid_GetPeerInfo (peer), 1);
    EXPECT_EQ (readDeviceInfoField (peer.name), mic->device.config().peerName);
    EXPECT_EQ (readDeviceInfoField (peer.firmwareVersion), "1.0.2");
}

TEST_F (HidSimMicTest, ABlockSentReachesTheMicrophoneAndItsEchoRaisesNothing)
{
    start (0x12E5);
    statuses.clear();

    UIPara block {};
    // The block is read from the library first, so the sent block differs from the device's state
    // only in the two entries set below.
    hid_GetUIPara (block);
    block[ui_para::kVoiceMode] = 4;
    block[ui_para::kBrightness] = 2;
    ASSERT_EQ (hid_SendUIPara (block), 1);
    loop.advance (2000);

    // The device receives exactly one advanced block, and it matches what was sent. The device's
    // echo of that block raises no status.
    EXPECT_EQ (mic->device.advancedCount(), 1);
    EXPECT_TRUE (std::equal (mic->device.lastAdvanced().begin(), mic->device.lastAdvanced().end(), block.begin()));
    EXPECT_TRUE (statuses.empty());

    // A change made on the device.
    auto changed = mic->device.config().block;
    changed[ui_para::kDucking] = 1;
    mic->device.setParameterBlock (changed);
    mic->device.sendParameterBlock();
    loop.advance (100);
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_NEW_PARA }));
}

TEST_F (HidSimMicTest, UnplugGivesDisconnectedAndReplugComesOnAgain)
{
    start (0x12E5);
    statuses.clear();

    // Unplugging raises only DISCONNECTED. A replug then repeats the full wired start-up order.
    mic->unplug();
    loop.advance (500);
    EXPECT_EQ (statusCodes(), (std::vector<int> { HID_STATUS_DISCONNECTED }));

    statuses.clear();
    mic->plugIn();
    loop.advance (1500);
    EXPECT_EQ (statusCodes(), kOnWired);
}

TEST_F (HidSimMicTest, SilentMicrophoneEndsInTheTimeOut)
{
    // The silent fault makes the mic never answer. The link comes up and drops twice before the
    // library gives up with TIMEOUT.
    mic->device.faults().silent = true;
    start (0x12E5);
    loop.advance (5000);
    EXPECT_EQ (statusCodes(),
               (std::vector<int> { HID_STATUS_CONNECTED,
                                   HID_STATUS_DISCONNECTED,
                                   HID_STATUS_CONNECTED,
                                   HID_STATUS_DISCONNECTED,
                                   HID_STATUS_TIMEOUT }));
}

// The message loop's services: JUCE's asynchronous call, a JUCE timer and a
// sleeping message thread, with the scripted HID manager.
TEST (HidLibraryOnJuce, ComesOnWithTheMessageLoopsTimerAndPostedCalls)
{
    // The initialiser creates the JUCE message manager. The asynchronous calls and the timer need
    // it.
    juce::ScopedJuceInitialiser_GUI juce;
    mfi_SetLogSink ([] (const char*, std::size_t) {});
    auto manager = std::make_shared<ScriptedHidManager>();
    ScriptedMic mic (*manager, 0x12E5);

    // The manager factory hands back the same scripted manager that the mic was registered on.
    auto services = MakeMessageLoopHidServices ([manager] { return manager; });
    services.writeOutput = [] (const char*) {};
    hid_SetServices (services);
    std::vector<int> codes;
    bool allOnMessageThread = true;
    // The callback records each code. It also records whether every call arrived on the JUCE
    // message thread.
    hid_SetStatusCallback ([&] (int code, int) {
        codes.push_back (code);
        allOnMessageThread = allOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    });

    // The mic is plugged in before `hid_Init`. No status is delivered from within `hid_Init`
    // itself; statuses come only when the message loop runs.
    mic.plugIn();
    hid_Init();
    EXPECT_TRUE (codes.empty());

    // The message loop is run until at least as many statuses as the wired start-up raises have
    // arrived.
    EXPECT_TRUE (DispatchUntil ([&] { return codes.size() >= kOnWired.size(); }));

    EXPECT_EQ (codes, kOnWired);
    EXPECT_TRUE (allOnMessageThread);
    ASSERT_NE (hid_GetReader(), nullptr);
    EXPECT_TRUE (hid_GetReader()->isThreadRunning());

    hid_Close();
    EXPECT_EQ (hid_GetReader(), nullptr);
    EXPECT_TRUE (DrainMessages());
    // The callback, services and log sink are cleared so that a later test starts with none
    // installed.
    hid_SetStatusCallback ({});
    hid_SetServices ({});
    mfi_SetLogSink ({});
}
