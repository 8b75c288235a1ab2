#include "shell/AfterFirstFrame.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace
{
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
        holding = false;

        for (auto& work : std::exchange (held, {}))
            juce::MessageManager::callAsync (std::move (work));
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (HeldWork)

private:
    void timerCallback() override { release(); }

    bool holding = false;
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
