#pragma once

#include "looks/ModeBtnLookfeel.h"
#include "recorder/AudioRecorder.h"
#include "recorder/EncodeToMp3.h"
#include "recorder/WaveformViews.h"

#include <array>
#include <functional>
#include <memory>

/** The controls of the recording page: record, pause/resume, play and save, the two
    waveform views, the recorder and the playback chain on the shared audio device. */
class recPanel : public juce::Component, public juce::Slider::Listener, public juce::Button::Listener, public juce::ChangeListener
{
public:
    recPanel (int width, int height);
    ~recPanel() override;

    /** Joins the page to the shared audio device; the constructor posts it so the window
        shows first. Later calls do nothing. */
    void connectAudioDevice();

    void startRecording();
    void stopRecording();
    void stopIfRecording();
    void loadTake (const juce::File& file);
    void saveRecording();

    bool isRecording() const { return recording == 1 || recorder.isWriting(); }

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider*) override {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    // Where the page meets the desktop; tests put recorders of their own in place.
    using AlertFunction =
        std::function<void (juce::MessageBoxIconType, const juce::String& title, const juce::String& message, const juce::String& button)>;
    AlertFunction showAlert;
    /** The save dialog: the chosen full path, or empty when cancelled. */
    std::function<juce::String()> chooseSaveFile;
    std::function<juce::Time()> clock;
    encodeToMp3::EncoderFactory encoderFactory;

    // For tests and the test build.
    juce::ToggleButton& record_btn() { return recordButton; }
    juce::ToggleButton& pause_btn() { return pauseButton; }
    juce::ToggleButton& play_btn() { return playButton; }
    juce::ToggleButton& save_btn() { return saveButton; }
    /** The folder whose pictures the button shows, e.g. "record/stop/". */
    juce::String picture_folder (const juce::Button& button) const;
    AudioRecorder& get_recorder() { return recorder; }
    juce::AudioTransportSource& get_transport() { return transportSource; }
    DemoThumbnailComp& get_take_view() { return takeView; }
    RecordingThumbnail& get_live_view() { return liveView; }
    juce::String get_wav_path() const { return wavPath; }
    juce::String get_flac_path() const { return flacPath; }
    int get_recording_state() const { return recording; }

private:
    void setPictures (int index, const juce::String& folder);
    bool deviceReadyForRecording() const;
    void showDeviceAlert();
    void showWriteFailureAlert();

    juce::AudioDeviceManager* deviceManager = nullptr;
    bool audioConnected = false;
    juce::AudioFormatManager formatManager;
    juce::AudioTransportSource transportSource;
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;
    juce::AudioSourcePlayer sourcePlayer;
    juce::TimeSliceThread readAheadThread { "" };
    DemoThumbnailComp takeView { formatManager, transportSource };
    RecordingThumbnail liveView;
    AudioRecorder recorder { liveView.getAudioThumbnail() }; // dies before the view it feeds
    int recording = 0;
    juce::String wavPath, flacPath;

    juce::ToggleButton recordButton, pauseButton, playButton, saveButton;
    std::array<mode_btn_lookfeel, 4> looks;
    std::array<juce::String, 4> folders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (recPanel)
};

/** The recording page of the main panel: its background picture and the controls. */
class record_panel : public juce::Component
{
public:
    record_panel (int width, int height);
    ~record_panel() override;

    void paint (juce::Graphics& g) override;

    /** Stops a take in progress, as its stop button would; the main panel calls it when the
        device goes away or the page is disabled. */
    static void stopIfRecording();

    /** Whether a take is being recorded; the shared device must not be reopened then. */
    static bool isRecording();

    recPanel& get_rec_panel() { return *panel; }

private:
    std::unique_ptr<recPanel> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (record_panel)
};
