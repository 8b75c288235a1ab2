/*
 * Supplies the default HidTickTimer: a private juce::Timer on the message thread whose callback
 * runs onTick if it is set.
 */
#include "device_link/HidTickTimer.h"

#include <juce_events/juce_events.h>

namespace
{
class JuceHidTickTimer final : public HidTickTimer, private juce::Timer
{
public:
    ~JuceHidTickTimer() override { stopTimer(); }

    // startTimer re-arms a running timer with the new period, even from inside a tick.
    void start (int periodMs) override { startTimer (periodMs); }
    void stop() override { stopTimer(); }
    bool isRunning() const override { return isTimerRunning(); }
    int getPeriod() const override { return getTimerInterval(); }

private:
    void timerCallback() override
    {
        if (onTick)
            onTick();
    }
};
} // namespace

std::unique_ptr<HidTickTimer> makeJuceHidTickTimer() { return std::make_unique<JuceHidTickTimer>(); }
