// Device replies: every analyser, its length rules, what it keeps, the events and state moves.
#include "engine_blocks_fixtures.h"
#include "engine_test_support.h"

namespace
{
// Calls dataPacketAnalyze directly with the vendor reply, so it skips framing, checksums and
// repeat detection. SetUp selects product index 1, so the tests run with product 1 unless they
// select another.
class Replies : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine.SetProductIndex (1);
    }
    void Analyze (const Bytes& r) { engine.dataPacketAnalyze (r.data(), static_cast<int> (r.size())); }
    // A CP-name reply ("8A" plus a name) leaves the engine in MFI_STATE_GET_PARA with the fast
    // flag at 1. Clear then drops that step's events, log and sent packets so the test sees only
    // its own reply.
    void EnterGetPara()
    {
        Analyze (Hex ("8A 41"));
        Clear();
    }
};

// Builds a reply of command byte, length byte, the 22 block bytes and then `extra` filler bytes of
// 0x77. The length byte is set independently, so it can disagree with what is carried.
Bytes Para (std::uint8_t cmd, int lengthByte, const AdvancedPara& block, int extra = 0)
{
    Bytes r = { cmd, static_cast<std::uint8_t> (lengthByte) };
    r.insert (r.end(), block.begin(), block.end());
    r.insert (r.end(), static_cast<std::size_t> (extra), 0x77);
    return r;
}

TEST_F (Replies, LogLineOfEveryCommand)
{
    struct Case
    {
        const char* reply;
        const char* log;
    };
    // Each command byte logs its own dispatch line. A bare 0x81 logs nothing, and unknown commands
    // log their byte in hex.
    const Case cases[] = {
        { "81 00", "" },
        { "82", "dataPacketAnalyze: CMD_SEND_PARAMETER (0x82) -> analyzeY8Para\n" },
        { "84", "dataPacketAnalyze: CMD_SEND_Y8_PARA (0x84) -> analyzeY8Para\n" },
        { "86", "dataPacketAnalyze: CMD_SEND_CHARGE (0x86) -> analyzeCharge\n" },
        { "8A", "dataPacketAnalyze: CMD_SEND_MFI_CP (0x8a) -> analyzeMfiCp\n" },
        { "8B", "dataPacketAnalyze: CMD_SEND_CHECK_INFO (0x8b) -> analyzeSendCheckInfo\n" },
        { "A2", "dataPacketAnalyze: CMD_SEND_PRESET_NAME (0xa2) -> analyzePresetName\n" },
        { "A4", "dataPacketAnalyze: CMD_SEND_DSP_VERSION (0xa4) -> analyzeDspVersion\n" },
        { "A5", "dataPacketAnalyze: CMD_SEND_EQ_NAME (0xa5) -> analyzeEqName\n" },
        { "A6", "dataPacketAnalyze: CMD_SEND_MIC_NAME (0xa6) -> analyzeMicName\n" },
        { "A7", "dataPacketAnalyze: CMD_SEND_P37_SETTING (0xa7) -> analyzeP37Setting\n" },
        { "BA", "dataPacketAnalyze: CMD_SEND_RUN_BASE (0xba) -> analyzeRunBase\n" },
        { "BC", "dataPacketAnalyze: CMD_SEND_MIC48V (0xbc) -> analyzeMic48V\n" },
        { "E1", "dataPacketAnalyze: CMD_SEND_PRODUCTOUT_INFO (0xE1) -> analyzeProductOutInfo\n" },
        { "E7", "dataPacketAnalyze: CMD_SEND_CONNECT_STATE (0xE7) -> analyzeConnectState\n" },
        { "EA", "dataPacketAnalyze: CMD_SEND_CLEAR_PAIR_STATE (0xEA) -> analyzeClearPairState\n" },
        { "95", "dataPacketAnalyze: CMD_CHECK_UNLOCK_CODE_OK (0x95) -> analyzeCheckUnlockCodeOk\n" },
        { "96", "dataPacketAnalyze: CMD_UPDATE_CHOICE_OK (0x96) -> analyzeUpdateChoiceOk\n" },
        { "90", "dataPacketAnalyze: CMD_UPDATE_START_OK (0x90) -> analyzeUpdateStartOk\n" },
        { "91", "dataPacketAnalyze: CMD_UPDATE_EARSE_OK (0x91) -> analyzeUpdateEarseOk\n" },
        { "92", "dataPacketAnalyze: CMD_UPDATE_PACKET_OK (0x92) -> analyzeUpdatePacketOk\n" },
        { "93", "dataPacketAnalyze: CMD_UPDATE_OVER_OK (0x93) -> analyzeUpdateOverOk\n" },
        { "15", "dataPacketAnalyze: CMD_SEND_UNLOCK_CODE (0x15) -> analyzeSendUnlockCode\n" },
        { "99 01 02", "dataPacketAnalyze: unknown cmd=0x99\n" },
        { "0B", "dataPacketAnalyze: unknown cmd=0x0B\n" },
    };
    // One-byte replies are too short for every analyser that needs more: log line only.
    for (const auto& c : cases)
    {
        // Clear runs before every reply so each log line is compared on its own. The state must
        // stay MFI_STATE_DETECT because no reply here is long enough to move it.
        Clear();
        Analyze (Hex (c.reply));
        EXPECT_EQ (log, c.log) << c.reply;
        EXPECT_TRUE (events.empty()) << c.reply;
        EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT) << c.reply;
    }
    Clear();
    // A null pointer and an empty reply are both expected to produce no log at all.
    engine.dataPacketAnalyze (nullptr, 0);
    Analyze ({});
    EXPECT_TRUE (log.empty());
}

TEST_F (Replies, ParameterBlockLengthForms)
{
    AdvancedPara block = kDefaultAdvancedPara;
    // Byte 0 becomes 3, still within its limit of 6, so the block passes validation but is no
    // longer kDefaultAdvancedPara.
    block[0] = 3;
    struct Case
    {
        const char* name;
        Bytes reply;
        bool taken;
    };
    AdvancedPara invalid = block;
    // A zero in byte 18 makes ValidateAdvancedBlock return -19, so this reply is well formed but
    // refused.
    invalid[18] = 0;
    Bytes shortByOne = Para (0x82, 22, block);
    shortByOne.pop_back();
    // In the shown cases the block is taken only when the length byte is 22, or 30 with 8 extra
    // bytes, all announced bytes are present and the block validates. A length of 21, a length
    // larger than the bytes carried, or a bare length byte is refused.
    const Case cases[] = {
        { "22 bytes announced and carried", Para (0x82, 22, block), true },
        { "0x84 alike", Para (0x84, 22, block), true },
        { "extra bytes unused", Para (0x82, 30, block, 8), true },
        { "announced 21", Para (0x82, 21, block), false },
        { "announced more than carried", Para (0x82, 23, block), false },
        { "one byte missing", shortByOne, false },
        { "invalid block", Para (0x82, 22, invalid), false },
        { "length byte only", Hex ("82 16"), false },
    };
    for (const auto& c : cases)
    {
        // Each case starts from a reset engine in MFI_STATE_GET_PARA, so a block kept by one case
        // cannot satisfy the next.
        engine.Reset();
        engine.SetProductIndex (1);
        EnterGetPara();
        ASSERT_EQ (engine.GetState(), MFI_STATE_GET_PARA);
        const AdvancedPara before = engine.KeptAdvancedPara();
        Analyze (c.reply);
        EXPECT_EQ (engine.KeptAdvancedPara(), c.taken ? block : before) << c.name;
        EXPECT_EQ (events, (c.taken ? Events { { MFI_EVENT_NEW_PARA, 1 } } : Events {})) << c.name;
        // Taken or not, the parameter request ends.
        EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE) << c.name;
        EXPECT_EQ (engine.GetFastFlag(), 0) << c.name;
        EXPECT_TRUE (sent.empty()) << c.name;
        engine.dataPacketAnalyze (kDefaultAdvancedPara.data(), 0);
    }

    // One byte: too short, even the parameter request stays.
    engine.Reset();
    // A single byte is below the length the analyser needs. The request stays open, with state
    // MFI_STATE_GET_PARA and fast flag 1, unlike every two-byte-or-longer case above.
    EnterGetPara();
    Analyze (Hex ("82"));
    EXPECT_EQ (engine.GetState(), MFI_STATE_GET_PARA);
    EXPECT_EQ (engine.GetFastFlag(), 1);
}

TEST_F (Replies, NewParaEventSeesTheFinalState)
{
    EnterGetPara();
    int stateSeen = -1;
    AdvancedPara seen {};
    // The callback reads the state and block while MFI_EVENT_NEW_PARA is being delivered. It
    // expects MFI_STATE_IDLE and the new block, so both must be updated before the event fires.
    onEvent = [&] (std::uint32_t code, std::uint32_t) {
        if (code == MFI_EVENT_NEW_PARA)
        {
            stateSeen = engine.GetState();
            engine.GetAdvancedPara (seen.data());
        }
    };
    Analyze (Para (0x82, 22, kDefaultAdvancedPara));
    EXPECT_EQ (stateSeen, MFI_STATE_IDLE);
    EXPECT_EQ (seen, kDefaultAdvancedPara);
    EXPECT_EQ (engine.GetLinkState(), 1);
}

TEST_F (Replies, StatusAndChargeValues)
{
    struct Case
    {
        const char* reply;
        Events events;
    };
    // The status value packs battery minus 200 into the low 16 bits, R[3] into bits 16 to 23 and
    // R[4] into the top byte. For example, 91 01 gives 0x0191 = 401, and 401 - 200 = 201 = 0xC9,
    // so the value is 0x020100C9. The charge value is R[1] + 1, and replies shorter than 5 or 2
    // bytes give no event.
    const Case cases[] = {
        { "81 91 01 01 02", { { MFI_EVENT_STATUS, 0x020100C9u } } }, // battery 401
        { "81 64 00 02 01", { { MFI_EVENT_STATUS, 0x0102FF9Cu } } }, // battery 100: 100 - 200 wraps
        { "81 C8 00 00 00", { { MFI_EVENT_STATUS, 0u } } },
        { "81 91 01 01", {} },
        { "86 00", { { MFI_EVENT_CHARGE, 1 } } },
        { "86 FF", { { MFI_EVENT_CHARGE, 256 } } },
        { "86", {} },
    };
    for (const auto& c : cases)
    {
        Clear();
        Analyze (Hex (c.reply));
        EXPECT_EQ (events, c.events) << c.reply;
    }
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT);
}

TEST_F (Replies, CpNameKeepsPrintableCharactersAndAsksForParameters)
{
    // Only bytes from 0x20 to 0x7E are kept. Here 0x01, 0x7F, 0x1F and 0x80 are dropped, which
    // leaves "QD-4 z".
    Bytes r = { 0x8A, 'Q', 0x01, 'D', 0x7F, '-', 0x1F, '4', 0x80, ' ', 'z' };
    Analyze (r);
    EXPECT_EQ (engine.CpName(), "QD-4 z");
    EXPECT_EQ (events, (Events { SendNow(), { MFI_EVENT_CP_NAME, 1 } }));
    EXPECT_EQ (sent, (std::vector<Bytes> { Hex ("FF 5A 00 0E 40 01 00 0B 4D 00 01 02 01 FC") }));
    EXPECT_EQ (engine.GetLinkState(), 1);

    // Only bytes before position 64 are looked at.
    Bytes longName = { 0x8A };
    // A 100-byte reply gives a 63-character name, because only bytes 1 to 63 are read.
    longName.resize (100, 'n');
    Analyze (longName);
    EXPECT_EQ (engine.CpName().size(), 63u);
}

TEST_F (Replies, PresetNameRules)
{
    // R[1] is the name length and the name bytes follow. The reply moves to
    // MFI_STATE_GET_TEXIAO_NAME and sends the next request.
    Analyze (Hex ("A2 03 41 42 43"));
    EXPECT_EQ (engine.PresetNameLength(), 3);
    EXPECT_EQ (engine.PresetName()[2], 'C');
    EXPECT_EQ (engine.GetState(), MFI_STATE_GET_TEXIAO_NAME);
    EXPECT_EQ (events, (Events { SendNow(), { MFI_EVENT_PRESET_NAME, 1 } }));
    EXPECT_EQ (sent, (std::vector<Bytes> { Hex ("FF 5A 00 0E 40 01 00 0B 4D 00 01 23 01 DB") }));

    // A refused name leaves the name empty with length 0.
    for (const char* refused : { "A2 0B 41 41 41 41 41 41 41 41 41 41 41", "A2 05 41 42" })
    {
        Analyze (Hex (refused));
        EXPECT_EQ (engine.PresetNameLength(), 0) << refused;
        EXPECT_EQ (engine.PresetName()[0], 0) << refused;
    }
}

TEST_F (Replies, NameChainFromEqNamesToParameters)
{
    // Each name list is a count followed by length-prefixed names: 02, then 03 "EQ1", then 02
    // "E2". In the mic reply the length-2 name "M\0" comes out as "M".
    Analyze (Hex ("A5 02 03 45 51 31 02 45 32"));
    EXPECT_EQ (engine.EqNames(), (std::vector<std::string> { "EQ1", "E2" }));
    EXPECT_EQ (engine.GetState(), MFI_STATE_GET_MIC_NAME);
    Analyze (Hex ("A6 01 02 4D 00"));
    EXPECT_EQ (engine.MicNames(), (std::vector<std::string> { "M" }));
    EXPECT_EQ (engine.GetState(), MFI_STATE_GET_TEXIAO_NAME);
    Analyze (Hex ("A3 61 62"));
    EXPECT_EQ (engine.EffectNames()[1], 'b');
    EXPECT_EQ (engine.GetState(), MFI_STATE_GET_DSP_VERSION);
    Analyze (Hex ("A4 01 02 07"));
    EXPECT_EQ (engine.DspVersion(), "1.2.7");
    EXPECT_EQ (engine.GetState(), MFI_STATE_GET_PARA);
    EXPECT_EQ (events,
               (Events { SendNow(),
                         { MFI_EVENT_NAMES, 1 },
                         SendNow(),
                         { MFI_EVENT_NAMES, 1 },
                         SendNow(),
                         { MFI_EVENT_TEXIAO_NAME, 1 },
                         SendNow(),
                         { MFI_EVENT_DSP_VERSION, 1 } }));
    std::vector<std::string> requests;
    // Each request's vendor bytes start at offset 11, after the packet header, and the last byte
    // is the checksum. The four requests follow the chain EQ names, mic names, effect names, DSP
    // version, then parameters.
    for (const auto& p : sent)
        requests.push_back (ToHex (Bytes (p.begin() + 11, p.end() - 1)));
    EXPECT_EQ (requests, (std::vector<std::string> { "26 01", "23 01", "24 01", "02 01" }));

    Analyze (Hex ("A4 00 05 05"));
    EXPECT_EQ (engine.DspVersion(), "1.0.0");
    // A version reply with only two digit bytes is refused, and the previous version string
    // remains.
    Analyze (Hex ("A4 01 05")); // too short: kept
    EXPECT_EQ (engine.DspVersion(), "1.0.0");
}

TEST_F (Replies, NameListLimits)
{
    struct Case
    {
        const char* reply;
        std::vector<std::string> names;
    };
    // Each reply replaces the whole list rather than adding to it, which is why "A6 05" gives an
    // empty list after earlier names. A name running past the end stops the list, and so does
    // reaching the count in R[1].
    const Case cases[] = {
        { "A6 03 01 41 0B 42 42 42 42 42 42 42 42 42 42 42 01 43", { "A" } }, // second claims 11
        { "A6 03 01 41 05 42 42", { "A" } },                                  // ends past n
        { "A6 01 01 41 01 42", { "A" } },                                     // stops after R[1] names
        { "A6 00 01 41", {} },
        { "A6 05", {} },
        { "A6 05 00 00 01 43", { "", "", "C" } },
        { "A6 02 0A 30 31 32 33 34 35 36 37 38 39", { "0123456789" } },
    };
    for (const auto& c : cases)
    {
        Analyze (Hex (c.reply));
        EXPECT_EQ (engine.MicNames(), c.names) << c.reply;
    }
}

TEST_F (Replies, EffectBlockReply)
{
    const P37Setting s = ValidSetting();
    // The two bytes after 0xA7 carry the block length, 0x0062 = 98, and the 98 setting bytes
    // follow. A valid block is kept silently, with no event and no state change.
    Bytes r = { 0xA7, 0x00, 0x62 };
    r.insert (r.end(), s.begin(), s.end());
    Analyze (r);
    EXPECT_EQ (engine.KeptP37Setting(), s);
    EXPECT_TRUE (events.empty());
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT);
    std::uint8_t copy[98];
    engine.CopyKeptP37Setting (copy);
    EXPECT_EQ (Bytes (copy, copy + 98), Bytes (s.begin(), s.end()));

    P37Setting other = s;
    other[p37::kEchoVol] = 1;
    // Three refused replies follow: a length of 0x61 carrying a different block, a reply one byte
    // short, and a block whose FxDirect of 200 fails the mic check. Each must leave the first kept
    // block unchanged.
    Bytes wrongLength = r;
    wrongLength[2] = 0x61;
    std::copy (other.begin(), other.end(), wrongLength.begin() + 3);
    Analyze (wrongLength);
    Bytes tooShort (r.begin(), r.end() - 1);
    tooShort[3] = 9;
    Analyze (tooShort);
    Bytes invalid = r;
    invalid[3 + p37::kFxDirect] = 200;
    Analyze (invalid);
    EXPECT_EQ (engine.KeptP37Setting(), s);
}

TEST_F (Replies, RunBaseFamilyAndSerialNumber)
{
    // For each of these commands a first byte of 1 gives no event and 0 gives MFI_EVENT_NAMES with
    // value 1.
    for (const char* cmd : { "BA", "BC", "E1", "EA" })
    {
        Clear();
        Analyze (Hex (std::string (cmd) + " 01"));
        EXPECT_TRUE (events.empty()) << cmd;
        Analyze (Hex (std::string (cmd) + " 00"));
        EXPECT_EQ (events, (Events { { MFI_EVENT_NAMES, 1 } })) << cmd;
    }
    // Inside the run-base request, even a one-byte 0xB5 reply ends it at MFI_STATE_IDLE.
    engine.ControlToGetRunBase();
    Analyze (Hex ("B5"));
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);
}

TEST_F (Replies, ConnectStateEventsAndPeerTexts)
{
    // Peer name 40 bytes long: cut to 31.
    Bytes r = Hex ("E7 01 31 30 30 32 30 30 41 42 43 44 45 46 47 48 49 4A 28");
    for (int i = 0; i < 40; ++i)
        r.push_back (static_cast<std::uint8_t> ('a' + i % 26));
    Analyze (r);
    EXPECT_EQ (engine.PeerName().size(), 31u);
    EXPECT_EQ (engine.PeerName().substr (0, 3), "abc");
    EXPECT_EQ (engine.PeerSerial(), engine.PeerName() + "ABCDEFGHIJ");
    EXPECT_EQ (engine.PeerFirmware(), "1.0.0");
    EXPECT_EQ (engine.PeerHardware(), "2.0.0");
    // Changing only the first firmware digit and sending the reply again gives another
    // MFI_EVENT_PEER_INFO. No MFI_EVENT_CONNECT_STATE follows because the state is still 1.
    Bytes again = r;
    again[2] = '2';
    Analyze (again); // a second linked report: 13 again, no change event
    EXPECT_EQ (events, (Events { { MFI_EVENT_PEER_INFO, 0 }, { MFI_EVENT_CONNECT_STATE, 1 }, { MFI_EVENT_PEER_INFO, 0 } }));
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT); // product index 1: no parameter request

    Clear();
    // State 2 raises MFI_EVENT_CONNECT_STATE with 2, while a reply with no state byte raises
    // nothing.
    Analyze (Hex ("E7 02"));
    EXPECT_EQ (events, (Events { { MFI_EVENT_CONNECT_STATE, 2 } }));
    Analyze (Hex ("E7"));
    EXPECT_EQ (events.size(), 1u);
}

TEST_F (Replies, ShortLinkedConnectStateReadsZerosBeyondItsEnd)
{
    // A linked reply that is too short yields zero bytes where its fields would be, so missing
    // digits become '\0' between the dots and the name and serial are empty or zeros.
    Analyze (Hex ("E7 01 33"));
    EXPECT_EQ (engine.PeerFirmware(), std::string ("3.\0.\0", 5));
    EXPECT_TRUE (engine.PeerName().empty());
    EXPECT_EQ (engine.PeerSerial(), std::string (10, '\0'));
    EXPECT_EQ (engine.GetLinkState(), 1);
}

TEST_F (Replies, ConnectStateZeroEndsTheLinkRequestOnly)
{
    engine.SetProductIndex (2);
    // In the run-base request, state 0 does not end it.
    engine.ControlToGetRunBase();
    Analyze (Hex ("E7 00"));
    EXPECT_EQ (engine.GetState(), MFI_STATE_GET_RUN_BASE);
    // In the link-state request it ends without parameters.
    Feed (Report (Syn()));
    Feed (Report (Ack (1, 0)));
    Feed (Report (IdentificationPacket (2, 0, {})));
    Feed (Report (Ack (3, 0)));
    Feed (Report (Ack (4, 0)));
    ASSERT_EQ (engine.GetState(), MFI_STATE_GET_LINK);
    Analyze (Hex ("E7 00"));
    EXPECT_EQ (engine.GetState(), MFI_STATE_IDLE);
}

TEST_F (Replies, ConnectStateWithProductTwoSendsGetParaBeforeTheChangeEvent)
{
    engine.SetProductIndex (2);
    Analyze (Hex ("E7 01 31 32 33 34 35 36 00 00 00 00 00 00 00 00 00 00 02 52 4C"));
    // With product index 2, a linked reply sends the parameter request between MFI_EVENT_PEER_INFO
    // and the change event, and leaves the engine in MFI_STATE_GET_PARA. The last two bytes, after
    // the length 02, become the model "RL".
    EXPECT_EQ (events, (Events { { MFI_EVENT_PEER_INFO, 0 }, SendNow(), { MFI_EVENT_CONNECT_STATE, 1 } }));
    EXPECT_EQ (engine.GetState(), MFI_STATE_GET_PARA);
    EXPECT_EQ (engine.PeerModel(), "RL");
    // The same again (as the device repeats it): GET_PARA again, no change event.
    Clear();
    Analyze (Hex ("E7 01 31 32 33 34 35 36 00 00 00 00 00 00 00 00 00 00 02 52 4C"));
    EXPECT_EQ (events, (Events { { MFI_EVENT_PEER_INFO, 0 }, SendNow() }));
}
} // namespace

namespace
{
// A receiver may reset the engine from inside any callback (as the library does on removal or
// time-out). What is left of the reply must then not reach the new connection.
using Reentrancy = EngineTest;

TEST_F (Reentrancy, ResetInsideTheStepOfACpNameReply)
{
    engine.SetProductIndex (1);
    // Resets on the send that follows the CP-name reply. The expected MFI_EVENT_CP_NAME then never
    // arrives, link state returns to 0 and no output is left.
    onEvent = [this] (std::uint32_t code, std::uint32_t value) {
        if (code == MFI_EVENT_SEND && value == MFI_SEND_NOW && engine.GetState() == MFI_STATE_GET_PARA)
            engine.Reset();
    };
    Feed (Report (DataPacket (0x10, 0, Hex ("8A 41 42"))));
    EXPECT_EQ (events, (Events { SendNow() }));
    EXPECT_EQ (engine.GetLinkState(), 0);
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT);
    EXPECT_EQ (engine.GetOutputLength(), 0);
}

TEST_F (Reentrancy, ResetInsideTheAcknowledgementStepDropsTheRestOfThePacket)
{
    engine.SetProductIndex (1);
    Feed (Report (Syn()));
    Feed (Report (Ack (1, 0)));
    Feed (Report (IdentificationPacket (2, 0, {})));
    ASSERT_EQ (engine.GetState(), MFI_STATE_IDENT_ACK);
    // Resets when the identification step sends in MFI_STATE_START_EA. The name carried by the
    // same packet must then not be stored.
    onEvent = [this] (std::uint32_t code, std::uint32_t) {
        if (code == MFI_EVENT_SEND && engine.GetState() == MFI_STATE_START_EA)
            engine.Reset();
    };
    Clear();
    // Identification in state 3: its ACK role steps to 4, whose send resets the engine.
    Feed (Report (IdentificationPacket (3, 0, Param (0, Text0 ("Late")))));
    EXPECT_EQ (events, (Events { SendNow() }));
    EXPECT_TRUE (engine.DeviceName().empty());
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT);
}

TEST_F (Reentrancy, ResetOnPeerInfoStopsTheLinkReply)
{
    engine.SetProductIndex (2);
    // Resetting on the first event must stop the rest of the linked reply. No send follows, no
    // MFI_EVENT_CONNECT_STATE is raised and the last connect state stays 0.
    onEvent = [this] (std::uint32_t code, std::uint32_t) {
        if (code == MFI_EVENT_PEER_INFO)
            engine.Reset();
    };
    Feed (Report (DataPacket (0x10, 0, Hex ("E7 01 31 32 33 34 35 36"), 0x0C)));
    EXPECT_EQ (events, (Events { { MFI_EVENT_PEER_INFO, 0 } }));
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT);
    EXPECT_EQ (engine.GetLastConnectState(), 0);
    EXPECT_TRUE (sent.empty());
}
} // namespace
