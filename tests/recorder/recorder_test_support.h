#pragma once

#include "CapturedLog.h"
#include "FakeAudioDevice.h"
#include "TempFolder.h"
#include "platform/DiskWrite.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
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

/** A disk that fills up: while it lives, files whose names end with the suffix (any
    file when it is empty) grow by `budget` more bytes in all, the write that crosses the
    budget goes in only in part, and every later one that would grow a file fails with
    ENOSPC, as a full disk does; rewriting bytes in place still works. */
class FullDisk
{
public:
    explicit FullDisk (juce::int64 budget, juce::String suffix = {}) : left (budget), nameSuffix (std::move (suffix))
    {
        platform::SetDiskWriteForTesting ([this] (int fd, const void* data, size_t size) -> ssize_t {
            if (! concerns (fd))
                return ::write (fd, data, size);

            // Only bytes that grow the file use up space: a header rewritten in place fits.
            struct stat info
            {};
            const auto at = ::lseek (fd, 0, SEEK_CUR);
            const auto inPlace = (at >= 0 && ::fstat (fd, &info) == 0) ? juce::jmax ((juce::int64) 0, (juce::int64) info.st_size - at) : 0;
            const auto allowed = (size_t) juce::jmax ((juce::int64) 0, juce::jmin (inPlace + left.load(), (juce::int64) size));

            if (allowed == 0)
            {
                refused = true;
                errno = ENOSPC;
                return -1;
            }

            const auto written = ::write (fd, data, allowed);
            if (written > inPlace)
                left -= written - inPlace;
            return written;
        });
    }

    ~FullDisk() { platform::SetDiskWriteForTesting ({}); }

    std::atomic<bool> refused { false };

private:
    bool concerns (int fd) const
    {
        if (nameSuffix.isEmpty())
            return true;

        char path[4096] = {};
        const auto length = ::readlink (("/proc/self/fd/" + std::to_string (fd)).c_str(), path, sizeof (path) - 1);
        return length > 0 && juce::String::fromUTF8 (path, (int) length).endsWith (nameSuffix);
    }

    std::atomic<juce::int64> left;
    juce::String nameSuffix;

    JUCE_DECLARE_NON_COPYABLE (FullDisk)
};
} // namespace recorder_test
