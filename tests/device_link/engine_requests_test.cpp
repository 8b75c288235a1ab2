// Requests: the public operations, the acknowledgement chains and the idle behaviour.
#include "engine_blocks_fixtures.h"
#include "engine_test_support.h"

namespace
{
const AdvancedPara kBlock = { 0x01, 0x0A, 0x0B, 0x08, 0x07, 0x06, 0x05, 0x02, 0x06, 0x00, 0x01,
                              0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x05, 0x07, 0x04, 0x01, 0x05 };

// A host data packet as the engine must build it (framing by the test's own helper).
Bytes HostData (std::uint8_t s, std::uint8_t a, const Bytes& vendor) { return DataPacket (s, a, vendor); }

Bytes WithHead (const Bytes& head, const std::uint8_t* block, std::size_t n)
{
    Bytes v = head;
    v.insert (v.end(), block, block + n);
    return v;
}

class Requests : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine.SetProductIndex (1);
        engine.SetLinkState (2);
    }
    std::uint8_t deviceSeq = 0x40;
    void DeviceAck() { Feed (Report (Ack (deviceSeq++, 0))); }
};

TEST_F (Requests, SetAdvancedGoesOutAtOnceAndEndsOnTheAcknowledgement)
{
    engine.ControlToAdvanced (kBlock);
    EXPECT_EQ (sent,
               (std::vector<Bytes> { Hex ("FF 5A 00 23 40 01 00 0B 38 00 01 04 01 0A 0B 08 07 06 05 02 06 00 01 00 00 "
                                          "00 03 00 01 05 07 04 01 05 A8") }));
    EXPECT_EQ (events, (Events { SendNow() }));
    EXPECT_EQ (log, "MFI SPS: -> SET_ADVANCED -> SetAdvanced()\n");
    // Both the kept copy and the outgoing copy take the new block at once, before any
    // acknowledgement arrives.
    EXPECT_EQ (engine.KeptAdvancedPara(), kBlock);
    EXPECT_EQ (engine.OutgoingAdvancedPara(), kBlock);

    // Unacknowledged: every tick repeats it with the same sequence number.
    Clear();
    // Two ticks without an acknowledgement give two packets that match byte for byte; byte 5 stays
    // 1, so a repeat reuses the sequence number instead of advancing it.
    Tick();
    Tick();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0], sent[1]);
    EXPECT_EQ (sent[0][5], 1);

    Clear();
    // One acknowledgement from the device ends the request: the state drops to idle, no event is
    // raised, and later ticks stop repeating.
    DeviceAck();
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);
    EXPECT_TRUE (events.empty());
    EXPECT_TRUE (sent.empty());
    Tick();
    EXPECT_TRUE (sent.empty());
}

TEST_F (Requests, ANewBlockReplacesTheOneWaitingAndAnInvalidOneIsRefused)
{
    // The first block is still unacknowledged when the second one arrives.
    engine.ControlToAdvanced (kBlock);
    AdvancedPara second = kBlock;
    second[3] = 2;
    Clear();
    engine.ControlToAdvanced (second);
    ASSERT_EQ (sent.size(), 1u);
    // The replacement still goes out with sequence 1, because the first send was never
    // acknowledged. Its vendor payload is the 0x04 head followed by the 22 block bytes.
    EXPECT_EQ (sent[0], HostData (1, 0, WithHead ({ 0x04 }, second.data(), 22)));

    AdvancedPara bad = second;
    bad[3] = 9; // above its limit of 8
    Clear();
    // The refused block changes nothing. No packet is sent, no event is raised, and the kept block
    // stays the second one.
    engine.ControlToAdvanced (bad);
    EXPECT_TRUE (sent.empty());
    EXPECT_TRUE (events.empty());
    EXPECT_EQ (engine.KeptAdvancedPara(), second);
    Tick();
    // The next tick repeats the second block, not the refused one.
    EXPECT_EQ (sent, (std::vector<Bytes> { HostData (1, 0, WithHead ({ 0x04 }, second.data(), 22)) }));
}

TEST_F (Requests, ParameterReplyDuringSetAdvancedKeepsTheStateAndTheFastFlag)
{
    engine.ControlToAdvanced (kBlock);
    Clear();
    // The reply is 0x82, then the length 22, then the default block. It arrives as a device data
    // packet with sequence 0x50 and session 1.
    Bytes reply = { 0x82, 22 };
    reply.insert (reply.end(), kDefaultAdvancedPara.begin(), kDefaultAdvancedPara.end());
    Feed (Report (DataPacket (0x50, 1, reply)));
    EXPECT_EQ (events, (Events { { MFI_EVENT_NEW_PARA, 1 } }));
    // The reply overwrites the kept block, but the set request stays open and fast ticking stays
    // on.
    EXPECT_EQ (engine.KeptAdvancedPara(), kDefaultAdvancedPara);
    EXPECT_EQ (engine.GetState(), MFI_STATE_SET_ADVANCED);
    EXPECT_EQ (engine.GetFastFlag(), 1);
}

TEST_F (Requests, WholeEffectBlockTakesOneAcknowledgementPerPart)
{
    // The combined block holds three parts. The mic part is at offset 0 (26 bytes), the reverb
    // part at 26 (40 bytes) and the echo part at 66 (32 bytes). That gives 26 + 40 + 32 = 98
    // bytes.
    const P37Setting s = ValidSetting();
    engine.ControlToP37Setting (s);
    EXPECT_EQ (engine.GetState(), MFI_STATE_SET_P37_REB);
    EXPECT_EQ (engine.KeptP37Setting(), s);
    // The reverb part goes first, with the head 0x28 0x01.
    Bytes v = WithHead ({ 0x28, 0x01 }, s.data() + 26, 40);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0], HostData (1, 0, v));
    // The 42-byte vendor payload (2 head bytes plus 40) gains 12 bytes of framing, which gives 54.
    EXPECT_EQ (sent[0].size(), 54u);

    EXPECT_EQ (log, "MFI SPS: -> SET_P37_REB -> SetP37Reb()\n");
    Clear();
    DeviceAck();
    // Each acknowledgement moves to the next part with the next sequence number: reverb 1, echo 2,
    // mic 3.
    EXPECT_EQ (sent, (std::vector<Bytes> { HostData (2, 0, WithHead ({ 0x29, 0x01 }, s.data() + 66, 32)) }));
    EXPECT_EQ (log, "MFI SPS: -> SET_P37_ECHO -> SetP37Echo()\n");
    Clear();
    DeviceAck();
    EXPECT_EQ (sent, (std::vector<Bytes> { HostData (3, 0, WithHead ({ 0x2A, 0x01 }, s.data(), 26)) }));
    EXPECT_EQ (log, "MFI SPS: -> SET_P37_MIC -> SetP37Mic()\n");
    Clear();
    DeviceAck();
    // The third acknowledgement sends nothing more and leaves the engine idle.
    EXPECT_TRUE (sent.empty());
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);
}

TEST_F (Requests, EffectBlockWithABadEchoEqIsRefused)
{
    P37Setting s = ValidSetting();
    // The value 10 written into the echo EQ's first frequency is refused by the block check.
    WriteU16LE (s.data() + p37::kEchoEq + p37::kEq1Freq, 10);
    const P37Setting before = engine.KeptP37Setting();
    engine.ControlToP37Setting (s);
    EXPECT_TRUE (sent.empty());
    EXPECT_EQ (engine.KeptP37Setting(), before);
    // The state is still the detect state that Reset leaves, because no request was started.
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT);
}

TEST_F (Requests, SingleEffectPartsGoIdleOnTheirAcknowledgement)
{
    const P37Setting s = ValidSetting();
    struct Case
    {
        std::function<void()> call;
        Bytes vendor;
        int state;
    };
    // Each single part gives the same head and bytes it has in the combined send, but enters its
    // own "_ONLY" state.
    const Case cases[] = {
        { [&] { engine.ControlToP37Settingreb (RebOf (s)); }, WithHead ({ 0x28, 0x01 }, s.data() + 26, 40), MFI_STATE_SET_P37_REB_ONLY },
        { [&] { engine.ControlToP37SettingEcho (EchoOf (s)); }, WithHead ({ 0x29, 0x01 }, s.data() + 66, 32), MFI_STATE_SET_P37_ECHO_ONLY },
        { [&] { engine.ControlToP37SettingMic (MicOf (s)); }, WithHead ({ 0x2A, 0x01 }, s.data(), 26), MFI_STATE_SET_P37_MIC_ONLY },
    };
    for (const auto& c : cases)
    {
        Clear();
        c.call();
        EXPECT_EQ (engine.GetState(), c.state);
        ASSERT_EQ (sent.size(), 1u);
        // The slice drops the 11 leading framing bytes and the trailing byte, which leaves only
        // the vendor payload.
        EXPECT_EQ (Bytes (sent[0].begin() + 11, sent[0].end() - 1), c.vendor);
        DeviceAck();
        EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);
    }
    // After all three single parts, the kept and outgoing combined blocks equal s, so each
    // single-part call writes its slice into the combined block.
    EXPECT_EQ (engine.KeptP37Setting(), s);
    EXPECT_EQ (engine.OutgoingP37Setting(), s);

    // Refusals: each part's own check.
    P37Reb reb = RebOf (s);
    // Each part gets one value its own check refuses: a reverb EQ Q of 0, an echo EQ gain of -151
    // and a direct mix of 101.
    WriteU16LE (reb.data() + p37::kRevEqInReb + p37::kEq2Q, 0);
    P37Echo echo = EchoOf (s);
    WriteS16LE (echo.data() + p37::kEchoEqInEcho + p37::kEq3Gain, -151);
    P37Mic mic = MicOf (s);
    mic[p37::kFxDirect] = 101;
    Clear();
    engine.ControlToP37Settingreb (reb);
    engine.ControlToP37SettingEcho (echo);
    engine.ControlToP37SettingMic (mic);
    // None of the three calls sends anything, and the combined block is unchanged.
    EXPECT_TRUE (sent.empty());
    EXPECT_EQ (engine.KeptP37Setting(), s);
}

TEST_F (Requests, SmallOperationsTable)
{
    struct Case
    {
        const char* name;
        std::function<void()> call;
        // When no packet is given, the case is a refused call, so the test also checks that no
        // event is raised.
        const char* packet; // nullptr: nothing sent
        const char* log;
        int state;
    };
    const Case cases[] = {
        { "env 4 refused", [&] { engine.ControlToEnv (4); }, nullptr, "", MFI_STATE_DETECT },
        { "env 3", [&] { engine.ControlToEnv (3); }, "FF 5A 00 0F 40 01 00 0B 4C 00 01 2E 03 00 CE", "Set env\n", MFI_STATE_SET_ENV },
        { "default 6,1 refused", [&] { engine.ControlToDefault (6, 1); }, nullptr, "", MFI_STATE_DETECT },
        { "default 6,0",
          [&] { engine.ControlToDefault (6, 0); },
          "FF 5A 00 23 40 01 00 0B 38 00 01 04 00 08 08 08 06 06 08 00 00 00 01 01 00 00 00 00 01 03 07 07 01 00 BA",
          "set default\n",
          MFI_STATE_SET_DEFAULT },
        { "48 V", [&] { engine.ControlToMic48V(); }, "FF 5A 00 0E 40 01 00 0B 4D 00 01 3C 01 C2", "SetMic48VFlag\n", MFI_STATE_SET_MIC48V },
        { "save",
          [&] { engine.ControlToSaveP37Setting(); },
          "FF 5A 00 0E 40 01 00 0B 4D 00 01 2F 01 CF",
          "MFI SPS: -> SAVE_P37_SETTING -> SaveP37Setting()\n",
          MFI_STATE_SAVE_P37_SETTING },
        { "get run base",
          [&] { engine.ControlToGetRunBase(); },
          "FF 5A 00 10 40 01 00 0B 4B 00 01 3A 00 00 0A BB",
          "GetRunBase\n",
          MFI_STATE_GET_RUN_BASE },
    };
    for (const auto& c : cases)
    {
        // Each case resets the engine and sets the product index again, so no case starts in a
        // state left by the one before.
        engine.Reset();
        engine.SetProductIndex (1);
        Clear();
        c.call();
        if (c.packet)
        {
            EXPECT_EQ (sent, (std::vector<Bytes> { Hex (c.packet) })) << c.name;
        }
        else
        {
            EXPECT_TRUE (sent.empty()) << c.name;
            EXPECT_TRUE (events.empty()) << c.name;
        }
        EXPECT_EQ (log, c.log) << c.name;
        EXPECT_EQ (engine.GetState(), c.state) << c.name;
        // The acknowledgement is fed for refused cases too; they have no request open, so only the
        // state check is skipped.
        DeviceAck();
        // Every set request ends on its acknowledgement; the run-base read never ends.
        if (c.state == MFI_STATE_GET_RUN_BASE)
        {
            EXPECT_EQ (engine.GetState(), MFI_STATE_GET_RUN_BASE) << c.name;
        }
        else if (c.packet)
        {
            EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE) << c.name;
        }
    }
    // The default case (6, 0) left the default block in the outgoing copy. The environment is
    // still 3 from its own case, even though Reset ran between the cases, so Reset does not clear
    // these values.
    EXPECT_EQ (engine.OutgoingAdvancedPara(), kDefaultAdvancedPara);
    EXPECT_EQ (engine.GetEnvironment(), 3);
}

TEST_F (Requests, RunBaseChecksItsValues)
{
    const std::array<std::uint8_t, 7> values = { 7, 1, 2, 3, 4, 5, 25 };
    // The call returns 1 when the values are accepted and 0 when they are refused.
    EXPECT_EQ (engine.ControlToRunBase (values), 1);
    EXPECT_EQ (sent, (std::vector<Bytes> { Hex ("FF 5A 00 17 40 01 00 0B 44 00 01 3B 00 02 07 07 01 02 03 04 05 19 8C") }));
    std::uint8_t record[10];
    engine.GetRunBaseData (record);
    // The 10-byte record stores the seven values at offsets 2 to 8, between zero bytes. For
    // example the last value 25 appears as 0x19.
    EXPECT_EQ (Bytes (record, record + 10), Hex ("00 00 07 01 02 03 04 05 19 00"));

    Clear();
    EXPECT_EQ (engine.ControlToRunBase (values), 1); // the same values: nothing sent
    EXPECT_TRUE (sent.empty());
    // A third value of 0 is refused, and so is a last value of 26, while 25 was accepted above.
    EXPECT_EQ (engine.ControlToRunBase ({ 7, 1, 0, 3, 4, 5, 25 }), 0);
    EXPECT_EQ (engine.ControlToRunBase ({ 7, 1, 2, 3, 4, 5, 26 }), 0);
    EXPECT_TRUE (sent.empty());
    engine.GetRunBaseData (record);
    // Record offset 4 holds the third value, and it still holds 2, so the refused calls stored
    // nothing.
    EXPECT_EQ (record[4], 2);
}

TEST_F (Requests, GetP37SettingWaitsForTheNextIdleTick)
{
    // Idle first.
    engine.ControlToSaveP37Setting();
    DeviceAck();
    Clear();
    // The read only sets a flag. Nothing is sent and the state does not change until the next idle
    // tick.
    engine.GetP37Setting();
    EXPECT_TRUE (events.empty());
    EXPECT_TRUE (sent.empty());
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);
    Tick();
    EXPECT_EQ (sent, (std::vector<Bytes> { Hex ("FF 5A 00 0E 40 02 00 0B 4C 00 01 27 01 D7") }));

    // A report that arrives before the tick drops it.
    Clear();
    engine.GetP37Setting();
    // Any report that arrives in between clears the waiting read, so the following tick sends
    // nothing.
    Feed (Report (Hex ("00 11")));
    Tick();
    EXPECT_TRUE (sent.empty());
}

TEST_F (Requests, UpdateStatesReportProgress)
{
    // The device walks the update states by itself: clean -> unlock, ..., over.
    Feed (Report (DataPacket (0x60, 0, Hex ("91 01"))));
    EXPECT_EQ (engine.GetState(), MFI_STATE_UPDATE_PACKET);
    EXPECT_EQ (events, (Events { { MFI_EVENT_SEND, MFI_SEND_UPDATE_PROGRESS } }));
    // The value 77 is a sentinel that shows the call overwrote the progress.
    std::uint16_t progress = 77;
    engine.GetUpdateInfo (&progress, nullptr, nullptr, nullptr);
    EXPECT_EQ (progress, 0);
    // A state without a packet leaves the waiting ACK-only in the output.
    EXPECT_EQ (ToHex (Output()), "FF 5A 00 09 40 02 60 00 FC");
    Clear();
    // This reply reports 3 packets acknowledged and moves the engine to the over state, with
    // progress at 1000.
    Feed (Report (DataPacket (0x61, 0, Hex ("92 01 00 00 00 00 03"))));
    EXPECT_EQ (engine.GetState(), MFI_STATE_UPDATE_OVER);
    EXPECT_EQ (events, (Events { { MFI_EVENT_SEND, MFI_SEND_UPDATE_ALL_SENT }, SendNow() }));
    EXPECT_EQ (engine.GetUpdatePacketsAcked(), 3u);
    // The value 9 is a sentinel that shows the reserved byte was written with 0.
    std::uint8_t reserved = 9;
    engine.GetUpdateInfo (&progress, nullptr, nullptr, &reserved);
    EXPECT_EQ (progress, 1000);
    EXPECT_EQ (reserved, 0);
    // The send-now of state 11 carries the waiting ACK-only out.
    EXPECT_EQ (sent, (std::vector<Bytes> { Hex ("FF 5A 00 09 40 03 61 00 FA") }));
    Clear();
    Feed (Report (DataPacket (0x62, 0, Hex ("93 01"))));
    // The final done reply returns the engine to idle.
    EXPECT_EQ (events, (Events { { MFI_EVENT_SEND, MFI_SEND_UPDATE_DONE } }));
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);
}

TEST_F (Requests, UpdateFailuresTable)
{
    const char* failing[] = { "95 02", "96 00", "90 05", "91 00", "93 FE", "93 FF" };
    // The sequence numbers count up from 0x70 so every device packet counts as new, not as a
    // repeat.
    std::uint8_t seq = 0x70;
    for (const char* reply : failing)
    {
        // Each failing reply is fed while a run-base read is open, so the drop to idle is visible.
        engine.ControlToGetRunBase();
        Clear();
        Feed (Report (DataPacket (seq++, 0, Hex (reply))));
        EXPECT_EQ (events, (Events { { MFI_EVENT_SEND, MFI_SEND_UPDATE_FAILED } })) << reply;
        EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE) << reply;
    }
    struct Step
    {
        const char* reply;
        int state;
        const char* log;
    };
    // These are fed in order, and each step depends on the state the step before it left.
    const Step ok[] = {
        { "8F", MFI_STATE_UPDATE_UNLOCK, "updateUnlock\n" },
        { "94 01 02 03 04 05 06 07 08 09 0A 0B 0C", MFI_STATE_UPDATE_UNLOCK_CODE, "updateUnlockCode\n" },
        { "15", MFI_STATE_UPDATE_UNLOCK_CODE, "updateUnlockCode\n" },
        { "95 01", MFI_STATE_UPDATE_SELECT, "updateSelect\n" },
        { "96 01", MFI_STATE_UPDATE_START, "updateStart\n" },
        { "90 01", MFI_STATE_UPDATE_ERASE, "updateEarse\n" },
        { "92 02 00 00 00 00 00", MFI_STATE_UPDATE_PACKET, "updatePacket\n" },
        { "92 03 00 00 00 00 00", MFI_STATE_UPDATE_PACKET, "" },
    };
    for (const auto& step : ok)
    {
        Clear();
        Feed (Report (DataPacket (seq++, 0, Hex (step.reply))));
        EXPECT_EQ (engine.GetState(), step.state) << step.reply;
        EXPECT_NE (log.find (step.log), std::string::npos) << step.reply;
    }
    EXPECT_EQ (ToHex (Bytes (engine.UnlockChallenge().begin(), engine.UnlockChallenge().end())), "01 02 03 04 05 06 07 08 09 0A 0B 0C");
}

TEST_F (Requests, ResetKeepsBlocksAndClearsTheLink)
{
    engine.ControlToAdvanced (kBlock);
    Feed (Report (Ack (1, 0x22)));
    // A 100-byte payload needs more than one report. Only the first is fed, so the engine is left
    // in the middle of gathering a packet.
    const auto reports = Reports (DataPacket (0x40, 0, Bytes (100, 0xA3)));
    Feed (reports[0]);
    ASSERT_FALSE (engine.GetStartFlag());
    // This fills the output buffer, so the reset below has something to clear.
    engine.MakeAckPacket (3);
    engine.Reset();
    // Reset clears the output, the gathering, the sequence numbers, the state, the product index
    // and the link state, and sets fast ticking.
    EXPECT_EQ (engine.GetOutputLength(), 0);
    EXPECT_TRUE (engine.GetStartFlag());
    EXPECT_EQ (engine.GetSendSequence(), 1);
    EXPECT_EQ (engine.GetPeerAck(), 0);
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT);
    EXPECT_EQ (engine.GetFastFlag(), 1);
    EXPECT_EQ (engine.GetProductIndex(), 0);
    EXPECT_EQ (engine.GetLinkState(), 0);
    // Reset keeps the kept block.
    EXPECT_EQ (engine.KeptAdvancedPara(), kBlock);
    // The rest of the gathered packet no longer continues anything.
    Clear();
    // The second half of the split packet finds no gathering in progress, so it raises nothing and
    // the start flag stays set.
    Feed (reports[1]);
    EXPECT_TRUE (events.empty());
    EXPECT_TRUE (engine.GetStartFlag());
}

TEST_F (Requests, UpdateInfoTextsAreCutTo63Characters)
{
    Bytes data (70, 'v');
    data.push_back (0);
    // The identification area holds a 70-character text plus its terminator under parameter 4.
    const Bytes area = Param (4, data);
    engine.ParseIdentification (area.data(), 0, static_cast<int> (area.size()));
    char firmware[64];
    char hardware[64];
    // The hardware buffer is pre-filled with 'x' so the test can tell it was fully written.
    std::memset (hardware, 'x', sizeof hardware);
    engine.GetUpdateInfo (nullptr, firmware, hardware, nullptr);
    EXPECT_EQ (std::string (firmware, 63), std::string (63, 'v'));
    EXPECT_EQ (firmware[63], 0);
    // All 64 hardware bytes come back as zeros because the identification held no hardware text.
    EXPECT_EQ (std::string (hardware, 64), std::string (64, '\0'));
}
} // namespace
