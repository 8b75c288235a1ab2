#pragma once
// Shared helpers of the engine tests: hex literals, short names over the shared device framer, and a fixture
// that plays the HID library's part (records events and log lines, sends on "send now").

#include "DeviceFramer.h"
#include "engine/mfi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using Event = std::pair<std::uint32_t, std::uint32_t>;
using Events = std::vector<Event>;

// "FF 5A 00 09" -> bytes. Whitespace separated two-digit hex.
inline Bytes Hex (const std::string& text)
{
    Bytes out;
    std::istringstream in (text);
    std::string token;
    while (in >> token)
        out.push_back (static_cast<std::uint8_t> (std::stoul (token, nullptr, 16)));
    return out;
}

inline std::string ToHex (const Bytes& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (i)
            s += ' ';
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

inline std::uint8_t Sum0 (const Bytes& b, std::size_t from, std::size_t to) { return sim::LinkChecksum (b.data() + from, to - from); }

// Packets as the device frames them (checksums computed by the shared framer,
// independently of the engine).
inline Bytes Packet (std::uint8_t control, std::uint8_t seq, std::uint8_t ack, std::uint8_t session, const Bytes& payload)
{
    return sim::FramePacket (control, seq, ack, session, payload);
}

// A device data packet on session 0x0B carrying `vendor`.
inline Bytes DataPacket (std::uint8_t seq, std::uint8_t ack, const Bytes& vendor, std::uint8_t session = 0x0B)
{
    return sim::FrameDataPacket (seq, ack, vendor, session);
}

inline Bytes Ack (std::uint8_t seq, std::uint8_t ack, std::uint8_t session = 0) { return Packet (0x40, seq, ack, session, {}); }

inline Bytes Syn (std::uint8_t seq = 0x10) { return sim::FrameSyn (seq); }

// Identification information on session 0x0A with the given parameter area.
inline Bytes IdentificationPacket (std::uint8_t seq, std::uint8_t ack, const Bytes& area)
{
    return Packet (0x40, seq, ack, 0x0A, sim::IdentificationMessage (area));
}

// One identification parameter: length, identifier, data.
inline Bytes Param (std::uint16_t id, const Bytes& data) { return sim::IdentificationParameter (id, data); }

inline Bytes Text0 (const std::string& s) { return sim::TextWithZero (s); }

inline Bytes Cat (std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert (out.end(), p.begin(), p.end());
    return out;
}

// Plays the HID library: on "send now" it takes the output (if any) and clears the length,
// as the library sends it at once. Records every event, every log line and every send.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mfi_SetEventCallback ([this] (std::uint32_t code, std::uint32_t value) {
            events.emplace_back (code, value);
            if (onEvent)
                onEvent (code, value);
            if (code == MFI_EVENT_SEND && value == MFI_SEND_NOW && autoSend)
                TakeOutput();
        });
        mfi_SetLogSink ([this] (const char* text, std::size_t length) { log.append (text, length); });
    }

    void TearDown() override
    {
        mfi_SetEventCallback (nullptr);
        mfi_SetLogSink (nullptr);
    }

    void TakeOutput()
    {
        if (engine.GetOutputLength() > 0)
        {
            sent.emplace_back (engine.GetOutputBuffer(), engine.GetOutputBuffer() + engine.GetOutputLength());
            engine.ClearOutputLength();
            if (onSend)
                onSend (sent.back());
        }
    }

    // The library's timer tick: one step, then whatever waits in the output goes.
    void Tick()
    {
        engine.RunStep();
        TakeOutput();
    }

    void Feed (const Bytes& report) { engine.FeedReport (report.data(), static_cast<int> (report.size())); }

    Bytes Output() const { return Bytes (engine.GetOutputBuffer(), engine.GetOutputBuffer() + engine.GetOutputLength()); }

    Bytes LastSent() const { return sent.empty() ? Bytes {} : sent.back(); }

    void Clear()
    {
        events.clear();
        sent.clear();
        log.clear();
    }

    mfi engine;
    Events events;
    std::vector<Bytes> sent;
    std::string log;
    bool autoSend = true;
    std::function<void (std::uint32_t, std::uint32_t)> onEvent;
    std::function<void (const Bytes&)> onSend; // after a packet has been taken
};

inline Event SendNow() { return { MFI_EVENT_SEND, MFI_SEND_NOW }; }

// A packet framed as the device sends it: one 64-byte report, zero padded.
inline Bytes Report (const Bytes& packet, std::size_t size = 64) { return sim::PadReport (packet, size); }

// Splits a packet over zero-padded 64-byte reports.
inline std::vector<Bytes> Reports (const Bytes& packet) { return sim::SplitIntoReports (packet); }

inline const Bytes& DetectReport()
{
    static const Bytes r = Report (sim::DetectBytes());
    return r;
}
