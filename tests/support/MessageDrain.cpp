#include "MessageDrain.h"

#include <juce_events/juce_events.h>

#include <memory>

bool DrainMessages (int timeoutMs)
{
    // A sentinel at the back of the queue: once it has run, so has everything before it.
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return DispatchUntil ([reached] { return *reached; }, timeoutMs);
}

bool DispatchUntil (const std::function<bool()>& done, int timeoutMs)
{
    auto* messageManager = juce::MessageManager::getInstance();
    jassert (messageManager->isThisTheMessageThread());

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        // One turn: everything ready is dispatched, or the thread sleeps for a millisecond.
        messageManager->runDispatchLoopUntil (0);
    }

    return true;
}
