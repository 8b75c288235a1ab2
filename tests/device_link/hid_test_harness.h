#pragma once
// A virtual message loop and clock for the HID library's tests, and a small
// device-side peer that speaks the link well enough to bring the library up.

#include "ScriptedHid.h"
#include "device_link/HidTickTimer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Posted calls run in order when drained; timers fire at their virtual due times.
class VirtualLoop
{
public:
    void post (std::function<void()> call) { queue.push_back (std::move (call)); }

    void drain()
    {
        while (! queue.empty())
        {
            auto call = std::move (queue.front());
            queue.pop_front();
            call();
        }
    }

    // Runs everything due within the next `ms` milliseconds.
    void advance (double ms);

    // A blocking sleep on the message thread: time passes, nothing runs.
    void sleep (int ms)
    {
        sleeps.push_back (ms);
        now += ms;
    }

    std::unique_ptr<HidTickTimer> makeTimer();

    double now = 0;
    std::vector<int> sleeps;
    std::size_t pending() const { return queue.size(); }

private:
    friend class VirtualTickTimer;
    std::deque<std::function<void()>> queue;
    std::vector<class VirtualTickTimer*> timers;
};

class VirtualTickTimer final : public HidTickTimer
{
public:
    explicit VirtualTickTimer (VirtualLoop& l);
    ~VirtualTickTimer() override;

    void start (int periodMs) override
    {
        running = true;
        period = periodMs;
        due = loop.now + periodMs;
    }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    int getPeriod() const override { return period; }

    VirtualLoop& loop;
    bool running = false;
    int period = 0;
    double due = 0;
};

// Link packets as the device builds them.
std::vector<std::uint8_t> makeLinkPacket (std::uint8_t control, std::uint8_t sequence, std::uint8_t ack,
                                          std::uint8_t session, const std::vector<std::uint8_t>& payload);
// The host's data packet (session 0x0B) carrying `vendor`, as a 64-byte report.
std::vector<std::uint8_t> hostDataReport (std::uint8_t sequence, std::uint8_t ack, const std::vector<std::uint8_t>& vendor);

// One decoded host report.
struct HostPacket
{
    bool detectAnswer = false;
    bool valid = false;
    std::uint8_t control = 0, sequence = 0, ack = 0, session = 0;
    std::vector<std::uint8_t> payload; // between header and payload checksum
    // Vendor bytes of a data packet (after the 00 01 session identifier).
    std::vector<std::uint8_t> vendor() const;
    // Message identifier of a control-session packet.
    int controlMessage() const;
};
HostPacket decodeHostReport (const std::vector<std::uint8_t>& report);

// The device side: answers the start-up, GET_CP, the link request, GET_PARA and
// SET_ADVANCED the way the microphone does, and sends status on demand.
class TestMicrophone
{
public:
    TestMicrophone (ScriptedHidManager& manager, int productId);

    hid::HidDeviceId plugIn();
    void unplug();

    void sendVendor (const std::vector<std::uint8_t>& vendor);
    void sendStatus (int battery, int receiver, int transmitter);
    void sendCharge (std::uint8_t charge);
    void sendBlock (std::uint8_t command, const std::vector<std::uint8_t>& block22);
    void sendLinkState (std::uint8_t state);
    void sendRaw (const std::vector<std::uint8_t>& report);

    bool silent = false;
    bool peerLinked = true;
    std::vector<std::uint8_t> block;
    std::string name = "QD4 Wireless", model = "QD4", serial = "SN0001", firmware = "1.0.3", hardware = "2.1";
    std::vector<HostPacket> received; // every packet the host sent, in order

    hid::HidDeviceId id = hid::kNoHidDevice;

private:
    void onHostReport (const std::vector<std::uint8_t>& report);
    void send (std::uint8_t control, std::uint8_t session, const std::vector<std::uint8_t>& payload);
    std::vector<std::uint8_t> identificationMessage() const;

    ScriptedHidManager& manager;
    int productId;
    std::uint8_t sequence = 0x30;
    std::uint8_t lastHostSequence = 0;
};
