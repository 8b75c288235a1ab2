#pragma once

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** Colours the two waveform views share. */
namespace WaveformColours
{
inline const juce::Colour background = juce::Colours::black.withAlpha (0.3f);
inline const juce::Colour wave { 0xff5bcbfb };
} // namespace WaveformColours

/** The live waveform that grows while a take is recorded. The recorder resets and feeds
    its thumbnail. */
class RecordingThumbnail : public juce::Component, private juce::ChangeListener
{
public:
    RecordingThumbnail();
    ~RecordingThumbnail() override;

    juce::AudioThumbnail& getAudioThumbnail() { return thumbnail; }

    /** Forgets the waveform shown, once the take it came from is gone. */
    void clear();

    void paint (juce::Graphics& g) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::AudioFormatManager formatManager;
    juce::AudioThumbnailCache thumbnailCache { 10 };
    juce::AudioThumbnail thumbnail { 512, formatManager, thumbnailCache };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingThumbnail)
};

/** The finished take drawn whole, with a red play cursor; a click chooses where playback
    starts and releasing the button starts it. */
class DemoThumbnailComp : public juce::Component,
                          public juce::ChangeListener,
                          public juce::FileDragAndDropTarget,
                          public juce::ChangeBroadcaster,
                          private juce::Timer
{
public:
    DemoThumbnailComp (juce::AudioFormatManager& formatManager, juce::AudioTransportSource& transportToUse);
    ~DemoThumbnailComp() override;

    void setFile (const juce::File& file);
    void setRange (double start, double end);
    void updateCursorPosition();

    double getRangeStart() const { return rangeStart; }
    double getRangeEnd() const { return rangeEnd; }
    bool isCursorVisible() const { return currentPositionMarker.isVisible(); }
    juce::Rectangle<float> getCursorBounds() const { return currentPositionMarker.getDrawableBounds(); }
    juce::File getLastDroppedFile() const { return lastFileDropped; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The text shown when there is no take to draw. */
    static juce::String emptyText();

private:
    void timerCallback() override;

    juce::AudioTransportSource& transportSource;
    juce::AudioThumbnailCache thumbnailCache { 5 };
    juce::AudioThumbnail thumbnail;
    double rangeStart = 0.0;
    double rangeEnd = 0.0;
    juce::File lastFileDropped;
    juce::DrawableRectangle currentPositionMarker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DemoThumbnailComp)
};
