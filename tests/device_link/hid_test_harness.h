#pragma once
// A virtual message loop and clock for the HID library's tests, and the shared
// simulated microphone behind the scripted HID manager.

#include "ScriptedHid.h"
#include "ScriptedHidSimMic.h"
#include "SimMic.h"
#include "device_link/HidTickTimer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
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

// The shared simulated microphone plugged into the scripted manager, as one
// object a test can declare.
class ScriptedMic
{
public:
    ScriptedMic (ScriptedHidManager& manager, std::uint16_t productId);

    sim::SimMic device;

    // `openResult`: what opening its node answers (kHidErrorNotPermitted without the udev rule).
    hid::HidDeviceId plugIn (hid::HidResult openResult = hid::kHidSuccess) { return link.plugIn (openResult); }
    void unplug() { link.unplug(); }
    hid::HidDeviceId id() const { return link.device(); }
    // A report straight from the device, past the microphone's own framing.
    void sendRaw (const std::vector<std::uint8_t>& report) { manager.sendInputReport (link.device(), report); }

private:
    ScriptedHidManager& manager;
    ScriptedHidSimMic link;
};
