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

    // 'f' marks the moment the painted frame is sent to the X server.
    void SetUp() override
    {
        SetFrameFlushForTesting ([this] { ran += 'f'; });
    }
    void TearDown() override { SetFrameFlushForTesting ({}); }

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
    EXPECT_EQ (ran, "");             // the paint that calls it has not queued its frame yet
    RunAfterFirstFrame (note ('c')); // after the frame: posted behind the held work
    FirstFrameDrawn();               // the same frame's other paints release nothing twice
    ASSERT_TRUE (DrainMessages());
    EXPECT_EQ (ran, "fabc"); // the frame goes out before any held work runs

    FirstFrameDrawn(); // later frames release nothing twice
    RunAfterFirstFrame (note ('d'));
    ASSERT_TRUE (DrainMessages());
    EXPECT_EQ (ran, "fabcd");
}

TEST_F (AfterFirstFrameTest, AWindowThatNeverDrawsStillGetsItsWorkDone)
{
    WaitForFirstFrame();
    RunAfterFirstFrame (note ('a'));
    EXPECT_TRUE (DispatchUntil ([this] { return ran == "fa"; }));
}
} // namespace
