// Start-up work held back until the window's first frame.
#include "MessageDrain.h"
#include "shell/AfterFirstFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
class AfterFirstFrameTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    std::string ran;

    std::function<void()> note (char c)
    {
        return [this, c] { ran += c; };
    }
};

TEST_F (AfterFirstFrameTest, WithoutAWaitingWindowTheWorkIsPostedAtOnce)
{
    RunAfterFirstFrame (note ('a'));
    EXPECT_EQ (ran, "");
    ASSERT_TRUE (DrainMessages());
    EXPECT_EQ (ran, "a");
}

TEST_F (AfterFirstFrameTest, HeldUntilTheFirstFrameThenRunInOrder)
{
    WaitForFirstFrame();
    RunAfterFirstFrame (note ('a'));
    RunAfterFirstFrame (note ('b'));
    ASSERT_TRUE (DrainMessages());
    EXPECT_EQ (ran, "");

    FirstFrameDrawn();
    RunAfterFirstFrame (note ('c')); // after the frame: posted behind the held work
    ASSERT_TRUE (DrainMessages());
    EXPECT_EQ (ran, "abc");

    FirstFrameDrawn(); // later frames release nothing twice
    ASSERT_TRUE (DrainMessages());
    EXPECT_EQ (ran, "abc");
}

TEST_F (AfterFirstFrameTest, AWindowThatNeverDrawsStillGetsItsWorkDone)
{
    WaitForFirstFrame();
    RunAfterFirstFrame (note ('a'));
    EXPECT_TRUE (DispatchUntil ([this] { return ran == "a"; }));
}
} // namespace
