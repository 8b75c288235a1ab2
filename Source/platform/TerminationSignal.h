#pragma once

#include <functional>

namespace platform
{
/** Turns SIGTERM (a logout, `kill`, a service manager) into a call on the message
    thread, so the panel can shut down in order and keep its settings. JUCE itself
    handles only SIGINT. Needs the message loop's fd support: call after start-up. */
void OnTerminationSignal (std::function<void()> handler);

/** Restores the default SIGTERM behaviour and releases the pipe. */
void StopWatchingTerminationSignal();
} // namespace platform
