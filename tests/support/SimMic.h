#pragma once
// A simulated microphone: the device side of the accessory link, byte for byte, for tests.
//
// It speaks in HID reports only and knows nothing of how they travel, so the same object can
// sit behind a scripted HID backend, a GUI test build or a bare engine test:
//
//   SimMic mic;                       // default: product 0x12E5, valid block, peer linked
//   mic.plugIn();                     // emits the detect sequence (when configured)
//   auto replies = mic.receiveReport(hostReport, 64);   // host -> device, device's answers back
//   auto later   = mic.takeReports(); // anything emitted on its own (status, tick, ...)
//
// Reports the device emits go to the sink when one is installed (setReportSink), else they
// queue until receiveReport()/takeReports() hands them out. Each report is normally 64 bytes,
// zero padded; a packet longer than 64 bytes spans several reports.
//
// What it answers (host request -> device reply):
//   detect answer FF 55 02 00 EE 10 50 43   -> SYN (26 bytes, control 0x80, session 0)
//   SYN+ACK (control 0xC0)                  -> ACK on session 0
//   StartIdentification (0x1D00)            -> identification information (0x1D01) on 0x0A
//   IdentificationAccepted (0x1D02)         -> ACK
//   StartEAProtocolSession (0xEA00)         -> ACK
//   GET_CP 0A                               -> 8A + CP name
//   GET_PARA 02 01                          -> 82 16 + the 22-byte block
//   SET_ADVANCED 04 + 22 bytes              -> ACK, then 84 16 + the block echoed
//   28/29/2A 01 + effect part               -> ACK (the part is kept)
//   GET_P37_SETTING 27 01                   -> A7 00 62 + the 98-byte block (two reports)
//   2E (env), 3C (48 V), 2F (save), 3B (run base), 3A (run-base read) -> ACK
//   link request 67 on session 0x0C         -> E7 on session 0x0C (peer linked or not)
//   the host's ACK-only                     -> nothing (it only stops retransmission)
// Device sequence numbers count up per packet, so two reports in a row never repeat unless a
// fault asks for it. ACKs and replies carry the last host sequence number as acknowledgement.
//
// Plain C++17, no JUCE; not thread-safe (one test thread drives it).

#include "DeviceFramer.h"
#include "engine/ParaBlocks.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sim
{
using Report = Bytes;

struct SimMicConfig
{
    std::uint16_t productId = 0x12E5;
    bool sendDetectOnPlugIn = true;
    // Identification texts (parameters 0, 1, 3, 4, 5).
    std::string name = "Olvanq Mic";
    std::string model = "QD4";
    std::string serial = "SN0000001";
    std::string firmware = "1.0.6";
    std::string hardware = "2.1";
    std::string cpName = "MFI-CP-3.0";
    AdvancedPara block = kDefaultAdvancedPara; // the device's own parameter block
    P37Setting effect {};                      // the device's effect block (reply 0xa7)
    // Status
    std::uint16_t battery = 380; // raw 16-bit value (the engine reports battery - 200)
    std::uint8_t receiverState = 1;
    std::uint8_t transmitterState = 1;
    std::uint8_t charge = 0;
    // Wireless peer (reply 0xE7)
    bool peerLinked = true;
    std::string peerName = "RL5";
    std::string peerSerialPart = "PEER000001"; // 10 bytes
    std::uint8_t peerFirmware[3] = { '1', '0', '2' };
    std::uint8_t peerHardware[3] = { '1', '1', '0' };
};

// Fault switches. Each is read when the device next acts.
struct SimMicFaults
{
    bool silent = false;           // answers nothing at all
    bool noIdentification = false; // ignores StartIdentification
    int dropFirstCopies = 0;       // ignores this many host packets (each arrival counts), then answers
    bool ignoreRepeats = false;    // a byte-identical repeat of the last handled packet gets no answer
    bool badChecksumNext = false;  // the next packet's payload checksum is wrong (one shot)
    bool badLengthNext = false;    // the next packet's length field is one too big (one shot)
    int cutShortNext = 0;          // > 0: the next report is cut to this many bytes (one shot)
    bool duplicateReports = false; // every report is sent twice
    int splitSize = 0;             // > 0: packets go out in unpadded reports of this size
    bool detectMidPacket = false;  // a detect report between the reports of the next multi-report packet (one shot)
    bool invalidBlock = false;     // parameter replies carry byte 18 = 0
    int retransmitAfterMs = 0;     // > 0: a data packet the host has not acknowledged is sent again after this time
    int unplugAfterReports = -1;   // >= 0: removed after emitting this many more reports (mid-transfer)
};

class SimMic
{
public:
    using ReportSink = std::function<void (const std::uint8_t* data, std::size_t length)>;

    explicit SimMic (SimMicConfig config = {});

    SimMicConfig& config() { return m_config; }
    SimMicFaults& faults() { return m_faults; }
    std::uint16_t productId() const { return m_config.productId; }

    // Reports go to `sink` at once instead of queueing (pass nullptr to queue again).
    void setReportSink (ReportSink sink) { m_sink = std::move (sink); }

    // Plugged in: resets the device's link and emits the detect sequence when configured.
    void plugIn();
    // Removed: emits nothing more and ignores everything until plugIn().
    void unplug();
    bool isPlugged() const { return m_plugged; }

    // One output report from the host (64 bytes; any length is accepted). Returns the reports
    // queued so far, this answer included (empty when a sink is installed).
    std::vector<Report> receiveReport (const std::uint8_t* data, std::size_t length);
    // Time passes (retransmission).
    void tick (int ms);
    // Hands out (and forgets) the queued reports.
    std::vector<Report> takeReports();

    // ---- device-side actions (unrequested reports) ----
    void sendDetect();
    void sendStatus();    // 81 + battery LE + receiver + transmitter
    void sendCharge();    // 86 + charge
    void sendLinkState(); // E7 on session 0x0C
    // 82 16 + block (a device-side change); 84 repeats it as the echo of a block set.
    void sendParameterBlock (std::uint8_t command = 0x82);
    void setParameterBlock (const AdvancedPara& block) { m_config.block = block; }
    void setBattery (std::uint16_t battery, std::uint8_t receiver, std::uint8_t transmitter);
    void setCharge (std::uint8_t charge) { m_config.charge = charge; }
    void setPeerLinked (bool linked) { m_config.peerLinked = linked; }
    // Sends arbitrary vendor bytes as a data packet (session 0x0B unless told).
    void sendVendor (const std::vector<std::uint8_t>& vendor, std::uint8_t session = 0x0B);

    // ---- what the device received ----
    const std::vector<HostPacket>& hostPackets() const { return m_hostPackets; }
    int countVendorCommand (std::uint8_t command) const;
    int countControlMessage (std::uint16_t identifier) const;
    bool linkSynchronised() const { return m_synAckSeen; }
    bool identificationAccepted() const { return m_identAccepted; }
    bool eaSessionOpen() const { return m_eaOpen; }
    const AdvancedPara& lastAdvanced() const { return m_lastAdvanced; }
    int advancedCount() const { return m_advancedCount; }
    const P37Reb& lastReb() const { return m_lastReb; }
    const P37Echo& lastEcho() const { return m_lastEcho; }
    const P37Mic& lastMic() const { return m_lastMic; }
    // Effect parts in arrival order: 0x28 reverb, 0x29 echo, 0x2A microphone.
    const std::vector<std::uint8_t>& effectPartOrder() const { return m_effectOrder; }
    int environment() const { return m_env; }
    int mic48V() const { return m_mic48V; }
    int saveCount() const { return m_saveCount; }
    const std::vector<std::uint8_t>& lastRunBase() const { return m_runBase; }
    std::uint8_t lastHostSequence() const { return m_hostSeq; }
    int reportsEmitted() const { return m_reportsEmitted; }

private:
    void handlePacket (const std::uint8_t* p, std::size_t n);
    void handleControl (const HostPacket& hp);
    void handleVendor (const HostPacket& hp);
    void sendAck (std::uint8_t session = 0);
    void sendSyn();
    void sendIdentification();
    void sendPacket (std::uint8_t control, std::uint8_t session, const std::vector<std::uint8_t>& payload);
    void emitPacket (const std::vector<std::uint8_t>& packet);
    void emitReport (Report report);
    std::vector<std::uint8_t> connectStateReply() const;
    std::vector<std::uint8_t> blockReply (std::uint8_t command) const;

    SimMicConfig m_config;
    SimMicFaults m_faults;
    ReportSink m_sink;
    std::vector<Report> m_outbox;
    bool m_plugged = false;
    std::uint8_t m_seq = 0x20;
    std::uint8_t m_hostSeq = 0;
    std::vector<std::uint8_t> m_lastHandled;
    std::vector<HostPacket> m_hostPackets;
    bool m_synAckSeen = false;
    bool m_identAccepted = false;
    bool m_eaOpen = false;
    AdvancedPara m_lastAdvanced {};
    int m_advancedCount = 0;
    P37Reb m_lastReb {};
    P37Echo m_lastEcho {};
    P37Mic m_lastMic {};
    std::vector<std::uint8_t> m_effectOrder;
    int m_env = -1;
    int m_mic48V = -1;
    int m_saveCount = 0;
    std::vector<std::uint8_t> m_runBase;
    int m_reportsEmitted = 0;
    // retransmission of the last data packet until the host's ACK-only names it
    std::vector<std::uint8_t> m_unacked;
    std::uint8_t m_unackedSeq = 0;
    int m_unackedAgeMs = 0;
};
} // namespace sim
