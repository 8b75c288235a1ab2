// Link layer: turning input reports into checked packets, dispatching them, and building the
// packets the engine sends.
#include "engine/mfi.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint8_t kStart1 = 0xFF;
constexpr std::uint8_t kStart2 = 0x5A;
constexpr std::uint8_t kControlSyn = 0x80;
constexpr std::uint8_t kControlAck = 0x40;
constexpr std::uint8_t kControlSynAck = 0xC0;
constexpr std::uint8_t kSessionLink = 0x00;
constexpr std::uint8_t kSessionControl = 0x0A;
constexpr std::uint8_t kSessionData = 0x0B;
constexpr std::uint8_t kSessionData0C = 0x0C;
constexpr int kHeaderSize = 9;
constexpr int kSynSize = 26;
constexpr std::uint16_t kIdentificationInformation = 0x1D01;

constexpr std::uint8_t kDetectSequence[6] = { 0xFF, 0x55, 0x02, 0x00, 0xEE, 0x10 };
constexpr std::uint8_t kDetectAnswer[8] = { 0xFF, 0x55, 0x02, 0x00, 0xEE, 0x10, 0x50, 0x43 };

// Link parameters announced in the SYN+ACK, followed by its payload checksum.
constexpr std::uint8_t kLinkParameters[16] = { 0x01, 0x7F, 0xFF, 0xFF, 0x03, 0xE8, 0x00, 0x64,
                                               0x03, 0x01, 0x0A, 0x00, 0x01, 0x0B, 0x02, 0x01 };

std::uint8_t Checksum (const std::uint8_t* bytes, int count)
{
    std::uint8_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum = static_cast<std::uint8_t> (sum + bytes[i]);
    return static_cast<std::uint8_t> (0x100 - sum);
}

bool SumsToZero (const std::uint8_t* bytes, int count) { return Checksum (bytes, count) == 0; }

int BigEndian16 (const std::uint8_t* p) { return (p[0] << 8) | p[1]; }
} // namespace

void mfi::DropGathering()
{
    m_startFlag = true;
    m_bytesMissing = 0;
    m_bytesGathered = 0;
    m_announced = 0;
}

void mfi::FeedReport (const std::uint8_t* report, int length)
{
    // A packet still waiting is dropped by any report, even one dropped below.
    m_outLen = 0;
    if (length <= 0 || report == nullptr)
        return;

    const int n = std::min (length, static_cast<int> (kMfiReportCapacity));
    if (std::memcmp (report, m_previous.data(), static_cast<std::size_t> (n)) == 0)
        return; // the device repeats reports; only the first copy counts
    std::memcpy (m_previous.data(), report, static_cast<std::size_t> (n));

    // Header bytes are read from a zero-filled copy, so that a short report never reads
    // past its end (bytes it does not carry count as 0).
    std::uint8_t head[kMfiReportCapacity] = {};
    std::memcpy (head, report, static_cast<std::size_t> (n));

    if (std::memcmp (head, kDetectSequence, sizeof kDetectSequence) == 0)
    {
        // The device restarts the link; a packet being gathered is left as it is.
        m_state = MFI_STATE_DETECT;
        RunStep();
        return;
    }

    if (m_startFlag)
    {
        // A report too short to hold the length field would be gathered under a length
        // made of the zeros it does not carry, swallowing the packets after it.
        if (head[0] != kStart1 || head[1] != kStart2 || length < 4)
        {
            DropGathering();
            return;
        }
        const int announced = BigEndian16 (head + 2);
        if (announced > static_cast<int> (kMfiReassemblyCapacity))
        {
            DropGathering(); // longer than any packet we can hold
            return;
        }
        if (announced > length)
        {
            std::memcpy (m_reassembly.data(), report, static_cast<std::size_t> (length));
            m_startFlag = false;
            m_bytesMissing = announced - length;
            m_bytesGathered = length;
            m_announced = announced;
            return;
        }
        m_bytesMissing = 0;
        m_bytesGathered = 0;
        m_announced = 0;
        ProcessLinkPacket (report, announced); // bytes after the packet are not used
        return;
    }

    // Gathering: only the bytes still missing are taken from this report.
    const int take = std::min (length, m_bytesMissing);
    std::memcpy (m_reassembly.data() + m_bytesGathered, report, static_cast<std::size_t> (take));
    if (m_bytesMissing > length)
    {
        m_bytesGathered += length;
        m_bytesMissing -= length;
        return;
    }
    m_startFlag = true;
    m_bytesMissing = 0;
    ProcessLinkPacket (m_reassembly.data(), m_announced);
}

bool mfi::CheckLinkPacket (const std::uint8_t* packet, int length)
{
    if (packet == nullptr || length < 2)
        return false;
    if (packet[0] != kStart1 || packet[1] != kStart2)
        return false;
    if (length < kHeaderSize)
        return false;
    if (BigEndian16 (packet + 2) != length)
        return false;
    if (! SumsToZero (packet, kHeaderSize))
        return false;
    if (length > kHeaderSize && ! SumsToZero (packet + kHeaderSize, length - kHeaderSize))
        return false;
    return true;
}

void mfi::NextSequence()
{
    m_seq = static_cast<std::uint8_t> (m_seq + 1);
    if (m_seq == 0)
        m_seq = 1;
}

void mfi::ProcessLinkPacket (const std::uint8_t* packet, int length)
{
    if (! CheckLinkPacket (packet, length))
        return;
    const std::uint32_t generation = m_generation;
    m_peerAck = packet[6];
    const std::uint8_t control = packet[4];
    const std::uint8_t session = packet[7];

    if (length == kSynSize && control == kControlSyn && session == kSessionLink)
    {
        // The device opens the link; the parameters of its SYN are not needed.
        m_state = MFI_STATE_SYNC;
        RunStep();
        return;
    }

    if (control == kControlAck)
    {
        NextSequence();
        if (session == kSessionLink || session == kSessionControl)
            OnAcknowledgement();
        if (generation != m_generation)
            return; // reset from inside the step's send: this packet belonged to the old link
    }

    if (length < 10)
        return;

    if (session == kSessionData || session == kSessionData0C)
    {
        // Vendor bytes sit between the two session-identifier bytes and the checksum.
        const int vendorCount = length - 12;
        MakeAckPacket (packet[5]);
        if (vendorCount > 0)
            dataPacketAnalyze (packet + 11, std::min (vendorCount, static_cast<int> (kMfiMaxAnalysedBytes)));
        return;
    }

    // A control message needs its 6-byte header and the checksum: 16 bytes at least.
    if (session == kSessionControl && length >= 16 && packet[9] == 0x40 && packet[10] == 0x40
        && BigEndian16 (packet + 13) == kIdentificationInformation)
    {
        const int messageLength = BigEndian16 (packet + 11);
        // The area never runs past the packet's checksum, whatever the message claims.
        const int area = std::min (messageLength - 6, length - 16);
        ParseIdentification (packet, 15, area);
        if (generation != m_generation)
            return;
        m_state = MFI_STATE_IDENT_ACK;
        RunStep();
    }
}

void mfi::BuildPacket (std::uint8_t control, std::uint8_t sequence, std::uint8_t ack, std::uint8_t session, const std::uint8_t* payload,
                       int payloadLength)
{
    const int total = kHeaderSize + (payloadLength > 0 ? payloadLength + 1 : 0);
    m_out[0] = kStart1;
    m_out[1] = kStart2;
    m_out[2] = static_cast<std::uint8_t> (total >> 8);
    m_out[3] = static_cast<std::uint8_t> (total & 0xFF);
    m_out[4] = control;
    m_out[5] = sequence;
    m_out[6] = ack;
    m_out[7] = session;
    m_out[8] = Checksum (m_out.data(), 8);
    if (payloadLength > 0)
    {
        std::memcpy (m_out.data() + kHeaderSize, payload, static_cast<std::size_t> (payloadLength));
        m_out[kHeaderSize + payloadLength] = Checksum (m_out.data() + kHeaderSize, payloadLength);
    }
    m_outLen = total;
}

void mfi::BuildDataPacket (std::uint8_t session, const std::uint8_t* vendor, int count)
{
    if (count < 0 || count > static_cast<int> (kMfiMaxVendorBytes))
        return; // would not fit one report: build nothing, keep what waits
    std::uint8_t payload[2 + kMfiMaxVendorBytes] = { 0x00, 0x01 };
    if (count > 0)
        std::memcpy (payload + 2, vendor, static_cast<std::size_t> (count));
    BuildPacket (kControlAck, m_seq, m_peerAck, session, payload, count + 2);
}

void mfi::SendPayload (const std::uint8_t* vendor, int count) { BuildDataPacket (kSessionData, vendor, count); }

void mfi::SendPayload0C (const std::uint8_t* vendor, int count) { BuildDataPacket (kSessionData0C, vendor, count); }

void mfi::MakeAckPacket (std::uint8_t sequence) { BuildPacket (kControlAck, m_seq, sequence, kSessionLink, nullptr, 0); }

void mfi::mfiDecete()
{
    std::memcpy (m_out.data(), kDetectAnswer, sizeof kDetectAnswer);
    m_outLen = sizeof kDetectAnswer;
}

void mfi::iPodAckSync (std::uint8_t sequence, std::uint8_t peerAck)
{
    BuildPacket (kControlSynAck, sequence, peerAck, kSessionLink, kLinkParameters, sizeof kLinkParameters);
}

void mfi::BuildControlMessage (std::uint8_t sequence, std::uint8_t peerAck, const std::uint8_t* message, int length)
{
    BuildPacket (kControlAck, sequence, peerAck, kSessionControl, message, length);
}
