// Link layer: checks, framing, repeat suppression, reassembly and sequence numbers.
#include "engine_test_support.h"

namespace
{
struct CheckCase
{
    const char* name;
    Bytes packet;
    bool ok;
};

TEST (LinkChecks, TableOfPackets)
{
    const Bytes goodAck = Hex ("FF 5A 00 09 40 07 16 00 41");
    Bytes badHeader = goodAck;
    badHeader[8] = 0x42;
    const Bytes goodData = Hex ("FF 5A 00 0E 40 06 05 0B 43 00 01 02 01 FC");
    Bytes badPayload = goodData;
    badPayload.back() = 0xFD;
    Bytes lengthShort = goodData;
    lengthShort[3] = 0x0D;
    Bytes lengthLong = goodData;
    lengthLong[3] = 0x0F;
    const CheckCase cases[] = {
        { "valid ack", goodAck, true },
        { "valid data", goodData, true },
        { "first start byte", Hex ("FE 5A 00 09 40 07 16 00 42"), false },
        { "second start byte", Hex ("FF 55 00 09 40 07 16 00 46"), false },
        { "shorter than 9", Hex ("FF 5A 00 08 40 07 16 00"), false },
        { "two bytes", Hex ("FF 5A"), false },
        { "one byte", Hex ("FF"), false },
        { "length field below N", lengthShort, false },
        { "length field above N", lengthLong, false },
        { "header sum", badHeader, false },
        { "payload sum", badPayload, false },
        // A 10-byte packet's payload is its checksum alone: it must be 0.
        { "10 bytes, byte 9 zero", Hex ("FF 5A 00 0A 40 01 00 0B 51 00"), true },
        { "10 bytes, byte 9 not zero", Hex ("FF 5A 00 0A 40 01 00 0B 51 01"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (mfi::CheckLinkPacket (c.packet.data(), static_cast<int> (c.packet.size())), c.ok) << c.name;
    EXPECT_FALSE (mfi::CheckLinkPacket (nullptr, 9));
}

using LinkBuild = EngineTest;

TEST_F (LinkBuild, FixedPacketsAreExact)
{
    engine.mfiDecete();
    EXPECT_EQ (ToHex (Output()), "FF 55 02 00 EE 10 50 43");
    engine.iPodAckSync (1, 0);
    EXPECT_EQ (ToHex (Output()), "FF 5A 00 1A C0 01 00 00 CC 01 7F FF FF 03 E8 00 64 03 01 0A 00 01 0B 02 01 16");
    engine.MakeAckPacket (0x16);
    EXPECT_EQ (ToHex (Output()), "FF 5A 00 09 40 01 16 00 47");
    engine.StartIdentification (2, 1);
    EXPECT_EQ (ToHex (Output()), "FF 5A 00 10 40 02 01 0A 4A 40 40 00 06 1D 00 5D");
    engine.IdentificationAccepted (3, 2);
    EXPECT_EQ (ToHex (Output()), "FF 5A 00 10 40 03 02 0A 48 40 40 00 06 1D 02 5B");
    engine.StartEAProtocolSession (4, 3);
    EXPECT_EQ (ToHex (Output()), "FF 5A 00 1B 40 04 03 0A 3B 40 40 00 11 EA 00 00 05 00 00 00 00 06 00 01 00 00 79");
    const std::uint8_t link = 0x67;
    engine.SendPayload0C (&link, 1);
    EXPECT_EQ (ToHex (Output()), "FF 5A 00 0D 40 01 00 0C 4D 00 01 67 98");
    // Nothing of this is an event.
    EXPECT_TRUE (events.empty());
}

TEST_F (LinkBuild, SendPayloadFitsAtMost52VendorBytes)
{
    Bytes vendor (53);
    for (std::size_t i = 0; i < vendor.size(); ++i)
        vendor[i] = static_cast<std::uint8_t> (i + 1);
    engine.SendPayload (vendor.data(), 52);
    const Bytes out = Output();
    ASSERT_EQ (out.size(), 64u);
    EXPECT_EQ (ToHex (Bytes (out.begin(), out.begin() + 11)), "FF 5A 00 40 40 01 00 0B 1B 00 01");
    EXPECT_EQ (Bytes (out.begin() + 11, out.end() - 1), Bytes (vendor.begin(), vendor.begin() + 52));
    EXPECT_EQ (Sum0 (out, 9, 63), out[63]);

    // 53 builds nothing and leaves the waiting packet alone.
    engine.SendPayload (vendor.data(), 53);
    EXPECT_EQ (Output(), out);
}

using LinkReceive = EngineTest;

TEST_F (LinkReceive, AnyReportDropsTheWaitingPacketEvenARepeat)
{
    engine.SetProductIndex (1);
    const Bytes status = Report (DataPacket (0x30, 0, Hex ("81 91 01 01 02")));
    Feed (status);
    EXPECT_EQ (ToHex (Output()), "FF 5A 00 09 40 02 30 00 2C"); // ACK-only waits for the tick
    ASSERT_EQ (events, (Events { { MFI_EVENT_STATUS, 0x020100C9u } }));

    Feed (status); // identical: ignored, but the waiting ACK is gone
    EXPECT_EQ (engine.GetOutputLength(), 0);
    EXPECT_EQ (events.size(), 1u);
    EXPECT_EQ (engine.GetSendSequence(), 2);

    // A zero-length report stops early, yet also drops what waits.
    engine.MakeAckPacket (1);
    engine.FeedReport (status.data(), 0);
    EXPECT_EQ (engine.GetOutputLength(), 0);
}

TEST_F (LinkReceive, RepeatIsComparedOnTheReportsOwnLength)
{
    // After reset the previous report is zeros, so a report of zeros is ignored; a shorter
    // prefix of the last report is a repeat too.
    Feed (Bytes (64, 0));
    const Bytes status = Report (DataPacket (0x30, 0, Hex ("81 91 01 01 02")));
    Feed (status);
    Feed (Bytes (status.begin(), status.begin() + 20)); // prefix: repeat, ignored
    EXPECT_EQ (events.size(), 1u);
    Feed (Report (DataPacket (0x31, 0, Hex ("81 91 01 01 02"))));
    EXPECT_EQ (events.size(), 2u);
}

TEST_F (LinkReceive, PacketAcrossTwoReportsIsProcessedWithItsLength)
{
    // 0xa3 with 87 name bytes: 100-byte packet in 64 + 64 bytes (the last 28 unused).
    Bytes vendor = { 0xA3 };
    for (int i = 0; i < 87; ++i)
        vendor.push_back (static_cast<std::uint8_t> ('a' + i % 26));
    const Bytes packet = DataPacket (0x40, 0, vendor);
    ASSERT_EQ (packet.size(), 100u);
    auto reports = Reports (packet);
    ASSERT_EQ (reports.size(), 2u);
    for (std::size_t i = 36; i < 64; ++i)
        reports[1][i] = 0xEE; // garbage after the packet's end

    autoSend = false;
    Feed (reports[0]);
    EXPECT_FALSE (engine.GetStartFlag());
    EXPECT_EQ (engine.GetBytesMissing(), 36);
    EXPECT_EQ (engine.GetBytesGathered(), 64);
    EXPECT_EQ (engine.GetAnnouncedLength(), 100);
    EXPECT_TRUE (events.empty());

    Feed (reports[1]);
    EXPECT_TRUE (engine.GetStartFlag());
    EXPECT_EQ (engine.GetBytesMissing(), 0);
    EXPECT_EQ (Bytes (engine.EffectNames().begin(), engine.EffectNames().begin() + 87), Bytes (vendor.begin() + 1, vendor.end()));
    EXPECT_EQ (engine.EffectNames()[87], 0);
    EXPECT_EQ (engine.GetState(), MFI_STATE_GET_DSP_VERSION);
}

TEST_F (LinkReceive, DetectSequenceBetweenTwoHalvesRestartsButKeepsGathering)
{
    engine.SetProductIndex (1);
    Bytes vendor = { 0xA3 };
    vendor.resize (88, 'x');
    const auto reports = Reports (DataPacket (0x40, 0, vendor));

    Feed (reports[0]);
    Feed (DetectReport());
    EXPECT_EQ (sent, (std::vector<Bytes> { Hex ("FF 55 02 00 EE 10 50 43") }));
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT);
    EXPECT_FALSE (engine.GetStartFlag());

    Feed (reports[1]);
    EXPECT_EQ (engine.EffectNames()[0], 'x');
    EXPECT_EQ (engine.GetState(), MFI_STATE_GET_DSP_VERSION);
}

TEST_F (LinkReceive, AFirstReportThatIsNoPacketStartIsDropped)
{
    Feed (Report (Hex ("12 34 56")));
    EXPECT_TRUE (engine.GetStartFlag());
    EXPECT_TRUE (events.empty());
    EXPECT_EQ (engine.GetOutputLength(), 0);
}

TEST_F (LinkReceive, LengthFieldShorterThanTheReportWins)
{
    // A 9-byte ACK followed by a second packet in the same report: only the first counts.
    Bytes report = Cat ({ Ack (0x20, 0x00), DataPacket (0x21, 0, Hex ("86 05")) });
    Feed (Report (report));
    EXPECT_EQ (engine.GetSendSequence(), 2);
    EXPECT_TRUE (events.empty());
    // A length field below 9 is rejected by the checks.
    Feed (Report (Hex ("FF 5A 00 05 40 01 00 00 61")));
    EXPECT_EQ (engine.GetSendSequence(), 2);
}

TEST_F (LinkReceive, RejectedPacketLeavesSequenceAndPeerAckAlone)
{
    Bytes ack = Ack (0x20, 0x33);
    ack[8] ^= 1;
    Feed (Report (ack));
    EXPECT_EQ (engine.GetSendSequence(), 1);
    EXPECT_EQ (engine.GetPeerAck(), 0);
    Feed (Report (Ack (0x21, 0x33)));
    EXPECT_EQ (engine.GetSendSequence(), 2);
    EXPECT_EQ (engine.GetPeerAck(), 0x33);
}

TEST_F (LinkReceive, SequenceNumberSkipsZeroWhenItWraps)
{
    for (int i = 0; i < 254; ++i)
        Feed (Report (Ack (static_cast<std::uint8_t> (i), 0)));
    EXPECT_EQ (engine.GetSendSequence(), 255);
    Feed (Report (Ack (254, 0)));
    EXPECT_EQ (engine.GetSendSequence(), 1);
    Feed (Report (Ack (255, 0)));
    EXPECT_EQ (engine.GetSendSequence(), 2);
}

TEST_F (LinkReceive, OnlyA26ByteSynOnSessionZeroIsASyn)
{
    const Bytes params = Hex ("01 7F FF FF 03 E8 00 64 03 01 0A 00 01 0B 02 01");
    Feed (Report (Packet (0x80, 1, 0, 0x0A, params)));
    Bytes shorter (params.begin(), params.end() - 1);
    Feed (Report (Packet (0x80, 2, 0, 0x00, shorter)));
    Feed (Report (Packet (0xC0, 3, 0, 0x00, params)));
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT);
    EXPECT_TRUE (sent.empty());
    EXPECT_EQ (engine.GetSendSequence(), 1); // none of them is an ACK

    Feed (Report (Syn (0x10)));
    EXPECT_EQ (engine.GetState(), MFI_STATE_SYNC);
    EXPECT_EQ (sent, (std::vector<Bytes> { Hex ("FF 5A 00 1A C0 01 00 00 CC 01 7F FF FF 03 E8 00 64 03 01 0A 00 01 0B 02 01 16") }));
    EXPECT_EQ (log, "MFI SPS: -> SYNC -> iPodAckSync()\n");
}

TEST_F (LinkReceive, ShortDataPacketIsAcknowledgedAndNotAnalysed)
{
    Feed (Report (Hex ("FF 5A 00 0A 40 05 00 0B 4D 00"))); // 10 bytes, session 0x0B
    EXPECT_EQ (ToHex (Output()), "FF 5A 00 09 40 02 05 00 57");
    Feed (Report (Packet (0x40, 6, 0, 0x0B, Hex ("00")))); // 11 bytes: one id byte only
    EXPECT_EQ (ToHex (Output()), "FF 5A 00 09 40 03 06 00 55");
    Feed (Report (DataPacket (7, 0, {}))); // 12 bytes: no vendor bytes
    EXPECT_EQ (ToHex (Output()), "FF 5A 00 09 40 04 07 00 53");
    EXPECT_TRUE (log.empty());
    EXPECT_TRUE (events.empty());
}

TEST_F (LinkReceive, AnnouncedLengthBeyondTheBufferIsDropped)
{
    Bytes huge = Report (Hex ("FF 5A 10 01 40 01 00 0B 00"));
    Feed (huge);
    EXPECT_TRUE (engine.GetStartFlag());
    EXPECT_EQ (engine.GetBytesMissing(), 0);
    EXPECT_EQ (engine.GetAnnouncedLength(), 0);
    // 4096 itself is gathered.
    Feed (Report (Hex ("FF 5A 10 00 40 01 00 0B 00")));
    EXPECT_FALSE (engine.GetStartFlag());
    EXPECT_EQ (engine.GetBytesMissing(), 4096 - 64);
}

TEST_F (LinkReceive, ShortReportsReadNothingBeyondTheirEnd)
{
    // Exact-size heap copies, so a sanitizer sees any read past the end.
    const Bytes cases[] = {
        Hex ("FF"), Hex ("FF 5A"), Hex ("FF 5A 00"), Hex ("FF 5A 00 40"), Hex ("FF 55 02 00 EE"), Hex ("FF 5A 00 0A 40")
    };
    for (const auto& c : cases)
    {
        auto* copy = new std::uint8_t[c.size()];
        std::copy (c.begin(), c.end(), copy);
        engine.FeedReport (copy, static_cast<int> (c.size()));
        delete[] copy;
    }
    EXPECT_EQ (engine.GetState(), MFI_STATE_DETECT);
    EXPECT_TRUE (sent.empty());
    // "FF 5A 00 40" announced 64 bytes; the two reports after it were gathered into it.
    EXPECT_EQ (engine.GetBytesMissing(), 64 - 4 - 5 - 5);
}

// Too short to hold the length field: gathering under a length made of missing bytes
// would swallow the packets after it.
TEST_F (LinkReceive, AStartReportShorterThanTheHeaderIsDropped)
{
    Feed (Hex ("FF 5A 01"));
    EXPECT_TRUE (engine.GetStartFlag());
    EXPECT_EQ (engine.GetBytesMissing(), 0);

    Feed (Report (Ack (0x20, 0x33)));
    EXPECT_EQ (engine.GetSendSequence(), 2);
    EXPECT_EQ (engine.GetPeerAck(), 0x33);
}

TEST_F (LinkReceive, GatheringTakesOnlyTheMissingBytes)
{
    // Announce 70 bytes: the second report's surplus must not be copied past the packet.
    Bytes vendor = { 0x86, 0x02 };
    vendor.resize (58, 0);
    Bytes packet = DataPacket (0x50, 0, vendor);
    ASSERT_EQ (packet.size(), 70u);
    Feed (Report (Bytes (packet.begin(), packet.begin() + 64)));
    Bytes tail (packet.begin() + 64, packet.end());
    tail.resize (127, 0xAB);
    Feed (tail);
    EXPECT_EQ (events, (Events { { MFI_EVENT_CHARGE, 3 } }));
}

TEST_F (LinkReceive, OnlyThe128FirstVendorBytesAreAnalysed)
{
    Bytes vendor = { 0xA3 };
    for (int i = 0; i < 199; ++i)
        vendor.push_back (static_cast<std::uint8_t> (i + 1));
    const Bytes packet = DataPacket (0x60, 0, vendor);
    for (const auto& r : Reports (packet))
        Feed (r);
    // 127 name bytes after the command byte reach the analyser; the rest are cut.
    EXPECT_EQ (engine.EffectNames()[126], 127);
    EXPECT_EQ (engine.EffectNames()[127], 0);
    EXPECT_EQ (ToHex (sent.front()), "FF 5A 00 0E 40 02 00 0B 4C 00 01 24 01 DA"); // GetDSPVersion
}
} // namespace
