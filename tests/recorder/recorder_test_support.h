#pragma once

#include "CapturedLog.h"
#include "FakeAudioDevice.h"
#include "TempFolder.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <vector>

namespace recorder_test
{
/** A fake device handed to the recorder without being opened: only its name and rate
    reach the recorder. */
class NamedDevice : public fake_audio::FakeAudioDevice
{
public:
    NamedDevice (const juce::String& deviceName, double rate) : FakeAudioDevice (deviceName, optionsAt (rate)) {}

private:
    static fake_audio::FakeAudioOptions optionsAt (double rate)
    {
        fake_audio::FakeAudioOptions options;
        options.sampleRate = rate;
        options.realTime = false;
        return options;
    }
};

/** A file's samples as 16-bit integers, channel by channel. */
struct DecodedAudio
{
    double sampleRate = 0;
    int numChannels = 0;
    int bitsPerSample = 0;
    juce::int64 length = -1;
    std::vector<std::vector<int>> samples;
};

inline DecodedAudio Decode (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    DecodedAudio out;

    if (reader == nullptr)
        return out;

    out.sampleRate = reader->sampleRate;
    out.numChannels = (int) reader->numChannels;
    out.bitsPerSample = (int) reader->bitsPerSample;
    out.length = reader->lengthInSamples;
    out.samples.assign ((size_t) out.numChannels, std::vector<int> ((size_t) out.length));
    std::vector<int*> dest;

    for (auto& channel : out.samples)
        dest.push_back (channel.data());

    reader->read (dest.data(), out.numChannels, 0, (int) out.length, false);

    for (auto& channel : out.samples)
        for (auto& sample : channel)
            sample >>= 16; // left-justified 32-bit to 16-bit

    return out;
}

/** JUCE's float to 16-bit conversion: clip at +-1, scale to the 32-bit range, keep the top half. */
inline int ExpectedInt16 (float x)
{
    const auto clipped = juce::jlimit (-1.0, 1.0, (double) x);
    return juce::roundToInt (clipped * (double) 0x7fffffff) >> 16;
}
} // namespace recorder_test
