// The engine against the simulated microphone, end to end, with and without faults.
#include "SimMic.h"
#include "engine_blocks_fixtures.h"
#include "engine_test_support.h"

#include <algorithm>
#include <deque>

namespace
{
class Session : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Each engine send goes straight to the simulated microphone, padded with zeros to a
        // 64-byte report. The microphone's answers are queued instead of fed at once, so the
        // engine only receives them when Pump runs, after the current call has returned.
        onSend = [this] (const Bytes& packet) {
            Bytes report = packet;
            report.resize (64, 0);
            for (auto& r : mic.receiveReport (report.data(), report.size()))
                pending.push_back (std::move (r));
        };
    }

    // Delivers the device's reports one by one; answers to them queue behind.
    void Pump()
    {
        // The guard caps the loop at 10000 reports, so an exchange that never settles cannot hang
        // the test.
        for (int guard = 0; ! pending.empty() && guard < 10000; ++guard)
        {
            const Bytes r = pending.front();
            pending.pop_front();
            // While unplugged is set, reports are still drained from the queue but dropped.
            if (unplugged)
                continue;
            Feed (r);
        }
    }

    void TakeDeviceReports()
    {
        for (auto& r : mic.takeReports())
            pending.push_back (std::move (r));
        Pump();
    }

    // What the HID library does when the device appears.
    void Connect()
    {
        // The engine is reset and configured before the microphone is plugged in, so the
        // microphone's first reports meet a fresh engine. A product id of 0x12ED selects product
        // index 2; any other id selects 1.
        engine.Reset();
        engine.SetLinkState (2);
        engine.SetProductIndex (mic.productId() == 0x12ED ? 2 : 1);
        mic.plugIn();
        for (auto& r : mic.takeReports())
            pending.push_back (std::move (r));
        // One tick and a pump let the engine answer the plug-in reports and run the start-up
        // exchange through to its end.
        Tick();
        Pump();
    }

    // Timer ticks: 100 ms while fast, else 1000 ms; the device's clock follows.
    void Ticks (int n)
    {
        for (int i = 0; i < n; ++i)
        {
            // The simulated clock advances by the engine's own tick period, so the device's
            // timeouts and repeats line up with the engine's ticks.
            mic.tick (engine.GetFastFlag() ? 100 : 1000);
            TakeDeviceReports();
            Tick();
            Pump();
        }
    }

    bool Raised (std::uint32_t code, std::uint32_t value) const
    {
        return std::find (events.begin(), events.end(), Event { code, value }) != events.end();
    }

    int Count (std::uint32_t code) const
    {
        // Only the event code is compared, so every value of that code is counted.
        return static_cast<int> (std::count_if (events.begin(), events.end(), [&] (const Event& e) { return e.first == code; }));
    }

    void ExpectParametersReceived (const char* what)
    {
        EXPECT_TRUE (Raised (MFI_EVENT_NEW_PARA, 1)) << what;
        EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE) << what;
        EXPECT_EQ (engine.GetFastFlag(), 0) << what;
        // The kept block must equal the block configured in the simulated microphone.
        EXPECT_EQ (engine.KeptAdvancedPara(), mic.config().block) << what;
    }

    sim::SimMic mic;
    std::deque<Bytes> pending;
    bool unplugged = false;
};

TEST_F (Session, ProductOneStartsUpToTheFirstParameterBlock)
{
    // One field of the device's block is changed, so the comparison checks the device's own
    // values.
    mic.config().block[ui_para::kEqPreset] = 4;
    Connect();
    ExpectParametersReceived ("start-up");
    EXPECT_TRUE (Raised (MFI_EVENT_IDENTIFICATION, 1));
    EXPECT_TRUE (Raised (MFI_EVENT_CP_NAME, 1));
    EXPECT_EQ (engine.DeviceName(), "Olvanq Mic");
    EXPECT_EQ (engine.ModelIdentifier(), "QD4");
    EXPECT_EQ (engine.SerialNumber(), "SN0000001");
    EXPECT_EQ (engine.FirmwareVersion(), "1.0.6");
    EXPECT_EQ (engine.HardwareVersion(), "2.1");
    EXPECT_EQ (engine.CpName(), "MFI-CP-3.0");
    EXPECT_TRUE (mic.linkSynchronised());
    EXPECT_TRUE (mic.identificationAccepted());
    EXPECT_TRUE (mic.eaSessionOpen());
    // Product one never sends vendor command 0x67; product two sends it once, as the next test
    // shows.
    EXPECT_EQ (mic.countVendorCommand (0x67), 0);
    // The ACK of the parameter reply waits for the next tick.
    Ticks (1);
    // The packet sent after that tick is the bare acknowledgement: control 0x40, session 0 and no
    // payload.
    const auto& last = mic.hostPackets().back();
    EXPECT_EQ (last.control, 0x40);
    EXPECT_EQ (last.session, 0);
    EXPECT_TRUE (last.payload.empty());
}

TEST_F (Session, ProductTwoAsksTheLinkStateAndThenTheParameters)
{
    mic.config().productId = 0x12ED;
    Connect();
    ExpectParametersReceived ("product 2");
    EXPECT_EQ (mic.countVendorCommand (0x67), 1);
    EXPECT_EQ (mic.countVendorCommand (0x0A), 0);
    EXPECT_TRUE (Raised (MFI_EVENT_PEER_INFO, 0));
    EXPECT_TRUE (Raised (MFI_EVENT_CONNECT_STATE, 1));
    EXPECT_EQ (engine.PeerName(), "RL5");
    EXPECT_EQ (engine.PeerSerial(), "RL5PEER000001");
    EXPECT_EQ (engine.PeerFirmware(), "1.0.2");
}

TEST_F (Session, ProductTwoWithoutItsPeerStaysWithoutParameters)
{
    mic.config().productId = 0x12ED;
    mic.config().peerLinked = false;
    Connect();
    // With no peer, five ticks leave the engine idle with no parameters, and fast ticking stays
    // on.
    Ticks (5);
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);
    EXPECT_FALSE (Raised (MFI_EVENT_NEW_PARA, 1));
    EXPECT_EQ (engine.GetFastFlag(), 1);
    // The peer comes up later: the device tells by itself, the parameters follow.
    mic.setPeerLinked (true);
    // The device reports the new link state unprompted, and that alone is enough to fetch the
    // parameters.
    mic.sendLinkState();
    TakeDeviceReports();
    ExpectParametersReceived ("peer linked later");
}

TEST_F (Session, SetRequestsReachTheDevice)
{
    Connect();
    events.clear();
    AdvancedPara block = kDefaultAdvancedPara;
    block[ui_para::kLevelSlider1] = 3;
    engine.ControlToAdvanced (block);
    // Pump lets the device's acknowledgement and its echo of the block reach the engine.
    Pump();
    EXPECT_EQ (mic.lastAdvanced(), block);
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);
    EXPECT_TRUE (Raised (MFI_EVENT_NEW_PARA, 1)); // the device's echo (0x84)
    EXPECT_EQ (engine.KeptAdvancedPara(), block);

    const P37Setting s = ValidSetting();
    engine.ControlToP37Setting (s);
    Pump();
    // The device receives the three effect parts in the order reverb, echo, mic.
    EXPECT_EQ (mic.effectPartOrder(), (std::vector<std::uint8_t> { 0x28, 0x29, 0x2A }));
    EXPECT_EQ (mic.config().effect, s);
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);

    // The requests are issued back to back before a single Pump, and all of them still reach the
    // device.
    engine.ControlToP37SettingMic (MicOf (ValidSetting()));
    engine.ControlToEnv (2);
    engine.ControlToMic48V();
    engine.ControlToSaveP37Setting();
    engine.ControlToRunBase ({ 1, 2, 3, 4, 5, 6, 7 });
    Pump();
    EXPECT_EQ (mic.environment(), 2);
    EXPECT_EQ (mic.mic48V(), 1);
    EXPECT_EQ (mic.saveCount(), 1);
    EXPECT_EQ (mic.lastRunBase(), Hex ("00 02 07 01 02 03 04 05 06 07"));
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);

    engine.ControlToDefault (6, 0);
    Pump();
    EXPECT_EQ (mic.lastAdvanced(), kDefaultAdvancedPara);
}

TEST_F (Session, EffectBlockReadArrivesInTwoReports)
{
    Connect();
    P37Setting s = ValidSetting();
    // A distinct echo volume makes sure the block the engine keeps came from this read.
    s[p37::kEchoVol] = 42;
    mic.config().effect = s;
    Ticks (1); // sends the waiting ACK: idle now
    engine.GetP37Setting();
    Ticks (1); // the idle tick sends the request
    EXPECT_EQ (mic.countVendorCommand (0x27), 1);
    EXPECT_EQ (engine.KeptP37Setting(), s);
}

TEST_F (Session, UnrequestedStatusChargeAndBlock)
{
    Connect();
    events.clear();
    mic.setBattery (401, 1, 2);
    mic.sendStatus();
    mic.setCharge (4);
    mic.sendCharge();
    AdvancedPara changed = mic.config().block;
    changed[ui_para::kDucking] = 2;
    mic.setParameterBlock (changed);
    mic.sendParameterBlock();
    TakeDeviceReports();
    // The three unrequested reports raise exactly these three events, in the order they were sent.
    EXPECT_EQ (events, (Events { { MFI_EVENT_STATUS, 0x020100C9u }, { MFI_EVENT_CHARGE, 5 }, { MFI_EVENT_NEW_PARA, 1 } }));
    EXPECT_EQ (engine.KeptAdvancedPara(), changed);
}

struct FaultCase
{
    const char* name;
    std::function<void (sim::SimMicFaults&)> arm;
    // The number of ticks allowed for that case. Faults that cost retries are given 15 ticks
    // instead of 5.
    int ticks;
};

TEST_F (Session, StartUpSurvivesRecoverableFaults)
{
    const FaultCase cases[] = {
        { "bad checksum", [] (sim::SimMicFaults& f) { f.badChecksumNext = true; }, 5 },
        { "bad length", [] (sim::SimMicFaults& f) { f.badLengthNext = true; }, 5 },
        { "report cut short", [] (sim::SimMicFaults& f) { f.cutShortNext = 12; }, 5 },
        { "every report twice", [] (sim::SimMicFaults& f) { f.duplicateReports = true; }, 5 },
        { "odd splits", [] (sim::SimMicFaults& f) { f.splitSize = 7; }, 5 },
        { "13-byte reports", [] (sim::SimMicFaults& f) { f.splitSize = 13; }, 5 },
        { "first copies lost", [] (sim::SimMicFaults& f) { f.dropFirstCopies = 4; }, 15 },
        { "detect in the middle of a packet", [] (sim::SimMicFaults& f) { f.detectMidPacket = true; }, 15 },
        { "repeats ignored", [] (sim::SimMicFaults& f) { f.ignoreRepeats = true; }, 5 },
        { "retransmits", [] (sim::SimMicFaults& f) { f.retransmitAfterMs = 100; }, 5 },
    };
    for (const auto& c : cases)
    {
        // Each case starts with a fresh microphone, an empty queue and no events, so one fault
        // cannot carry into the next case.
        mic = sim::SimMic();
        pending.clear();
        events.clear();
        c.arm (mic.faults());
        Connect();
        Ticks (c.ticks);
        ExpectParametersReceived (c.name);
        EXPECT_FALSE (Raised (MFI_EVENT_IDENT_TIMEOUT, 1)) << c.name;
    }
}

TEST_F (Session, SilentDeviceTimesOutDetectThenIdentification)
{
    mic.faults().silent = true;
    Connect();
    // After ten ticks the detect phase has given up and moved on to starting identification.
    Ticks (10);
    EXPECT_EQ (engine.GetState(), MFI_STATE_START_IDENT);
    EXPECT_EQ (log.find ("mfiDecete timeout\n") != std::string::npos, true);
    Ticks (10);
    // Ten more ticks still raise no identification timeout; the eleventh does. By then the
    // identification-start message 0x1D00 has gone out ten times.
    EXPECT_EQ (Count (MFI_EVENT_IDENT_TIMEOUT), 0);
    Ticks (1);
    EXPECT_EQ (Count (MFI_EVENT_IDENT_TIMEOUT), 1);
    EXPECT_EQ (mic.countControlMessage (0x1D00), 10);
}

TEST_F (Session, NoIdentificationAnswerTimesOut)
{
    mic.faults().noIdentification = true;
    Connect();
    // The timeout comes on the tenth tick after connecting, after ten sends of the same message.
    Ticks (9);
    EXPECT_EQ (Count (MFI_EVENT_IDENT_TIMEOUT), 0);
    Ticks (1);
    EXPECT_EQ (Count (MFI_EVENT_IDENT_TIMEOUT), 1);
    EXPECT_EQ (mic.countControlMessage (0x1D00), 10);
}

TEST_F (Session, InvalidBlockEndsTheRequestSilently)
{
    mic.faults().invalidBlock = true;
    Connect();
    // With the invalid block the request still ends: the engine is idle, slow ticking is back on,
    // and no parameter event is raised.
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);
    EXPECT_EQ (engine.GetFastFlag(), 0);
    EXPECT_FALSE (Raised (MFI_EVENT_NEW_PARA, 1));
    EXPECT_EQ (engine.GetLinkState(), 1); // the CP name set it
}

TEST_F (Session, RemovalMidTransferThenANewConnection)
{
    Connect();
    Ticks (1);
    mic.config().effect = ValidSetting();
    // The effect block's first report arrives, and the microphone is then unplugged.
    mic.faults().unplugAfterReports = 1; // the effect block's second report never comes
    engine.GetP37Setting();
    Ticks (1);
    EXPECT_FALSE (mic.isPlugged());
    EXPECT_FALSE (engine.GetStartFlag()); // half a packet gathered
    EXPECT_NE (engine.KeptP37Setting(), mic.config().effect);

    // The library resets the engine on removal; the next connection starts clean.
    mic.faults() = sim::SimMicFaults();
    events.clear();
    Connect();
    // The new connection reaches idle and receives parameters as on a first start.
    EXPECT_TRUE (engine.GetState() == MFI_STATE_IDLE);
    ExpectParametersReceived ("after re-plug");
}

TEST_F (Session, DeviceRestartsTheLinkAtAnyTime)
{
    Connect();
    events.clear();
    mic.plugIn(); // the device starts over: detect sequence, then SYN on the answer
    TakeDeviceReports();
    // A restart during a session leads to identification and parameters again, with no engine
    // reset in between.
    ExpectParametersReceived ("restart");
    EXPECT_TRUE (Raised (MFI_EVENT_IDENTIFICATION, 1));
}
} // namespace
