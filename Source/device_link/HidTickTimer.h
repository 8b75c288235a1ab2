#pragma once

#include <functional>
#include <memory>

// The HID library's one repeating timer. It can be re-armed with a new period
// from inside its own tick, and never ticks once stopped. The default runs on
// the JUCE message thread; tests may drive a virtual clock instead.
class HidTickTimer
{
public:
    virtual ~HidTickTimer() = default;

    // (Re)starts the timer: the first tick comes one period from now.
    virtual void start (int periodMs) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual int getPeriod() const = 0;

    std::function<void()> onTick;
};

std::unique_ptr<HidTickTimer> makeJuceHidTickTimer();
