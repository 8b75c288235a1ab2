#include "recorder/AudioRecorder.h"
#include "recorder/TakeFileStream.h"

namespace
{
using ThreadedWriter = juce::AudioFormatWriter::ThreadedWriter;

// The writer owns the stream only once it exists; until then the stream stays ours.
std::unique_ptr<juce::AudioFormatWriter> MakeWriter (juce::AudioFormat& format, std::unique_ptr<TakeFileStream>& stream, double rate)
{
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 2, 16, {}, 0));

    if (writer != nullptr)
        stream.release();

    return writer;
}

juce::int64 FramesInWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    return reader != nullptr ? reader->lengthInSamples : -1;
}
} // namespace

AudioRecorder::AudioRecorder (juce::AudioThumbnail& thumbnailToFeed) : thumbnail (thumbnailToFeed) { writerThread.startThread(); }

AudioRecorder::~AudioRecorder()
{
    cancelPendingUpdate();
    stop();
    writerThread.stopThread (5000);
}

void AudioRecorder::startRecording (const juce::File& wavFile, const juce::File& flacFile)
{
    juce::Logger::writeToLog ("=== AudioRecorder::startRecording file_wav=" + wavFile.getFullPathName());
    stop();

    const auto rate = sampleRate.load();

    if (rate <= 0.0)
        return;

    wavFile.deleteFile();
    flacFile.deleteFile();
    cancelPendingUpdate();
    wavFailed = false;
    flacFailed = false;

    // The streams tell of a failed write from the writing thread; the owner hears of it
    // on the message thread.
    const auto tell = [this] { triggerAsyncUpdate(); };
    auto wavStream = TakeFileStream::Open (wavFile, wavFailed, tell);

    if (wavStream == nullptr)
        return;

    auto flacStream = TakeFileStream::Open (flacFile, flacFailed, tell);

    if (flacStream == nullptr)
        return;

    juce::WavAudioFormat wavFormat;
    juce::FlacAudioFormat flacFormat;
    auto wav = MakeWriter (wavFormat, wavStream, rate);
    auto flac = MakeWriter (flacFormat, flacStream, rate);

    if (wav == nullptr || flac == nullptr)
        return;

    wavWriter = std::make_unique<ThreadedWriter> (wav.release(), writerThread, fifoFrames);
    flacWriter = std::make_unique<ThreadedWriter> (flac.release(), writerThread, fifoFrames);
    wavWriter->setDataReceiver (&thumbnail);

    droppedWav = 0;
    droppedFlac = 0;
    framesToWav = 0;
    takeRate = rate;
    takeWavFile = wavFile;
    takeFlacFile = flacFile;

    const juce::ScopedLock sl (writerLock);
    activeWav = wavWriter.get();
    activeFlac = flacWriter.get();
}

void AudioRecorder::stop()
{
    paused = 0;

    {
        const juce::ScopedLock sl (writerLock);
        activeWav = nullptr;
        activeFlac = nullptr;
    }

    if (wavWriter == nullptr && flacWriter == nullptr)
        return;

    // Deleting a threaded writer drains its FIFO and completes the file; done outside the
    // lock so the audio thread never waits on the disk.
    wavWriter.reset();
    flacWriter.reset();
    takeRate = 0.0;

    if (droppedWav.load() > 0 || droppedFlac.load() > 0)
        juce::Logger::writeToLog ("AudioRecorder: dropped " + juce::String (droppedWav.load()) + " frames (wav) / "
                                  + juce::String (droppedFlac.load()) + " (flac)");

    // A full disk truncates the file silently; compare what the file holds with what it was given.
    const auto held = FramesInWav (takeWavFile);

    if (held != framesToWav.load())
        juce::Logger::writeToLog ("AudioRecorder: take incomplete, " + takeWavFile.getFullPathName() + " holds " + juce::String (held)
                                  + " of " + juce::String (framesToWav.load()) + " frames");

    // A FLAC encoder that lost a write cannot complete its stream information (the sample
    // count stays unknown), so the file goes; the WAV file's header already matches what
    // it holds, since its stream keeps only whole writes.
    if (takeWasCutShort())
    {
        juce::Logger::writeToLog ("AudioRecorder: the take could not be written; " + takeFlacFile.getFullPathName() + " removed");
        takeFlacFile.deleteFile();

        // Cut off before its header was whole, the WAV file holds nothing that can be read.
        if (held < 0)
            takeWavFile.deleteFile();
    }
}

void AudioRecorder::handleAsyncUpdate()
{
    if (takeWasCutShort() && isWriting() && onWriteFailure)
        onWriteFailure();
}

bool AudioRecorder::isWriting() const
{
    const juce::ScopedLock sl (writerLock);
    return activeWav != nullptr;
}

void AudioRecorder::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    const auto rate = device->getCurrentSampleRate();
    juce::Logger::writeToLog ("=== audioDeviceAboutToStart device=" + device->getName() + " rate=" + juce::String (rate, 0));
    sampleRate = rate;
}

void AudioRecorder::audioDeviceStopped() { sampleRate = 0.0; }

void AudioRecorder::audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                                      float* const* outputChannelData, int numOutputChannels, int numSamples,
                                                      const juce::AudioIODeviceCallbackContext&)
{
    writeBlock (inputChannelData, numInputChannels, numSamples);

    // The recorder adds silence to the output: it must never echo the microphone.
    if (outputChannelData != nullptr)
        for (int i = 0; i < numOutputChannels; ++i)
            if (outputChannelData[i] != nullptr)
                juce::FloatVectorOperations::clear (outputChannelData[i], numSamples);
}

void AudioRecorder::writeBlock (const float* const* inputChannelData, int numInputChannels, int numSamples)
{
    // The files are always two channels: a single input goes into both, no input writes nothing.
    const float* chans[2] = {};

    if (inputChannelData != nullptr && numInputChannels > 0 && inputChannelData[0] != nullptr)
    {
        chans[0] = inputChannelData[0];
        chans[1] = (numInputChannels > 1 && inputChannelData[1] != nullptr) ? inputChannelData[1] : chans[0];
    }

    const juce::ScopedLock sl (writerLock);

    if (activeWav == nullptr || paused.load() != 0 || chans[0] == nullptr || numSamples <= 0)
        return;

    // A device restarted at another rate would mix two rates in one file: such blocks are
    // left out as if paused, until the take's rate is back.
    if (sampleRate.load() != takeRate.load())
        return;

    if (activeWav->write (chans, numSamples))
        framesToWav += numSamples;
    else
        droppedWav += numSamples;

    if (activeFlac != nullptr && ! activeFlac->write (chans, numSamples))
        droppedFlac += numSamples;
}
