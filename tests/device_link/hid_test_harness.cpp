/*
 * Runs the virtual loop's timers and ties each timer to its loop. advance alternates draining
 * posted calls with firing the running timer that is due earliest, until none is due within the
 * window. Each VirtualTickTimer adds itself to its loop's list when built and removes itself when
 * destroyed, so advance only walks live timers. ScriptedMic sets the simulated device's product id
 * once its link to the manager exists.
 */
#include "hid_test_harness.h"

#include <algorithm>

void VirtualLoop::advance (double ms)
{
    const double end = now + ms;
    for (;;)
    {
        drain();

        VirtualTickTimer* next = nullptr;
        // Picks the earliest due running timer inside the window. The test is strict, so on equal
        // due times the timer registered first wins.
        for (auto* timer : timers)
            if (timer->running && timer->due <= end && (next == nullptr || timer->due < next->due))
                next = timer;

        if (next == nullptr)
            break;

        // The max keeps the clock from going back when a timer was already overdue, for example
        // one started before a sleep moved now past its due time.
        now = std::max (now, next->due);
        // Example: a 10 ms timer due at 10 is next due at 20, and the clock still reads 10 while
        // its tick runs.
        next->due += next->period; // a start() inside the tick overrides this
        if (next->onTick)
            next->onTick();
    }
    // Example: now 0, advance (25), one 10 ms timer fires at 10 and 20; 30 is past 25, so the loop
    // stops and now ends at 25 even though no tick happened there.
    now = std::max (now, end);
}

std::unique_ptr<HidTickTimer> VirtualLoop::makeTimer() { return std::make_unique<VirtualTickTimer> (*this); }

VirtualTickTimer::VirtualTickTimer (VirtualLoop& l) : loop (l) { loop.timers.push_back (this); }

VirtualTickTimer::~VirtualTickTimer() { loop.timers.erase (std::remove (loop.timers.begin(), loop.timers.end(), this), loop.timers.end()); }

//==============================================================================
ScriptedMic::ScriptedMic (ScriptedHidManager& m, std::uint16_t productId) : manager (m), link (m, device)
{
    device.config().productId = productId;
}
