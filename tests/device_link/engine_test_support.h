#pragma once
// Shared helpers of the engine tests: hex literals, device-side packet framing, and a fixture
// that plays the HID library's part (records events and log lines, sends on "send now").

#include "device_link/mfi.h"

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

inline std::uint8_t Sum0 (const Bytes& b, std::size_t from, std::size_t to)
{
    std::uint8_t s = 0;
    for (std::size_t i = from; i < to; ++i)
        s = static_cast<std::uint8_t> (s + b[i]);
    return static_cast<std::uint8_t> (0x100 - s);
}

// A packet as the device frames it (checksums computed here, independently of the engine).
inline Bytes Packet (std::uint8_t control, std::uint8_t seq, std::uint8_t ack, std::uint8_t session, const Bytes& payload)
{
    const std::size_t total = 9 + (payload.empty() ? 0 : payload.size() + 1);
    Bytes p = { 0xFF, 0x5A, static_cast<std::uint8_t> (total >> 8), static_cast<std::uint8_t> (total & 0xFF),
                control, seq, ack, session, 0 };
    p[8] = Sum0 (p, 0, 8);
    if (! payload.empty())
    {
        p.insert (p.end(), payload.begin(), payload.end());
        p.push_back (Sum0 (p, 9, p.size()));
    }
    return p;
}

// A device data packet on session 0x0B carrying `vendor`.
inline Bytes DataPacket (std::uint8_t seq, std::uint8_t ack, const Bytes& vendor, std::uint8_t session = 0x0B)
{
    Bytes payload = { 0x00, 0x01 };
    payload.insert (payload.end(), vendor.begin(), vendor.end());
    return Packet (0x40, seq, ack, session, payload);
}

inline Bytes Ack (std::uint8_t seq, std::uint8_t ack, std::uint8_t session = 0) { return Packet (0x40, seq, ack, session, {}); }

inline Bytes Syn (std::uint8_t seq = 0x10)
{
    Bytes params = Hex ("01 7F FF FF 03 E8 00 64 03 01 0A 00 01 0B 02 01");
    return Packet (0x80, seq, 0, 0, params);
}

// Identification information on session 0x0A with the given parameter area.
inline Bytes IdentificationPacket (std::uint8_t seq, std::uint8_t ack, const Bytes& area)
{
    const std::size_t msgLen = 6 + area.size();
    Bytes message = { 0x40, 0x40, static_cast<std::uint8_t> (msgLen >> 8), static_cast<std::uint8_t> (msgLen & 0xFF), 0x1D,
                      0x01 };
    message.insert (message.end(), area.begin(), area.end());
    return Packet (0x40, seq, ack, 0x0A, message);
}

// One identification parameter: length, identifier, data.
inline Bytes Param (std::uint16_t id, const Bytes& data)
{
    const std::size_t len = 4 + data.size();
    Bytes p = { static_cast<std::uint8_t> (len >> 8), static_cast<std::uint8_t> (len & 0xFF),
                static_cast<std::uint8_t> (id >> 8), static_cast<std::uint8_t> (id & 0xFF) };
    p.insert (p.end(), data.begin(), data.end());
    return p;
}

inline Bytes Text0 (const std::string& s)
{
    Bytes b (s.begin(), s.end());
    b.push_back (0);
    return b;
}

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

    Bytes Output() const
    {
        return Bytes (engine.GetOutputBuffer(), engine.GetOutputBuffer() + engine.GetOutputLength());
    }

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
inline Bytes Report (const Bytes& packet, std::size_t size = 64)
{
    Bytes r = packet;
    if (r.size() < size)
        r.resize (size, 0);
    return r;
}

// Splits a packet over zero-padded 64-byte reports.
inline std::vector<Bytes> Reports (const Bytes& packet)
{
    std::vector<Bytes> out;
    for (std::size_t at = 0; at < packet.size(); at += 64)
        out.push_back (Report (Bytes (packet.begin() + static_cast<long> (at),
                                      packet.begin() + static_cast<long> (std::min (packet.size(), at + 64)))));
    return out;
}

inline const Bytes& DetectReport()
{
    static const Bytes r = Report (Hex ("FF 55 02 00 EE 10"));
    return r;
}
