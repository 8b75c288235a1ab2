/*
 * Tests the waveform view's pure geometry and the DemoThumbnailComp component that draws a take.
 * CursorLeft maps a playback time within a range to a cursor x, SeekSeconds maps a click back to a
 * time, and LiveViewSpanSeconds sets the live view's time span; each returns nothing when the
 * range or width is empty. The component tests use a 662-pixel-wide view with a real transport and
 * format manager to check range reloading, the empty-take text and dropped-file handling.
 */
#include "recorder/WaveformGeometry.h"
#include "recorder/WaveformViews.h"
#include "recorder_test_support.h"

using namespace recorder_test;

namespace
{
TEST (WaveformGeometry, CursorSpansTheRangeAndVanishesForAnEmptyOne)
{
    // The cursor sits 0.75 px left of the time's x, so at time 0 it starts at -0.75; for 6 s in
    // 2–10 s the x is (6−2)/(10−2)·662 = 331, giving 330.25.
    EXPECT_FLOAT_EQ (*CursorLeft (0.0, 0.0, 10.0, 662.0f), -0.75f);
    EXPECT_FLOAT_EQ (*CursorLeft (10.0, 0.0, 10.0, 662.0f), 661.25f);
    EXPECT_FLOAT_EQ (*CursorLeft (6.0, 2.0, 10.0, 662.0f), 330.25f);
    EXPECT_FALSE (CursorLeft (1.0, 0.0, 0.0, 662.0f).has_value());
    EXPECT_FALSE (CursorLeft (1.0, 5.0, 4.0, 662.0f).has_value());
}

TEST (WaveformGeometry, SeekMapsClicksNeverBelowZero)
{
    // The reverse mapping: 331 of 662 px is half of 0–8 s, or 4 s, and clicks left of the view
    // clamp to the range start.
    EXPECT_DOUBLE_EQ (*SeekSeconds (331.0f, 662.0f, 0.0, 8.0), 4.0);
    EXPECT_DOUBLE_EQ (*SeekSeconds (0.0f, 662.0f, 0.0, 8.0), 0.0);
    EXPECT_DOUBLE_EQ (*SeekSeconds (-40.0f, 662.0f, 0.0, 8.0), 0.0);
    EXPECT_DOUBLE_EQ (*SeekSeconds (662.0f, 662.0f, 0.0, 8.0), 8.0);
    EXPECT_FALSE (SeekSeconds (10.0f, 662.0f, 0.0, 0.0).has_value());
    EXPECT_FALSE (SeekSeconds (10.0f, 0.0f, 0.0, 8.0).has_value());
}

TEST (WaveformGeometry, LiveViewSpansAtLeastThirtySeconds)
{
    // Takes shorter than 30 seconds still get a 30-second span, so 10 seconds fills a third of the
    // width.
    EXPECT_DOUBLE_EQ (10.0 / LiveViewSpanSeconds (10.0), 1.0 / 3.0); // a third of the width
    EXPECT_DOUBLE_EQ (LiveViewSpanSeconds (30.0), 30.0);
    EXPECT_DOUBLE_EQ (LiveViewSpanSeconds (60.0), 60.0);
}

class TakeViewFixture : public ::testing::Test
{
protected:
    // Basic formats let the view read WAV takes; the size matches the width used in the geometry
    // tests.
    TakeViewFixture()
    {
        formats.registerBasicFormats();
        view.setSize (662, 120);
    }

    void writeTake (const juce::File& file, int frames)
    {
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), 48000.0, 2, 16, {}, 0));
        juce::AudioBuffer<float> buffer (2, frames);
        buffer.clear();
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioFormatManager formats;
    juce::AudioTransportSource transport;
    // Built after formats and transport because it takes both by reference, and members are built
    // in declaration order.
    DemoThumbnailComp view { formats, transport };
    TempFolder temp;
};

// The cache knows a take by its path: a new take under a reused name must show its own length.
TEST_F (TakeViewFixture, ARewrittenTakeUnderTheSameNameShowsItsNewLength)
{
    const auto take = temp.file ("data11111.wav");
    // 48000 frames at 48 kHz is one second, so the range ends at 1.0; the rewrite to 96000 frames
    // must show 2.0.
    writeTake (take, 48000);
    view.setFile (take);
    EXPECT_DOUBLE_EQ (view.getRangeEnd(), 1.0);

    writeTake (take, 96000);
    view.setFile (take);
    EXPECT_DOUBLE_EQ (view.getRangeStart(), 0.0);
    EXPECT_DOUBLE_EQ (view.getRangeEnd(), 2.0);
}

TEST_F (TakeViewFixture, AnEmptyOrMissingTakeShowsTheTextAndIgnoresClicks)
{
    // A missing file gives an empty range rather than an error.
    view.setFile (temp.file ("missing.flac"));
    EXPECT_DOUBLE_EQ (view.getRangeEnd(), 0.0);

    const auto empty = temp.file ("empty.wav");
    writeTake (empty, 0);
    view.setFile (empty);
    EXPECT_DOUBLE_EQ (view.getRangeEnd(), 0.0);

    // With an empty range the cursor has no position, so it stays hidden.
    view.updateCursorPosition();
    EXPECT_FALSE (view.isCursorVisible());

    // A click with no range neither crashes nor moves playback.
    const auto image = view.createComponentSnapshot (view.getLocalBounds());
    juce::ignoreUnused (image);
    // A click at (300, 60) inside the view; with an empty range SeekSeconds yields nothing, so the
    // transport stays at 0.
    view.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                                      { 300.0f, 60.0f },
                                      {},
                                      0.0f,
                                      0.0f,
                                      0.0f,
                                      0.0f,
                                      0.0f,
                                      &view,
                                      &view,
                                      juce::Time(),
                                      { 300.0f, 60.0f },
                                      juce::Time(),
                                      1,
                                      false));
    EXPECT_DOUBLE_EQ (transport.getCurrentPosition(), 0.0);
    EXPECT_EQ (DemoThumbnailComp::emptyText(), juce::String::fromUTF8 ("这里显示录音波形"));
}

TEST_F (TakeViewFixture, DroppedFilesAreAcceptedAndOnlyRemembered)
{
    EXPECT_TRUE (view.isInterestedInFileDrag ({ "/x/a.mp3" }));
    // The first dropped file is remembered but not loaded, so the range stays empty.
    view.filesDropped ({ "/x/a.mp3", "/x/b.wav" }, 1, 1);
    EXPECT_EQ (view.getLastDroppedFile(), juce::File ("/x/a.mp3"));
    EXPECT_DOUBLE_EQ (view.getRangeEnd(), 0.0);
}
} // namespace
