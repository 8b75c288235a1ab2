#include "shell/AfterFirstFrame.h"
#include "platform/DisplayFlush.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace
{
std::function<void()>& frameFlush()
{
    static std::function<void()> flush = platform::FlushDisplay;
    return flush;
}

class HeldWork : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    ~HeldWork() override { clearSingletonInstance(); }

    void hold()
    {
        holding = true;
        startTimer (1000);
    }

    void add (std::function<void()> work)
    {
        if (holding)
            held.push_back (std::move (work));
        else
            juce::MessageManager::callAsync (std::move (work));
    }

    void release()
    {
        stopTimer();

        if (! holding || releasing)
            return;

        // The frame is painted but still in the X connection's buffer: JUCE sends it when
        // it next reads the connection, which would be after the held work. So the next
        // turn of the message loop, once the paint has returned, sends it first; work
        // added until then still queues behind what was held.
        releasing = true;
        juce::MessageManager::callAsync ([] {
            if (auto* work = getInstanceWithoutCreating())
                work->postHeld();
        });
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (HeldWork)

private:
    void timerCallback() override { release(); }

    void postHeld()
    {
        if (auto& flush = frameFlush())
            flush();

        holding = releasing = false;

        for (auto& work : std::exchange (held, {}))
            juce::MessageManager::callAsync (std::move (work));
    }

    bool holding = false, releasing = false;
    std::vector<std::function<void()>> held;
};

JUCE_IMPLEMENT_SINGLETON (HeldWork)
} // namespace

void RunAfterFirstFrame (std::function<void()> work)
{
    JUCE_ASSERT_MESSAGE_THREAD
    HeldWork::getInstance()->add (std::move (work));
}

void WaitForFirstFrame()
{
    JUCE_ASSERT_MESSAGE_THREAD
    HeldWork::getInstance()->hold();
}

void FirstFrameDrawn()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (auto* work = HeldWork::getInstanceWithoutCreating())
        work->release();
}

void SetFrameFlushForTesting (std::function<void()> flush)
{
    frameFlush() = flush ? std::move (flush) : std::function<void()> (platform::FlushDisplay);
}
