// Start-up: detect, SYN, identification, the EA session and the chain to the first block.
#include "engine_test_support.h"

namespace
{
// The identification area the walks share. It holds three parameters with identifiers 0, 1 and 4.
// Each is 8 bytes: a 4-byte length-and-identifier header, then a three-letter text and its zero.
// That makes 24 bytes, which the walks log as "phaseInfo:24". The end checks read them back as
// device name, model and firmware version.
const Bytes kIdentArea = Cat ({ Param (0, Text0 ("Mic")), Param (1, Text0 ("QD4")), Param (4, Text0 ("1.2")) });

// Builds the vendor payload of a parameter-block reply: the command byte, then 22, then the block.
// The walks use the default command 0x82, which the engine logs as CMD_SEND_PARAMETER.
Bytes ParaReply (const AdvancedPara& block, std::uint8_t command = 0x82)
{
    Bytes r = { command, 22 };
    r.insert (r.end(), block.begin(), block.end());
    return r;
}

// One expected step of a start-up walk. It holds the input to give the engine and what the step
// must leave behind. That is the packets sent and the events raised during this step only, plus
// the engine's state, send sequence, peer acknowledgement and fast flag afterwards.
struct WalkStep
{
    // Label streamed into every failed expectation of the step.
    const char* what;
    Bytes report; // empty: a timer tick
    // Expected in order, as hex text, so a mismatch prints readable bytes.
    std::vector<std::string> sent;
    Events events;
    int state;
    int seq;
    int ack;
    int fast;
};

using StartUp = EngineTest;

// Plays a walk step by step, with an empty report meaning a timer tick. Sends and events are
// cleared before each step, so each expectation covers exactly that step. The feed and tick
// callbacks bring in the fixture's Feed and Tick, whose "send now" handling fills sent. EXPECT
// rather than ASSERT keeps the walk going after a wrong step, so later steps still report.
void RunWalk (EngineTest& t, mfi& engine, std::vector<Bytes>& sent, Events& events, const std::vector<WalkStep>& walk,
              const std::function<void (const Bytes&)>& feed, const std::function<void()>& tick)
{
    (void) t;
    for (const auto& step : walk)
    {
        sent.clear();
        events.clear();
        if (step.report.empty())
            tick();
        else
            feed (step.report);
        std::vector<std::string> sentHex;
        for (const auto& p : sent)
            sentHex.push_back (ToHex (p));
        EXPECT_EQ (sentHex, step.sent) << step.what;
        EXPECT_EQ (events, step.events) << step.what;
        EXPECT_EQ (engine.GetState(), step.state) << step.what;
        EXPECT_EQ (engine.GetSendSequence(), step.seq) << step.what;
        EXPECT_EQ (engine.GetPeerAck(), step.ack) << step.what;
        EXPECT_EQ (engine.GetFastFlag(), step.fast) << step.what;
    }
}

const char* kDetectAnswer = "FF 55 02 00 EE 10 50 43";
const char* kSynAck = "FF 5A 00 1A C0 01 00 00 CC 01 7F FF FF 03 E8 00 64 03 01 0A 00 01 0B 02 01 16";

// The opening both products share, ending in state 4 with send sequence 4 and peer ack 3. The
// first two steps answer detection while the state stays 0: first a tick on connect, then the
// device's detect sequence. The SYN moves to state 1 with the SYN+ACK, and each later device
// packet advances state, sequence and ack by one. The fast flag stays 1 here; in the walks below
// it drops only when a parameter block arrives.
std::vector<WalkStep> CommonOpening()
{
    return {
        { "connect tick", {}, { kDetectAnswer }, { SendNow() }, 0, 1, 0, 1 },
        { "detect sequence", DetectReport(), { kDetectAnswer }, { SendNow() }, 0, 1, 0, 1 },
        { "SYN", Report (Syn (0x10)), { kSynAck }, { SendNow() }, 1, 1, 0, 1 },
        { "ACK of SYN+ACK", Report (Ack (0x11, 1)), { "FF 5A 00 10 40 02 01 0A 4A 40 40 00 06 1D 00 5D" }, { SendNow() }, 2, 2, 1, 1 },
        { "identification",
          Report (IdentificationPacket (0x12, 2, kIdentArea)),
          { "FF 5A 00 10 40 03 02 0A 48 40 40 00 06 1D 02 5B" },
          { { MFI_EVENT_IDENTIFICATION, 1 }, SendNow() },
          3,
          3,
          2,
          1 },
        { "ACK of IdentificationAccepted",
          Report (Ack (0x13, 3, 0x0A)),
          { "FF 5A 00 1B 40 04 03 0A 3B 40 40 00 11 EA 00 00 05 00 00 00 00 06 00 01 00 00 79" },
          { SendNow() },
          4,
          4,
          3,
          1 },
    };
}

// Product 1 after the opening. The ACK of the EA session request asks for the CP name (state 5).
// The CP name reply moves to state 14 and asks for the parameters. The block ends start-up in
// state 100 with the fast flag cleared. The block's ACK is not sent within its step: the next tick
// sends it, and a further tick sends nothing.
TEST_F (StartUp, ProductOneReachesTheFirstParameterBlock)
{
    engine.SetProductIndex (1);
    // Link state 2 on entry; the end checks show it as 1 after the walk.
    engine.SetLinkState (2);
    std::vector<WalkStep> walk = CommonOpening();
    const std::vector<WalkStep> rest = {
        { "ACK of StartEAProtocolSession",
          Report (Ack (0x14, 4)),
          { "FF 5A 00 0D 40 05 04 0B 46 00 01 0A F5" },
          { SendNow() },
          5,
          5,
          4,
          1 },
        { "CP name",
          Report (DataPacket (0x15, 5, Cat ({ Hex ("8A"), Bytes { 'C', 'P', 0x01, '-', '7' } }))),
          { "FF 5A 00 0E 40 06 05 0B 43 00 01 02 01 FC" },
          { SendNow(), { MFI_EVENT_CP_NAME, 1 } },
          14,
          6,
          5,
          1 },
        { "parameter block",
          Report (DataPacket (0x16, 6, ParaReply (kDefaultAdvancedPara))),
          {},
          { { MFI_EVENT_NEW_PARA, 1 } },
          100,
          7,
          6,
          0 },
        { "idle tick sends the waiting ACK", {}, { "FF 5A 00 09 40 07 16 00 41" }, {}, 100, 7, 6, 0 },
        { "idle tick with nothing waiting", {}, {}, {}, 100, 7, 6, 0 },
    };
    // Appended after the opening, so sequence and ack continue from 4 and 3.
    walk.insert (walk.end(), rest.begin(), rest.end());
    RunWalk (
        *this,
        engine,
        sent,
        events,
        walk,
        [this] (const Bytes& r) { Feed (r); },
        [this] { Tick(); });

    // The CP name reply carried "CP", 0x01, "-", "7"; it comes back as "CP-7", without the 0x01
    // byte.
    EXPECT_EQ (engine.DeviceName(), "Mic");
    EXPECT_EQ (engine.ModelIdentifier(), "QD4");
    EXPECT_EQ (engine.FirmwareVersion(), "1.2");
    EXPECT_EQ (engine.CpName(), "CP-7");
    EXPECT_EQ (engine.KeptAdvancedPara(), kDefaultAdvancedPara);
    EXPECT_EQ (engine.GetLinkState(), 1);
    // Back to 0 because the SYN step clears the detect count.
    EXPECT_EQ (engine.GetDetectCount(), 0);
    // Two detect lines, then one line per state entered and per data packet analysed, in that
    // order.
    EXPECT_EQ (log,
               "mfiDecete\nmfiDecete\nMFI SPS: -> SYNC -> iPodAckSync()\nStartIdentification\nphaseInfo:24\n"
               "MFI SPS: -> IDENT_ACK -> IdentificationAccepted()\n"
               "MFI SPS: -> START_EA -> StartEAProtocolSession()\n"
               "MFI SPS: -> GET_CP -> iPodDataTransfer()\n"
               "dataPacketAnalyze: CMD_SEND_MFI_CP (0x8a) -> analyzeMfiCp\n"
               "MFI SPS: -> GET_PARA -> getPara()\n"
               "dataPacketAnalyze: CMD_SEND_PARAMETER (0x82) -> analyzeY8Para\n");
}

// Product 2 asks for the link state after the EA session (state 55) instead of the CP name. A
// linked answer on session 0x0C raises peer info and connect state 1. It then goes on to the
// parameters request in state 14, as product 1 does.
TEST_F (StartUp, ProductTwoAsksForTheLinkStateFirst)
{
    engine.SetProductIndex (2);
    engine.SetLinkState (2);
    std::vector<WalkStep> walk = CommonOpening();
    // Link-state reply: E7, 01 (00 in the unlinked test below), six digits, ten serial bytes, then
    // 3 and "RL5". The end checks read the digits as "1.2.3" and "4.5.6", and the peer serial as
    // "RL5" followed by the serial bytes.
    Bytes connect = Hex ("E7 01 31 32 33 34 35 36");
    const Bytes serial = { 'S', 'N', '0', '0', '0', '0', '0', '0', '0', '9' };
    connect.insert (connect.end(), serial.begin(), serial.end());
    connect.push_back (3);
    connect.insert (connect.end(), { 'R', 'L', '5' });
    const std::vector<WalkStep> rest = {
        { "ACK of StartEAProtocolSession",
          Report (Ack (0x14, 4)),
          { "FF 5A 00 0D 40 05 04 0C 45 00 01 67 98" },
          { SendNow() },
          55,
          5,
          4,
          1 },
        { "peer linked",
          Report (DataPacket (0x15, 5, connect, 0x0C)),
          { "FF 5A 00 0E 40 06 05 0B 43 00 01 02 01 FC" },
          { { MFI_EVENT_PEER_INFO, 0 }, SendNow(), { MFI_EVENT_CONNECT_STATE, 1 } },
          14,
          6,
          5,
          1 },
        { "parameter block",
          Report (DataPacket (0x16, 6, ParaReply (kDefaultAdvancedPara))),
          {},
          { { MFI_EVENT_NEW_PARA, 1 } },
          100,
          7,
          6,
          0 },
        { "idle tick sends the waiting ACK", {}, { "FF 5A 00 09 40 07 16 00 41" }, {}, 100, 7, 6, 0 },
    };
    walk.insert (walk.end(), rest.begin(), rest.end());
    RunWalk (
        *this,
        engine,
        sent,
        events,
        walk,
        [this] (const Bytes& r) { Feed (r); },
        [this] { Tick(); });

    EXPECT_EQ (engine.GetLinkState(), 1);
    EXPECT_EQ (engine.PeerFirmware(), "1.2.3");
    EXPECT_EQ (engine.PeerHardware(), "4.5.6");
    EXPECT_EQ (engine.PeerName(), "RL5");
    EXPECT_EQ (engine.PeerModel(), "RL5");
    EXPECT_EQ (engine.PeerSerial(), "RL5SN00000009");
    // The value raised with MFI_EVENT_CONNECT_STATE during the walk.
    EXPECT_EQ (engine.GetLastConnectState(), 1);
}

// The same request answered with E7 00. The engine goes idle without asking for parameters. The
// reply's ACK still waits for the next tick.
TEST_F (StartUp, ProductTwoWithThePeerUnlinkedGoesIdleWithoutParameters)
{
    engine.SetProductIndex (2);
    for (const auto& step : CommonOpening())
        step.report.empty() ? Tick() : Feed (step.report);
    Feed (Report (Ack (0x14, 4)));
    ASSERT_EQ (engine.GetState(), MFI_STATE_GET_LINK);
    Clear();
    Feed (Report (DataPacket (0x15, 5, Hex ("E7 00"), 0x0C)));
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);
    EXPECT_TRUE (events.empty());        // c equals the last state (0): no change event
    EXPECT_EQ (engine.GetFastFlag(), 1); // stays fast: no block ever came
    Tick();
    EXPECT_EQ (sent, (std::vector<Bytes> { Hex ("FF 5A 00 09 40 06 15 00 43") }));
}

// Each of the first ten ticks sends the detect answer and counts, up to 10 while staying in
// DETECT. The eleventh still sends the answer, but logs the time-out and moves to START_IDENT with
// no identification attempt yet. Only the tick after that sends the first StartIdentification.
TEST_F (StartUp, DetectTimesOutOnTheEleventhStep)
{
    for (int i = 1; i <= 10; ++i)
        Tick();
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT);
    EXPECT_EQ (engine.GetDetectCount(), 10);
    Clear();
    Tick(); // 11th: the answer still goes, then identification starts
    EXPECT_EQ (sent, (std::vector<Bytes> { Hex (kDetectAnswer) }));
    EXPECT_EQ (log, "mfiDecete\nmfiDecete timeout\n");
    EXPECT_EQ (engine.GetState(), MFI_STATE_START_IDENT);
    EXPECT_EQ (engine.GetIdentificationCount(), 0);
    Clear();
    Tick();
    EXPECT_EQ (sent, (std::vector<Bytes> { Hex ("FF 5A 00 10 40 01 00 0A 4C 40 40 00 06 1D 00 5D") }));
    EXPECT_EQ (engine.GetIdentificationCount(), 1);
}

// A SYN clears the detect count, yet detection keeps being counted afterwards. Five detect reports
// and five ticks bring it from 0 to 10. The next detect report is then the eleventh and times out
// into START_IDENT.
TEST_F (StartUp, DetectSequenceRestartsTheStateButNotTheCount)
{
    for (int i = 0; i < 8; ++i)
        Tick();
    Feed (Report (Syn()));
    ASSERT_EQ (engine.GetDetectCount(), 0); // the SYNC step clears it
    for (int i = 0; i < 5; ++i)
    {
        Feed (DetectReport());
        Feed (Report (Hex ("00"))); // so that the next detect report is no repeat
    }
    EXPECT_EQ (engine.GetDetectCount(), 5);
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ (engine.GetDetectCount(), 10);
    Feed (DetectReport());
    EXPECT_EQ (engine.GetState(), MFI_STATE_START_IDENT);
}

// The ACK sends the first StartIdentification and nine ticks send the other nine, so the count
// reaches 10. The eleventh tick sends nothing but raises IDENT_TIMEOUT with a "send now". The next
// tick raises the same pair again.
TEST_F (StartUp, IdentificationGivesUpAfterTenAttempts)
{
    Feed (Report (Syn()));
    Feed (Report (Ack (1, 1)));
    ASSERT_EQ (engine.GetState(), MFI_STATE_START_IDENT);
    for (int i = 2; i <= 10; ++i)
        Tick();
    EXPECT_EQ (sent.size(), 11u); // SYN+ACK and ten StartIdentification
    EXPECT_EQ (engine.GetIdentificationCount(), 10);
    Clear();
    Tick();
    EXPECT_TRUE (sent.empty());
    EXPECT_EQ (events, (Events { { MFI_EVENT_IDENT_TIMEOUT, 1 }, SendNow() }));
    EXPECT_EQ (log, "StartIdentification timeout\n");
    Clear();
    Tick();
    EXPECT_EQ (events, (Events { { MFI_EVENT_IDENT_TIMEOUT, 1 }, SendNow() }));
}

// The handler runs inside the fixture's event callback, so Reset and RunStep happen within the
// timing-out step. The events are IDENT_TIMEOUT, the "send now" of the reset step, then the outer
// step's own "send now". Only the detect answer goes out, and the engine is left in DETECT with
// one detect counted, no identification attempt and an empty output.
TEST_F (StartUp, TimeOutHandlerMayResetAndReconnectInsideTheStep)
{
    // The library's reaction to the time-out: reset, connect again, first step, send.
    onEvent = [this] (std::uint32_t code, std::uint32_t) {
        if (code != MFI_EVENT_IDENT_TIMEOUT)
            return;
        engine.Reset();
        engine.SetLinkState (2);
        engine.SetProductIndex (1);
        engine.RunStep();
    };
    Feed (Report (Syn()));
    Feed (Report (Ack (1, 1)));
    for (int i = 2; i <= 10; ++i)
        Tick();
    Clear();
    Tick();
    EXPECT_EQ (sent, (std::vector<Bytes> { Hex (kDetectAnswer) }));
    EXPECT_EQ (events, (Events { { MFI_EVENT_IDENT_TIMEOUT, 1 }, SendNow(), SendNow() }));
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT);
    EXPECT_EQ (engine.GetDetectCount(), 1);
    EXPECT_EQ (engine.GetIdentificationCount(), 0);
    EXPECT_EQ (engine.GetOutputLength(), 0);
}

TEST_F (StartUp, IdentificationInStateThreeOrFourActsAsAnAcknowledgementFirst)
{
    Feed (Report (Syn()));
    Feed (Report (Ack (1, 0)));
    Feed (Report (IdentificationPacket (2, 0, kIdentArea)));
    ASSERT_EQ (engine.GetState(), MFI_STATE_IDENT_ACK);
    Clear();
    // A second identification in state 3: START_EA (ack), then accepted again.
    Feed (Report (IdentificationPacket (3, 0, kIdentArea)));
    EXPECT_EQ (sent,
               (std::vector<Bytes> { Hex ("FF 5A 00 1B 40 04 00 0A 3E 40 40 00 11 EA 00 00 05 00 00 00 00 06 00 01 00 00 79"),
                                     Hex ("FF 5A 00 10 40 04 00 0A 49 40 40 00 06 1D 02 5B") }));
    // Each of the two packets has its own "send now", with the identification event between them.
    EXPECT_EQ (events, (Events { SendNow(), { MFI_EVENT_IDENTIFICATION, 1 }, SendNow() }));
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDENT_ACK);
}

// One row of the identification table. It gives the area to parse, then the device name, model and
// serial expected afterwards. It also gives whether MFI_EVENT_IDENTIFICATION is raised and the
// exact log.
struct IdentCase
{
    const char* name;
    Bytes area;
    std::string deviceName;
    const char* model;
    const char* serial;
    bool raised;
    const char* log;
};

// Each row starts from stored "Old", "OldM" and "OldS" for identifiers 0, 1 and 3, so a row shows
// which fields a parse replaced. A rejected area keeps all three and raises and logs nothing. An
// accepted one raises the event and logs its area length, e.g. 8 + 8 + 8 = 24 for three texts, 7 +
// 8 = 15 with unterminated "ABC", and 4 + 2 + 3 = 9 for the short lengths.
TEST_F (StartUp, IdentificationParameterTable)
{
    const Bytes noZero = { 'A', 'B', 'C' };
    Bytes overClaim = Cat ({ Param (0, Text0 ("New")), Param (1, Text0 ("Mod")) });
    // Param (0, Text0 ("New")) is 8 bytes, so bytes 8 and 9 are the second parameter's length
    // field.
    overClaim[8] = 0x00;
    overClaim[9] = 0x0A; // second parameter claims 10 bytes, 2 more than it has
    // A zero length after one valid parameter; the whole area is rejected, so "New" is not kept
    // either.
    Bytes zeroLength = Cat ({ Param (0, Text0 ("New")), Hex ("00 00 00 01") });
    // The expected name keeps every byte before the final zero: "a", 0, "b".
    Bytes withZeros = Param (0, Bytes { 'a', 0, 'b', 0 });
    const IdentCase cases[] = {
        { "three texts",
          Cat ({ Param (0, Text0 ("Abc")), Param (1, Text0 ("Def")), Param (3, Text0 ("S12")) }),
          "Abc",
          "Def",
          "S12",
          true,
          "phaseInfo:24\n" },
        { "missing terminator keeps nothing for it",
          Cat ({ Param (0, noZero), Param (1, Text0 ("Def")) }),
          "Old",
          "Def",
          "OldS",
          true,
          "phaseInfo:15\n" },
        { "over-claim rejects the whole message", overClaim, "Old", "OldM", "OldS", false, "" },
        { "zero-length parameter rejects", zeroLength, "Old", "OldM", "OldS", false, "" },
        { "one byte left for a length", Cat ({ Param (0, Text0 ("New")), Hex ("00") }), "Old", "OldM", "OldS", false, "" },
        { "empty area is accepted", {}, "Old", "OldM", "OldS", true, "phaseInfo:0\n" },
        { "length 4 and short lengths keep nothing",
          Cat ({ Hex ("00 04 00 00"), Hex ("00 02"), Hex ("00 03 00") }),
          "Old",
          "OldM",
          "OldS",
          true,
          "phaseInfo:9\n" },
        { "unknown identifiers are walked over",
          Cat ({ Param (2, Text0 ("xx")), Param (9, Text0 ("yy")), Param (0, Text0 ("N")) }),
          "N",
          "OldM",
          "OldS",
          true,
          "phaseInfo:20\n" },
        { "embedded zero kept raw", withZeros, std::string ("a\0b", 3), "OldM", "OldS", true, "phaseInfo:8\n" },
    };
    for (const auto& c : cases)
    {
        // Lengths count each literal's terminating zero: "Old" is 4 bytes, "OldM" and "OldS" 5.
        engine.StoreIdentificationParam (reinterpret_cast<const std::uint8_t*> ("Old"), 0, 4);
        engine.StoreIdentificationParam (reinterpret_cast<const std::uint8_t*> ("OldM"), 1, 5);
        engine.StoreIdentificationParam (reinterpret_cast<const std::uint8_t*> ("OldS"), 3, 5);
        Clear();
        // Parsed directly from offset 0 with the area's size, so no packet framing is involved.
        engine.ParseIdentification (c.area.data(), 0, static_cast<int> (c.area.size()));
        EXPECT_EQ (engine.DeviceName(), c.deviceName) << c.name;
        EXPECT_EQ (engine.ModelIdentifier(), c.model) << c.name;
        EXPECT_EQ (engine.SerialNumber(), c.serial) << c.name;
        EXPECT_EQ (events, (c.raised ? Events { { MFI_EVENT_IDENTIFICATION, 1 } } : Events {})) << c.name;
        EXPECT_EQ (log, c.log) << c.name;
    }
}

TEST_F (StartUp, IdentificationAreaIsCutAt1024Bytes)
{
    // One parameter of 1020 data bytes tiles exactly 1024; a longer one is checked on 1024.
    Bytes data (1019, 'f');
    data.push_back (0);
    Bytes area = Param (4, data);
    ASSERT_EQ (area.size(), 1024u);
    engine.ParseIdentification (area.data(), 0, 1024);
    // The 1019 'f' bytes are kept; the terminating zero is not part of the string.
    EXPECT_EQ (engine.FirmwareVersion().size(), 1019u);
    EXPECT_EQ (log, "phaseInfo:1024\n");

    // A 7-byte parameter followed by 1100 zeros.
    Bytes longer = Cat ({ Param (5, Text0 ("hw")), Bytes (1100, 0) });
    Clear();
    engine.ParseIdentification (longer.data(), 0, static_cast<int> (longer.size()));
    EXPECT_TRUE (events.empty()); // cut at 1024, the zeros do not tile it
}

// A message whose length field is below its own 6-byte header: the log shows the length
// as computed, the walk treats the area as empty.
TEST_F (StartUp, AnAreaBelowTheHeaderIsLoggedAsComputed)
{
    const Bytes nothing;
    engine.ParseIdentification (nothing.data(), 0, -2);
    EXPECT_EQ (log, "phaseInfo:-2\n");
    EXPECT_EQ (events, (Events { { MFI_EVENT_IDENTIFICATION, 1 } }));
}

TEST_F (StartUp, MessageLengthBeyondThePacketIsBoundedByThePacket)
{
    Feed (Report (Syn()));
    Feed (Report (Ack (1, 0)));
    // The message claims 0x0100 bytes but the packet carries one 8-byte parameter.
    Bytes message = Cat ({ Hex ("40 40 01 00 1D 01"), Param (0, Text0 ("Big")) });
    Clear();
    // Sequence 2 arrives in state 2 and is taken as the identification. The area is bounded by the
    // 8 bytes the packet holds, as phaseInfo:8 shows.
    Feed (Report (Packet (0x40, 2, 0, 0x0A, message)));
    EXPECT_EQ (engine.DeviceName(), "Big");
    EXPECT_EQ (log, "phaseInfo:8\nMFI SPS: -> IDENT_ACK -> IdentificationAccepted()\n");

    // A message length below 6 gives an empty area: accepted, nothing kept; the log shows
    // the length as computed.
    Clear();
    // Message length 0x0002 minus the 6-byte header gives -4, logged as such. The area counts as
    // empty, so "Zz" is not stored.
    Feed (Report (Packet (0x40, 3, 0, 0x0A, Cat ({ Hex ("40 40 00 02 1D 01"), Param (0, Text0 ("Zz")) }))));
    EXPECT_EQ (engine.DeviceName(), "Big");
    EXPECT_EQ (events.front(), (Event { MFI_EVENT_SEND, MFI_SEND_NOW })); // the ACK (3 -> 4) first
    EXPECT_NE (log.find ("phaseInfo:-4\n"), std::string::npos);

    // 15 bytes cannot hold the identifier and a checksum: only its ACK role remains (3 -> 4).
    Clear();
    Feed (Report (Packet (0x40, 4, 0, 0x0A, Hex ("40 40 00 06 1D"))));
    EXPECT_EQ (log, "MFI SPS: -> START_EA -> StartEAProtocolSession()\n");
    EXPECT_EQ (engine.GetState(), MFI_STATE_START_EA);
}

// A data packet on session 0x0B whose 0x8B payload carries an identification message after eight
// zero bytes. It is handled as identification: the model is stored, the state moves to IDENT_ACK
// and IdentificationAccepted is sent.
TEST_F (StartUp, WrappedIdentificationReply)
{
    engine.SetProductIndex (1);
    Bytes vendor = Cat ({ Hex ("8B 00 00 00 00 00 00 00 00 40 40 00 00 1D 01"), Param (1, Text0 ("QD4X")) });
    Feed (Report (DataPacket (0x30, 0, vendor)));
    EXPECT_EQ (engine.ModelIdentifier(), "QD4X");
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDENT_ACK);
    EXPECT_EQ (events, (Events { { MFI_EVENT_IDENTIFICATION, 1 }, SendNow() }));
    EXPECT_EQ (ToHex (LastSent()), "FF 5A 00 10 40 02 00 0A 4B 40 40 00 06 1D 02 5B");

    // Without the marker bytes: log line only.
    Clear();
    Feed (Report (DataPacket (0x31, 0, Hex ("8B 00 00 00 00 00 00 00 00 40 41 00 00 1D 01 00 09"))));
    EXPECT_TRUE (events.empty());
    EXPECT_EQ (log, "dataPacketAnalyze: CMD_SEND_CHECK_INFO (0x8b) -> analyzeSendCheckInfo\n");
}
} // namespace
