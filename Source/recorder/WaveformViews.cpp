/*
 * Draws the two waveform views. RecordingThumbnail paints what its thumbnail holds over a span
 * from LiveViewSpanSeconds and repaints on each change. DemoThumbnailComp loads a finished take,
 * draws rangeStart to rangeEnd and moves a play cursor on a 25 ms timer. Cursor placement and
 * click-to-seek use the WaveformGeometry functions, and a dropped file is stored and announced by
 * a change message.
 */
#include "recorder/WaveformViews.h"

#include "recorder/WaveformGeometry.h"

RecordingThumbnail::RecordingThumbnail()
{
    formatManager.registerBasicFormats();
    thumbnail.addChangeListener (this);
}

RecordingThumbnail::~RecordingThumbnail() { thumbnail.removeChangeListener (this); }

void RecordingThumbnail::clear()
{
    thumbnail.clear();
    repaint();
}

void RecordingThumbnail::paint (juce::Graphics& g)
{
    g.fillAll (WaveformColours::background);
    g.setColour (WaveformColours::wave);

    const auto length = thumbnail.getTotalLength();

    // Drawn from 0 to at least 30 s, so a 6 s take fills the left fifth of the view.
    if (length > 0.0)
        thumbnail.drawChannels (g, getLocalBounds().reduced (2), 0.0, LiveViewSpanSeconds (length), 1.0f);
}

void RecordingThumbnail::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &thumbnail)
        repaint();
}

DemoThumbnailComp::DemoThumbnailComp (juce::AudioFormatManager& formatManager, juce::AudioTransportSource& transportToUse)
    : transportSource (transportToUse), thumbnail (512, formatManager, thumbnailCache)
{
    thumbnail.addChangeListener (this);
    currentPositionMarker.setFill (juce::Colours::red.withAlpha (0.85f));
    addAndMakeVisible (currentPositionMarker);
}

DemoThumbnailComp::~DemoThumbnailComp()
{
    stopTimer();
    thumbnail.removeChangeListener (this);
}

juce::String DemoThumbnailComp::emptyText() { return juce::String::fromUTF8 ("这里显示录音波形"); }

void DemoThumbnailComp::setFile (const juce::File& file)
{
    // An empty path or a folder leaves the current take and range unchanged.
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return;

    // The cache knows a source by its path only: a new take under a reused name would
    // otherwise show the previous take's waveform and length.
    thumbnailCache.clear();
    thumbnail.setSource (new juce::FileInputSource (file));

    const auto length = thumbnail.getTotalLength();
    // A length that is not positive gives the range 0 to 0, which hides the cursor and disables
    // seeking.
    setRange (0.0, length > 0.0 ? length : 0.0);
    // Once started, the timer refreshes the cursor every 25 ms until the destructor stops it.
    startTimer (25);
}

void DemoThumbnailComp::setRange (double start, double end)
{
    rangeStart = start;
    rangeEnd = end;
    updateCursorPosition();
    repaint();
}

void DemoThumbnailComp::updateCursorPosition()
{
    const auto left = CursorLeft (transportSource.getCurrentPosition(), rangeStart, rangeEnd, (float) getWidth());
    // The cursor shows while the take plays or while the button is held during a seek.
    const bool active = transportSource.isPlaying() || isMouseButtonDown();
    currentPositionMarker.setVisible (active && left.has_value());

    if (left.has_value())
        currentPositionMarker.setRectangle (juce::Rectangle<float> (*left, 0.0f, 1.5f, (float) getHeight()));
}

void DemoThumbnailComp::paint (juce::Graphics& g)
{
    g.fillAll (WaveformColours::background);
    g.setColour (WaveformColours::wave);

    if (thumbnail.getTotalLength() > 0.0)
    {
        auto area = getLocalBounds();
        area.removeFromBottom (4);
        thumbnail.drawChannels (g, area.reduced (2), rangeStart, rangeEnd, 1.0f);
    }
    else
    {
        g.setFont (14.0f);
        g.drawFittedText (emptyText(), getLocalBounds(), juce::Justification::centred, 2, 0.7f);
    }
}

// A press seeks at once, just as the first point of a drag does.
void DemoThumbnailComp::mouseDown (const juce::MouseEvent& e) { mouseDrag (e); }

void DemoThumbnailComp::mouseDrag (const juce::MouseEvent& e)
{
    if (const auto seconds = SeekSeconds ((float) e.x, (float) getWidth(), rangeStart, rangeEnd))
        transportSource.setPosition (*seconds);
}

// Playback starts on release from wherever the last press or drag left the transport.
void DemoThumbnailComp::mouseUp (const juce::MouseEvent&) { transportSource.start(); }

bool DemoThumbnailComp::isInterestedInFileDrag (const juce::StringArray&) { return true; }

void DemoThumbnailComp::filesDropped (const juce::StringArray& files, int, int)
{
    // Only the first dropped file is kept, and listeners read it through getLastDroppedFile after
    // the change message.
    lastFileDropped = juce::File (files[0]);
    sendChangeMessage();
}

// Any broadcaster, the thumbnail included, triggers a repaint.
void DemoThumbnailComp::changeListenerCallback (juce::ChangeBroadcaster*) { repaint(); }

void DemoThumbnailComp::timerCallback() { updateCursorPosition(); }
