#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <functional>
#include <memory>

/** Records the shared audio device's input into a WAV and a FLAC file at once.

    The audio thread only copies each block into the two threaded writers' FIFOs; the
    recorder's own thread writes them to disk. The live waveform is fed by the WAV writer's
    thread (as its data receiver), not by the audio thread, because adding a block to a
    thumbnail allocates: the waveform therefore shows exactly what the WAV file holds,
    paused time left out and dropped blocks missing as they are in the file. */
class AudioRecorder : public juce::AudioIODeviceCallback, private juce::AsyncUpdater
{
public:
    explicit AudioRecorder (juce::AudioThumbnail& thumbnailToFeed);
    ~AudioRecorder() override;

    /** Stops any take, then opens a new one on these two files at the device's current
        rate. Opens nothing when no device runs or a file or writer cannot be made; the
        caller checks isWriting(). */
    void startRecording (const juce::File& wavFile, const juce::File& flacFile);

    /** Closes the take: both files are completed before this returns. Safe without a take. */
    void stop();

    bool isWriting() const;

    /** True once a write of the open or the last take failed (a full disk, say): the take
        is shorter than what was recorded. Its WAV file then holds the frames written up
        to the failure with a header that says so, and its FLAC file is removed when the
        take is closed. Cleared by the next start. */
    bool takeWasCutShort() const { return wavFailed.load() || flacFailed.load(); }

    /** Called on the message thread, once, when a write of the open take fails; the
        take goes on (into nothing) until the owner stops it. */
    std::function<void()> onWriteFailure;

    /** 1 while the take is paused; written by the message thread, read once per block. */
    std::atomic<int> paused { 0 };

    /** Frames each file lost to a full FIFO during the current or the last take. */
    juce::int64 getDroppedFramesWav() const { return droppedWav.load(); }
    juce::int64 getDroppedFramesFlac() const { return droppedFlac.load(); }

    /** The rate the open take is written at; 0 without a take. */
    double getTakeSampleRate() const { return takeRate.load(); }

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels, float* const* outputChannelData,
                                           int numOutputChannels, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;

    static constexpr int fifoFrames = 32768;

private:
    using ThreadedWriter = juce::AudioFormatWriter::ThreadedWriter;

    void writeBlock (const float* const* inputChannelData, int numInputChannels, int numSamples);
    void handleAsyncUpdate() override;

    juce::AudioThumbnail& thumbnail;
    juce::TimeSliceThread writerThread { "Audio Recorder Thread" };
    std::unique_ptr<ThreadedWriter> wavWriter;
    std::unique_ptr<ThreadedWriter> flacWriter;
    std::atomic<double> sampleRate { 0.0 };
    std::atomic<double> takeRate { 0.0 };
    juce::CriticalSection writerLock;
    ThreadedWriter* activeWav = nullptr;  // guarded by writerLock
    ThreadedWriter* activeFlac = nullptr; // guarded by writerLock
    std::atomic<juce::int64> droppedWav { 0 };
    std::atomic<juce::int64> droppedFlac { 0 };
    std::atomic<juce::int64> framesToWav { 0 };
    std::atomic<bool> wavFailed { false };
    std::atomic<bool> flacFailed { false };
    juce::File takeWavFile;
    juce::File takeFlacFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioRecorder)
};
