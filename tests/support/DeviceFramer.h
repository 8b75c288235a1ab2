#pragma once
// The device's side of the link framing, for tests: packets built the way the
// microphone builds them, and the host's packets taken apart the way the
// microphone reads them. Checksums are computed here, independently of the
// engine, so a test fed by this framer checks the engine's own.
//
// Packet: FF 5A, length (big endian, whole packet), control, sequence,
// acknowledgement, session, header checksum; then, when there is a payload,
// the payload and its checksum. Vendor packets (sessions 0x0B and 0x0C) carry
// the session identifier 00 01 in front of the vendor bytes.
//
// Plain C++17, no JUCE.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim
{
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kReportSize = 64;
constexpr std::uint8_t kControlSession = 0x0A;
constexpr std::uint8_t kDataSession = 0x0B;
constexpr std::uint8_t kLinkSession = 0x0C;

// The byte that brings the sum of `count` bytes and itself to zero.
std::uint8_t LinkChecksum (const std::uint8_t* bytes, std::size_t count);

Bytes FramePacket (std::uint8_t control, std::uint8_t sequence, std::uint8_t ack, std::uint8_t session, const Bytes& payload);
// The payload of a vendor packet: the session identifier 00 01, then `vendor`.
Bytes VendorPayload (const Bytes& vendor);
// A data packet (control 0x40) carrying vendor bytes.
Bytes FrameDataPacket (std::uint8_t sequence, std::uint8_t ack, const Bytes& vendor, std::uint8_t session = kDataSession);
// The device's link parameters, and the SYN (control 0x80, session 0) that
// offers them when the link opens.
const Bytes& LinkParameters();
Bytes FrameSyn (std::uint8_t sequence, std::uint8_t ack = 0);

// One identification parameter (length, identifier, data), the texts' form of
// its data (the text and a closing zero), and the identification information
// message (0x1D01) around a parameter area.
Bytes IdentificationParameter (std::uint16_t identifier, const Bytes& data);
Bytes TextWithZero (const std::string& text);
Bytes IdentificationMessage (const Bytes& parameters);

// A report of `size` bytes: the packet, zero padded (a longer packet is kept whole).
Bytes PadReport (Bytes packet, std::size_t size = kReportSize);
// A packet as it travels: in pieces of `chunk` bytes, each zero padded to a
// full report unless `pad` is false.
std::vector<Bytes> SplitIntoReports (const Bytes& packet, std::size_t chunk = kReportSize, bool pad = true);

// The device's detect report (FF 55 02 00 EE 10) and the host's answer to it.
const Bytes& DetectBytes();
const Bytes& DetectAnswerBytes();

// One packet the host sent, as the device decodes it.
struct HostPacket
{
    std::uint8_t control = 0;
    std::uint8_t sequence = 0;
    std::uint8_t ack = 0;
    std::uint8_t session = 0;
    Bytes payload;             // control message, or vendor bytes (after 00 01) for 0x0B/0x0C
    bool detectAnswer = false; // the 8-byte detect answer (not a link packet)
    std::size_t length = 0;    // bytes of the packet within the report
};

// The packet at the front of a report, or nothing when it is broken (wrong
// marker, length or checksum) as the device would ignore it.
std::optional<HostPacket> ParseHostPacket (const std::uint8_t* data, std::size_t length);
std::optional<HostPacket> ParseHostPacket (const Bytes& report);
} // namespace sim
