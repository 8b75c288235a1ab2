/*
 * Builds link packets as the device sends them and decodes host packets as the device reads them.
 * Every builder ends in FramePacket, and SplitIntoReports and PadReport then cut the result into
 * fixed-size reports. ParseHostPacket checks the marker, length and both checksums before it fills
 * a HostPacket. The only state is the constant byte tables, which are returned by reference.
 */
#include "DeviceFramer.h"

#include <algorithm>
#include <initializer_list>

namespace sim
{
namespace
{
// This holds for bytes that already end in their checksum, because LinkChecksum over them then
// comes out as 0.
bool SumsToZero (const std::uint8_t* bytes, std::size_t count) { return LinkChecksum (bytes, count) == 0; }

std::uint8_t High (std::size_t value) { return static_cast<std::uint8_t> ((value >> 8) & 0xFF); }
std::uint8_t Low (std::size_t value) { return static_cast<std::uint8_t> (value & 0xFF); }
} // namespace

// The sum wraps at 256. For 10 20 the sum is 0x30 and the result is 0xD0, since 0x30 + 0xD0 wraps
// to 0. An empty range gives 0.
std::uint8_t LinkChecksum (const std::uint8_t* bytes, std::size_t count)
{
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum = static_cast<std::uint8_t> (sum + bytes[i]);
    return static_cast<std::uint8_t> (0x100 - sum);
}

namespace
{
// Head and tail in one buffer reserved up front. (Inserting into a vector made from a
// short initializer list draws a false -Warray-bounds from GCC 12 at -O3.)
Bytes Joined (std::initializer_list<std::uint8_t> head, const Bytes& tail)
{
    Bytes joined;
    // The extra byte leaves room for the payload checksum that FramePacket appends, so that
    // push_back does not reallocate.
    joined.reserve (head.size() + tail.size() + 1);
    joined.insert (joined.end(), head.begin(), head.end());
    joined.insert (joined.end(), tail.begin(), tail.end());
    return joined;
}
} // namespace

Bytes FramePacket (std::uint8_t control, std::uint8_t sequence, std::uint8_t ack, std::uint8_t session, const Bytes& payload)
{
    // The length counts the whole packet: 9 header bytes, plus the payload and one checksum byte
    // when there is a payload. A 16-byte payload gives 26, written as 00 1A.
    const std::size_t total = 9 + (payload.empty() ? 0 : payload.size() + 1);
    // The trailing 0 is a placeholder that the next line overwrites with the checksum of the eight
    // bytes before it.
    Bytes packet = Joined ({ 0xFF, 0x5A, High (total), Low (total), control, sequence, ack, session, 0 }, payload);
    packet[8] = LinkChecksum (packet.data(), 8);
    if (! payload.empty())
        packet.push_back (LinkChecksum (payload.data(), payload.size()));
    return packet;
}

Bytes VendorPayload (const Bytes& vendor) { return Joined ({ 0x00, 0x01 }, vendor); }

Bytes FrameDataPacket (std::uint8_t sequence, std::uint8_t ack, const Bytes& vendor, std::uint8_t session)
{
    return FramePacket (0x40, sequence, ack, session, VendorPayload (vendor));
}

const Bytes& LinkParameters()
{
    static const Bytes parameters { 0x01, 0x7F, 0xFF, 0xFF, 0x03, 0xE8, 0x00, 0x64, 0x03, 0x01, 0x0A, 0x00, 0x01, 0x0B, 0x02, 0x01 };
    return parameters;
}

Bytes FrameSyn (std::uint8_t sequence, std::uint8_t ack) { return FramePacket (0x80, sequence, ack, 0, LinkParameters()); }

Bytes IdentificationParameter (std::uint16_t identifier, const Bytes& data)
{
    // The length counts its own four bytes. TextWithZero ("AB") is 3 bytes, so the length is 7.
    const std::size_t length = 4 + data.size();
    return Joined ({ High (length), Low (length), High (identifier), Low (identifier) }, data);
}

Bytes TextWithZero (const std::string& text)
{
    Bytes bytes (text.begin(), text.end());
    bytes.push_back (0);
    return bytes;
}

Bytes IdentificationMessage (const Bytes& parameters)
{
    const std::size_t length = 6 + parameters.size();
    return Joined ({ 0x40, 0x40, High (length), Low (length), 0x1D, 0x01 }, parameters);
}

Bytes PadReport (Bytes packet, std::size_t size)
{
    if (packet.size() < size)
        packet.resize (size, 0);
    return packet;
}

std::vector<Bytes> SplitIntoReports (const Bytes& packet, std::size_t chunk, bool pad)
{
    std::vector<Bytes> reports;
    // A 150-byte packet cut into 64-byte chunks gives pieces of 64, 64 and 22 bytes, and the last
    // is zero padded to 64 when pad is set. An empty packet gives no reports.
    for (std::size_t at = 0; at < packet.size(); at += chunk)
    {
        Bytes piece (packet.begin() + static_cast<long> (at), packet.begin() + static_cast<long> (std::min (packet.size(), at + chunk)));
        reports.push_back (pad ? PadReport (std::move (piece)) : std::move (piece));
    }
    return reports;
}

const Bytes& DetectBytes()
{
    static const Bytes detect { 0xFF, 0x55, 0x02, 0x00, 0xEE, 0x10 };
    return detect;
}

const Bytes& DetectAnswerBytes()
{
    static const Bytes answer { 0xFF, 0x55, 0x02, 0x00, 0xEE, 0x10, 0x50, 0x43 };
    return answer;
}

std::optional<HostPacket> ParseHostPacket (const std::uint8_t* p, std::size_t n)
{
    HostPacket packet;
    const auto& answer = DetectAnswerBytes();
    // The detect answer is tried first because it starts FF 55, and the marker check below would
    // reject it.
    if (p != nullptr && n >= answer.size() && std::equal (answer.begin(), answer.end(), p))
    {
        packet.detectAnswer = true;
        packet.length = answer.size();
        return packet;
    }

    if (p == nullptr || n < 9 || p[0] != 0xFF || p[1] != 0x5A)
        return std::nullopt;
    const std::size_t total = static_cast<std::size_t> ((p[2] << 8) | p[3]);
    // A length beyond the buffer is rejected, so no read leaves the buffer, and bytes after the
    // length, such as padding, are ignored. The second sum covers the payload with its closing
    // checksum.
    if (total < 9 || total > n || ! SumsToZero (p, 9) || (total > 9 && ! SumsToZero (p + 9, total - 9)))
        return std::nullopt;

    packet.control = p[4];
    packet.sequence = p[5];
    packet.ack = p[6];
    packet.session = p[7];
    packet.length = total;
    if (total > 9)
    {
        // Vendor sessions drop two identifier bytes without checking their value. Here total - 10
        // is the payload without its checksum, and a payload shorter than the skip stays empty.
        const std::size_t skip = (packet.session == kDataSession || packet.session == kLinkSession) ? 2 : 0;
        if (total - 10 >= skip)
            packet.payload.assign (p + 9 + skip, p + total - 1);
    }
    return packet;
}

std::optional<HostPacket> ParseHostPacket (const Bytes& report) { return ParseHostPacket (report.data(), report.size()); }
} // namespace sim
