#include "hid_test_harness.h"

#include <algorithm>
#include <limits>

void VirtualLoop::advance (double ms)
{
    const double end = now + ms;
    for (;;)
    {
        drain();

        VirtualTickTimer* next = nullptr;
        for (auto* timer : timers)
            if (timer->running && timer->due <= end && (next == nullptr || timer->due < next->due))
                next = timer;

        if (next == nullptr)
            break;

        now = std::max (now, next->due);
        next->due += next->period; // a start() inside the tick overrides this
        if (next->onTick)
            next->onTick();
    }
    now = std::max (now, end);
}

std::unique_ptr<HidTickTimer> VirtualLoop::makeTimer()
{
    return std::make_unique<VirtualTickTimer> (*this);
}

VirtualTickTimer::VirtualTickTimer (VirtualLoop& l) : loop (l)
{
    loop.timers.push_back (this);
}

VirtualTickTimer::~VirtualTickTimer()
{
    loop.timers.erase (std::remove (loop.timers.begin(), loop.timers.end(), this), loop.timers.end());
}

//==============================================================================
namespace
{
std::uint8_t checksum (const std::uint8_t* bytes, std::size_t count)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<std::uint8_t> (0x100 - (sum & 0xFF));
}

void appendParameter (std::vector<std::uint8_t>& out, int id, const std::string& text)
{
    const auto length = static_cast<int> (4 + text.size() + 1);
    out.push_back (static_cast<std::uint8_t> (length >> 8));
    out.push_back (static_cast<std::uint8_t> (length & 0xFF));
    out.push_back (static_cast<std::uint8_t> (id >> 8));
    out.push_back (static_cast<std::uint8_t> (id & 0xFF));
    out.insert (out.end(), text.begin(), text.end());
    out.push_back (0);
}
} // namespace

std::vector<std::uint8_t> makeLinkPacket (std::uint8_t control, std::uint8_t sequence, std::uint8_t ack,
                                          std::uint8_t session, const std::vector<std::uint8_t>& payload)
{
    const std::size_t length = payload.empty() ? 9 : 10 + payload.size();
    std::vector<std::uint8_t> packet { 0xFF, 0x5A, static_cast<std::uint8_t> (length >> 8),
                                       static_cast<std::uint8_t> (length & 0xFF), control, sequence, ack, session, 0 };
    packet[8] = checksum (packet.data(), 8);
    if (! payload.empty())
    {
        packet.insert (packet.end(), payload.begin(), payload.end());
        packet.push_back (checksum (payload.data(), payload.size()));
    }
    return packet;
}

std::vector<std::uint8_t> hostDataReport (std::uint8_t sequence, std::uint8_t ack, const std::vector<std::uint8_t>& vendor)
{
    std::vector<std::uint8_t> payload { 0x00, 0x01 };
    payload.insert (payload.end(), vendor.begin(), vendor.end());
    auto report = makeLinkPacket (0x40, sequence, ack, 0x0B, payload);
    report.resize (64, 0);
    return report;
}

std::vector<std::uint8_t> HostPacket::vendor() const
{
    return payload.size() >= 2 ? std::vector<std::uint8_t> (payload.begin() + 2, payload.end()) : std::vector<std::uint8_t> {};
}

int HostPacket::controlMessage() const
{
    return payload.size() >= 6 ? (payload[4] << 8) | payload[5] : -1;
}

HostPacket decodeHostReport (const std::vector<std::uint8_t>& report)
{
    HostPacket packet;
    static const std::uint8_t detect[] { 0xFF, 0x55, 0x02, 0x00, 0xEE, 0x10, 0x50, 0x43 };
    if (report.size() >= 8 && std::equal (detect, detect + 8, report.begin()))
    {
        packet.detectAnswer = true;
        packet.valid = true;
        return packet;
    }
    if (report.size() < 9 || report[0] != 0xFF || report[1] != 0x5A)
        return packet;

    const std::size_t length = static_cast<std::size_t> ((report[2] << 8) | report[3]);
    if (length < 9 || length > report.size() || checksum (report.data(), 8) != report[8])
        return packet;

    packet.control = report[4];
    packet.sequence = report[5];
    packet.ack = report[6];
    packet.session = report[7];
    if (length > 9)
    {
        packet.payload.assign (report.begin() + 9, report.begin() + static_cast<long> (length) - 1);
        if (checksum (packet.payload.data(), packet.payload.size()) != report[length - 1])
            return packet;
    }
    packet.valid = true;
    return packet;
}

//==============================================================================
TestMicrophone::TestMicrophone (ScriptedHidManager& m, int product)
    : block { 0x00, 0x08, 0x08, 0x08, 0x06, 0x06, 0x08, 0x00, 0x00, 0x00, 0x01,
              0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x03, 0x07, 0x07, 0x01, 0x00 },
      manager (m), productId (product)
{
    manager.onHostReport = [this] (hid::HidDeviceId device, const ScriptedHidManager::SentReport& report) {
        if (device == id)
            onHostReport (report.bytes);
    };
}

hid::HidDeviceId TestMicrophone::plugIn()
{
    ScriptedHidManager::DeviceSpec spec;
    spec.productId = productId;
    id = manager.plugIn (spec);
    return id;
}

void TestMicrophone::unplug()
{
    manager.unplug (id);
}

void TestMicrophone::sendRaw (const std::vector<std::uint8_t>& report)
{
    manager.sendInputReport (id, report);
}

void TestMicrophone::send (std::uint8_t control, std::uint8_t session, const std::vector<std::uint8_t>& payload)
{
    // A new sequence number in each packet keeps two reports from repeating.
    if (++sequence == 0)
        sequence = 1;
    auto report = makeLinkPacket (control, sequence, lastHostSequence, session, payload);
    report.resize (std::max<std::size_t> (report.size(), 64), 0);
    sendRaw (report);
}

void TestMicrophone::sendVendor (const std::vector<std::uint8_t>& vendor)
{
    std::vector<std::uint8_t> payload { 0x00, 0x01 };
    payload.insert (payload.end(), vendor.begin(), vendor.end());
    send (0x40, 0x0B, payload);
}

void TestMicrophone::sendStatus (int battery, int receiver, int transmitter)
{
    sendVendor ({ 0x81, static_cast<std::uint8_t> (battery & 0xFF), static_cast<std::uint8_t> (battery >> 8),
                  static_cast<std::uint8_t> (receiver), static_cast<std::uint8_t> (transmitter) });
}

void TestMicrophone::sendCharge (std::uint8_t charge)
{
    sendVendor ({ 0x86, charge });
}

void TestMicrophone::sendBlock (std::uint8_t command, const std::vector<std::uint8_t>& block22)
{
    std::vector<std::uint8_t> vendor { command, 22 };
    vendor.insert (vendor.end(), block22.begin(), block22.end());
    sendVendor (vendor);
}

void TestMicrophone::sendLinkState (std::uint8_t state)
{
    std::vector<std::uint8_t> vendor { 0xE7, state, '1', '2', '3', '4', '5', '6', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 3, 'R', 'X', '1' };
    sendVendor (vendor);
}

std::vector<std::uint8_t> TestMicrophone::identificationMessage() const
{
    std::vector<std::uint8_t> parameters;
    appendParameter (parameters, 0, name);
    appendParameter (parameters, 1, model);
    appendParameter (parameters, 3, serial);
    appendParameter (parameters, 4, firmware);
    appendParameter (parameters, 5, hardware);

    const auto length = static_cast<int> (6 + parameters.size());
    std::vector<std::uint8_t> message { 0x40, 0x40, static_cast<std::uint8_t> (length >> 8),
                                        static_cast<std::uint8_t> (length & 0xFF), 0x1D, 0x01 };
    message.insert (message.end(), parameters.begin(), parameters.end());
    return message;
}

void TestMicrophone::onHostReport (const std::vector<std::uint8_t>& report)
{
    const auto packet = decodeHostReport (report);
    received.push_back (packet);
    if (silent || ! packet.valid)
        return;

    if (packet.detectAnswer)
    {
        // The device's SYN: 26 bytes on session 0; its link parameters are not read.
        send (0x80, 0x00, std::vector<std::uint8_t> (16, 0x00));
        return;
    }

    lastHostSequence = packet.sequence;

    if (packet.control == 0xC0)
    {
        send (0x40, 0x00, {});
        return;
    }

    if (packet.session == 0x0A)
    {
        switch (packet.controlMessage())
        {
            case 0x1D00:
                send (0x40, 0x0A, identificationMessage());
                break;
            case 0x1D02:
            case 0xEA00:
                send (0x40, 0x00, {});
                break;
            default:
                break;
        }
        return;
    }

    if (packet.session != 0x0B && packet.session != 0x0C)
        return;

    const auto vendor = packet.vendor();
    if (vendor.empty())
        return;

    switch (vendor[0])
    {
        case 0x0A:
            sendVendor ({ 0x8A, 'C', 'P', '-', '3', '.', '0' });
            break;
        case 0x67:
            sendLinkState (peerLinked ? 1 : 0);
            break;
        case 0x02:
            sendBlock (0x82, block);
            break;
        case 0x04:
            send (0x40, 0x00, {});
            block.assign (vendor.begin() + 1, vendor.begin() + 23);
            sendBlock (0x84, block);
            break;
        default:
            break;
    }
}
