/*
 * Simulates the microphone's side of the link. Host packets arrive through receiveReport and are
 * parsed and logged. handlePacket then answers them, passing control and vendor messages to
 * handleControl and handleVendor. Answers are framed by sendPacket, split into reports by
 * emitPacket and delivered by emitReport, either to the sink or to the outbox that takeReports
 * empties. The settings in m_faults change this path at each stage, and several of them clear
 * themselves after one use. The last packet sent on the data or link session is kept until the
 * host acknowledges it, and tick resends it.
 */
#include "SimMic.h"

#include <algorithm>

namespace sim
{
namespace
{
void AppendText (Bytes& area, std::uint16_t identifier, const std::string& text)
{
    const auto parameter = IdentificationParameter (identifier, TextWithZero (text));
    area.insert (area.end(), parameter.begin(), parameter.end());
}
} // namespace

SimMic::SimMic (SimMicConfig config) : m_config (std::move (config)) {}

// Handshake state, repeat memory and any pending retransmission are reset so a replug starts
// fresh. m_seq and m_hostSeq carry on.
void SimMic::plugIn()
{
    m_plugged = true;
    m_lastHandled.clear();
    m_unacked.clear();
    m_synAckSeen = m_identAccepted = m_eaOpen = false;
    if (m_config.sendDetectOnPlugIn)
        sendDetect();
}

void SimMic::unplug()
{
    // Only the pending retransmission is dropped; everything else waits for the next plugIn.
    m_plugged = false;
    m_unacked.clear();
}

std::vector<Report> SimMic::takeReports()
{
    std::vector<Report> out;
    out.swap (m_outbox);
    return out;
}

// Input is ignored while unplugged, or when it is null or empty. The result also holds anything
// queued in the outbox before the call.
std::vector<Report> SimMic::receiveReport (const std::uint8_t* data, std::size_t length)
{
    if (m_plugged && data != nullptr && length > 0)
        handlePacket (data, length);
    return takeReports();
}

// Age builds up only while a packet is unacknowledged. Example: retransmitAfterMs 100 with ticks
// of 40 resends on the third tick, at 120, and the age starts again from 0.
void SimMic::tick (int ms)
{
    if (! m_plugged || m_faults.retransmitAfterMs <= 0 || m_unacked.empty())
        return;
    m_unackedAgeMs += ms;
    if (m_unackedAgeMs >= m_faults.retransmitAfterMs)
    {
        m_unackedAgeMs = 0;
        // This is copied first because emitting can reach unplug(), which clears m_unacked.
        // emitPacket does not advance m_seq, so the resend carries the same bytes.
        const std::vector<std::uint8_t> again = m_unacked;
        emitPacket (again);
    }
}

void SimMic::handlePacket (const std::uint8_t* p, std::size_t n)
{
    // Checked as the host would check it; broken packets are ignored.
    const auto parsed = ParseHostPacket (p, n);
    if (! parsed)
        return;
    const HostPacket& hp = *parsed;
    // Every parsed packet is logged before any fault applies, so the count functions include
    // packets that were silenced or dropped.
    m_hostPackets.push_back (hp);
    if (m_faults.silent)
        return;
    if (m_faults.dropFirstCopies > 0)
    {
        --m_faults.dropFirstCopies;
        return;
    }
    // A detect answer gets a SYN before the repeat check, so repeated detect answers are each
    // answered.
    if (hp.detectAnswer)
    {
        sendSyn();
        return;
    }
    const std::size_t total = hp.length;
    const std::vector<std::uint8_t> bytes (p, p + total);
    if (m_faults.ignoreRepeats && bytes == m_lastHandled)
        return;
    // Only packets that get past the repeat check become the one that later copies are compared
    // with.
    m_lastHandled = bytes;

    if (hp.session == 0 && hp.control == 0x40 && total == 9)
    {
        // The host's ACK-only: it names our packet in its acknowledgement byte.
        if (! m_unacked.empty() && hp.ack == m_unackedSeq)
            m_unacked.clear();
        return;
    }
    // A packet that is not ACK-only records the host's sequence, which sendPacket passes to
    // FramePacket in every reply.
    m_hostSeq = hp.sequence;
    if (hp.control == 0xC0 && hp.session == 0)
    {
        m_synAckSeen = true;
        sendAck();
        return;
    }
    if (hp.session == 0x0A)
        handleControl (hp);
    else if (hp.session == 0x0B || hp.session == 0x0C)
        handleVendor (hp);
}

void SimMic::handleControl (const HostPacket& hp)
{
    if (hp.payload.size() < 6 || hp.payload[0] != 0x40 || hp.payload[1] != 0x40)
        return;
    // The identifier is read big-endian from payload bytes 4 and 5; bytes 0x1D, 0x00 give 0x1D00.
    // Unknown identifiers get no acknowledgement.
    const int id = (hp.payload[4] << 8) | hp.payload[5];
    switch (id)
    {
        case 0x1D00:
            if (! m_faults.noIdentification)
                sendIdentification();
            break;
        case 0x1D02:
            m_identAccepted = true;
            sendAck();
            break;
        case 0xEA00:
            m_eaOpen = true;
            sendAck();
            break;
        default:
            break;
    }
}

void SimMic::handleVendor (const HostPacket& hp)
{
    if (hp.payload.empty())
        return;
    const std::vector<std::uint8_t>& v = hp.payload;
    // On session 0x0C only command 0x67 is answered, and the reply goes out on session 0x0C.
    if (hp.session == 0x0C)
    {
        if (v[0] == 0x67)
            sendVendor (connectStateReply(), 0x0C);
        return;
    }
    // This is true when the data starting at index 2 is complete, since the command byte and one
    // more byte come first.
    auto part = [&] (std::size_t size) { return v.size() >= 2 + size; };
    switch (v[0])
    {
        case 0x0A:
        {
            std::vector<std::uint8_t> r = { 0x8A };
            r.insert (r.end(), m_config.cpName.begin(), m_config.cpName.end());
            sendVendor (r);
            break;
        }
        case 0x02:
            sendVendor (blockReply (0x82));
            break;
        case 0x04:
            // A full block becomes the configured block, so later 0x02 replies echo it. A short
            // write is still acknowledged and answered with the current block.
            if (v.size() >= 1 + kAdvancedParaSize)
            {
                std::copy_n (v.begin() + 1, kAdvancedParaSize, m_lastAdvanced.begin());
                ++m_advancedCount;
                m_config.block = m_lastAdvanced;
            }
            sendAck();
            sendVendor (blockReply (0x84));
            break;
        case 0x28:
            if (part (kP37RebSize))
            {
                std::copy_n (v.begin() + 2, kP37RebSize, m_lastReb.begin());
                PutReb (m_config.effect, m_lastReb);
            }
            // The effect command is recorded in order even when its data was too short to store.
            m_effectOrder.push_back (0x28);
            sendAck();
            break;
        case 0x29:
            if (part (kP37EchoSize))
            {
                std::copy_n (v.begin() + 2, kP37EchoSize, m_lastEcho.begin());
                PutEcho (m_config.effect, m_lastEcho);
            }
            m_effectOrder.push_back (0x29);
            sendAck();
            break;
        case 0x2A:
            if (part (kP37MicSize))
            {
                std::copy_n (v.begin() + 2, kP37MicSize, m_lastMic.begin());
                PutMic (m_config.effect, m_lastMic);
            }
            m_effectOrder.push_back (0x2A);
            sendAck();
            break;
        case 0x27:
        {
            std::vector<std::uint8_t> r = { 0xA7, 0x00, static_cast<std::uint8_t> (kP37SettingSize) };
            r.insert (r.end(), m_config.effect.begin(), m_config.effect.end());
            sendVendor (r);
            break;
        }
        case 0x2E:
            // A command with no value byte stores -1.
            m_env = v.size() >= 2 ? v[1] : -1;
            sendAck();
            break;
        case 0x3C:
            m_mic48V = v.size() >= 2 ? v[1] : -1;
            sendAck();
            break;
        case 0x2F:
            ++m_saveCount;
            sendAck();
            break;
        case 0x3B:
            // Everything after the command byte is kept.
            m_runBase.assign (v.begin() + 1, v.end());
            sendAck();
            break;
        case 0x3A:
            sendAck();
            break;
        default:
            break;
    }
}

int SimMic::countVendorCommand (std::uint8_t command) const
{
    return static_cast<int> (std::count_if (m_hostPackets.begin(), m_hostPackets.end(), [&] (const HostPacket& hp) {
        return (hp.session == 0x0B || hp.session == 0x0C) && ! hp.payload.empty() && hp.payload[0] == command;
    }));
}

int SimMic::countControlMessage (std::uint16_t identifier) const
{
    return static_cast<int> (std::count_if (m_hostPackets.begin(), m_hostPackets.end(), [&] (const HostPacket& hp) {
        return hp.session == 0x0A && hp.payload.size() >= 6 && ((hp.payload[4] << 8) | hp.payload[5]) == identifier;
    }));
}

std::vector<std::uint8_t> SimMic::blockReply (std::uint8_t command) const
{
    std::vector<std::uint8_t> r = { command, static_cast<std::uint8_t> (kAdvancedParaSize) };
    r.insert (r.end(), m_config.block.begin(), m_config.block.end());
    // Offset 2 skips the command and size bytes.
    if (m_faults.invalidBlock)
        r[2 + ui_para::kBreathingColours] = 0;
    return r;
}

// An unlinked peer gives just two bytes. Otherwise the serial is padded with zeros, or cut, to ten
// bytes; "AB12" becomes those four characters and six zeros. It is followed by a length byte and
// the name.
std::vector<std::uint8_t> SimMic::connectStateReply() const
{
    std::vector<std::uint8_t> r = { 0xE7, static_cast<std::uint8_t> (m_config.peerLinked ? 1 : 0) };
    if (! m_config.peerLinked)
        return r;
    r.insert (r.end(), m_config.peerFirmware, m_config.peerFirmware + 3);
    r.insert (r.end(), m_config.peerHardware, m_config.peerHardware + 3);
    std::string serial = m_config.peerSerialPart;
    serial.resize (10, '\0');
    r.insert (r.end(), serial.begin(), serial.end());
    r.push_back (static_cast<std::uint8_t> (m_config.peerName.size()));
    r.insert (r.end(), m_config.peerName.begin(), m_config.peerName.end());
    return r;
}

// The detect report is not framed, so it takes no sequence number and is never retransmitted.
void SimMic::sendDetect() { emitReport (PadReport (DetectBytes())); }

void SimMic::sendSyn() { sendPacket (0x80, 0, LinkParameters()); }

void SimMic::sendAck (std::uint8_t session) { sendPacket (0x40, session, {}); }

// The parameters are appended in this order; identifier 2 is not sent.
void SimMic::sendIdentification()
{
    Bytes area;
    AppendText (area, 0, m_config.name);
    AppendText (area, 1, m_config.model);
    AppendText (area, 3, m_config.serial);
    AppendText (area, 4, m_config.firmware);
    AppendText (area, 5, m_config.hardware);
    const auto message = IdentificationMessage (area);
    sendPacket (0x40, 0x0A, message);
}

void SimMic::sendStatus()
{
    // The battery value goes low byte first: 0x1234 is sent as 0x34 then 0x12.
    sendVendor ({ 0x81,
                  static_cast<std::uint8_t> (m_config.battery & 0xFF),
                  static_cast<std::uint8_t> (m_config.battery >> 8),
                  m_config.receiverState,
                  m_config.transmitterState });
}

void SimMic::sendCharge() { sendVendor ({ 0x86, m_config.charge }); }

void SimMic::sendLinkState() { sendVendor (connectStateReply(), 0x0C); }

void SimMic::sendParameterBlock (std::uint8_t command) { sendVendor (blockReply (command)); }

// This only stores the values; nothing is sent until sendStatus().
void SimMic::setBattery (std::uint16_t battery, std::uint8_t receiver, std::uint8_t transmitter)
{
    m_config.battery = battery;
    m_config.receiverState = receiver;
    m_config.transmitterState = transmitter;
}

void SimMic::sendVendor (const std::vector<std::uint8_t>& vendor, std::uint8_t session)
{
    sendPacket (0x40, session, VendorPayload (vendor));
}

void SimMic::sendPacket (std::uint8_t control, std::uint8_t session, const std::vector<std::uint8_t>& payload)
{
    if (! m_plugged || m_faults.silent)
        return;
    // m_seq advances only for packets actually framed, and wraps from 255 to 0.
    auto p = FramePacket (control, m_seq, m_hostSeq, session, payload);
    m_seq = static_cast<std::uint8_t> (m_seq + 1);
    if (m_faults.badLengthNext)
    {
        m_faults.badLengthNext = false;
        p[3] = static_cast<std::uint8_t> (p[3] + 1);
        // The checksum over the first eight bytes is recomputed, so the header still checks out
        // while its length byte is one too many.
        p[8] = LinkChecksum (p.data(), 8);
    }
    if (! payload.empty() && m_faults.badChecksumNext)
    {
        m_faults.badChecksumNext = false;
        p.back() = static_cast<std::uint8_t> (p.back() + 1);
    }
    if (session == kDataSession || session == kLinkSession)
    {
        // The packet is kept after any fault was applied, so a retransmission repeats the same
        // faulty bytes. Byte 5 is compared with the host's acknowledgement byte in handlePacket.
        m_unacked = p;
        m_unackedSeq = p[5];
        m_unackedAgeMs = 0;
    }
    emitPacket (p);
}

void SimMic::emitPacket (const std::vector<std::uint8_t>& packet)
{
    const bool whole = m_faults.splitSize <= 0;
    const auto reports = SplitIntoReports (packet, whole ? kReportSize : static_cast<std::size_t> (m_faults.splitSize), whole);
    for (std::size_t i = 0; i < reports.size(); ++i)
    {
        emitReport (reports[i]);
        // The one-shot detect report is inserted only after the first report of a packet that
        // spans more than one report.
        if (i == 0 && reports.size() > 1 && m_faults.detectMidPacket)
        {
            m_faults.detectMidPacket = false;
            sendDetect();
        }
    }
}

void SimMic::emitReport (Report report)
{
    if (! m_plugged || m_faults.silent)
        return;
    // unplugAfterReports counts reports down; at 0 the next report unplugs instead of going out,
    // and -1 turns the fault off. Example: 2 lets two reports through and the third unplugs.
    if (m_faults.unplugAfterReports == 0)
    {
        m_faults.unplugAfterReports = -1;
        unplug();
        return;
    }
    if (m_faults.unplugAfterReports > 0)
        --m_faults.unplugAfterReports;
    if (m_faults.cutShortNext > 0)
    {
        report.resize (std::min (report.size(), static_cast<std::size_t> (m_faults.cutShortNext)));
        m_faults.cutShortNext = 0;
    }
    // Both copies are counted in m_reportsEmitted.
    const int copies = m_faults.duplicateReports ? 2 : 1;
    for (int i = 0; i < copies; ++i)
    {
        ++m_reportsEmitted;
        if (m_sink)
            m_sink (report.data(), report.size());
        else
            m_outbox.push_back (report);
    }
}
} // namespace sim
