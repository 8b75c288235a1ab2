#pragma once

// Waits for the message thread in tests without guessing how long work takes.
#include <functional>

/** Runs the message loop until every message posted before the call has been handled,
    together with whatever those post in turn (JUCE hands the whole queue over in one pass),
    and every file descriptor that was ready has had its turn. Returns false if that takes
    longer than the limit, e.g. because a message keeps posting itself. The limit only ends
    a test that would otherwise hang, so by default it is long enough for a loaded machine. */
bool DrainMessages (int timeoutMs = 60000);

/** Runs the message loop until `done` holds, checked between turns of the loop; for work
    that arrives from another thread, a timer or a file descriptor. Returns false at the limit. */
bool DispatchUntil (const std::function<bool()>& done, int timeoutMs = 60000);
