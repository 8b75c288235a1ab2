#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace platform
{
/** Writes AAC-LC audio into an MPEG-4 audio file, one step at a time so that the caller
    can report each stage. Every step returns 0 or a negative error code (the library's
    own codes for the FFmpeg writer). Closing without finish() leaves an unfinished file
    that the caller removes. */
class AacEncoder
{
public:
    virtual ~AacEncoder() = default;

    /** Prepares the encoder for planar float input at this rate and channel count; fails
        for rates AAC does not have. */
    virtual int openCodec (double sampleRate, int numChannels) = 0;

    /** Creates the container and the file at path (truncating it). */
    virtual int createOutput (const juce::String& path) = 0;

    virtual int writeHeader() = 0;

    /** Encodes numFrames frames of numChannels planar float channels. */
    virtual int write (const float* const* channels, int numFrames) = 0;

    /** Encodes what is buffered, completes the file and closes it. */
    virtual int finish() = 0;

    /** The bit rate the encoder was opened with, in bits per second. */
    virtual int bitRate() const = 0;
};

/** The AAC writer used by the panel: FFmpeg's native "aac" encoder and "mp4" muxer,
    brand "M4A ", track and movie timescales equal to the sample rate so the stream's
    length equals the frames written. */
std::unique_ptr<AacEncoder> CreateFfmpegAacEncoder();

/** 64000 per channel, kept under the most AAC can carry at this rate. */
int AacBitRateFor (double sampleRate, int numChannels);
} // namespace platform
