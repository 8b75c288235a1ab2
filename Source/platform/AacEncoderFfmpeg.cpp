/*
 * Writes AAC into MP4 through FFmpeg loaded at run time. A lazily built FfmpegLibrary opens
 * libavutil, libavcodec and libavformat by soname and resolves each function the writer needs into
 * a pointer; every FfmpegAacEncoder call goes through those pointers. The encoder must be driven
 * in order. openCodec sets up the codec context, frame, packet and sample FIFO; createOutput makes
 * the container and opens the file; writeHeader, then write, then finish complete it. Input of any
 * length is queued in the FIFO and cut into the encoder's frame size, with timestamps counted in
 * samples.
 */
#include "platform/AacEncoder.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/version.h>
}

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace platform
{
int AacBitRateFor (double sampleRate, int numChannels)
{
    // The ceiling takes 6144 bits per channel for each 1024-sample frame. At 48000 Hz stereo that
    // is 576000, so 128000 is used; at 8000 Hz mono it is 48000, which wins over 64000.
    const auto most = 6144.0 * numChannels * sampleRate / 1024.0;
    return (int) std::min (64000.0 * numChannels, most);
}

namespace
{
// Every FFmpeg function the writer calls, resolved when the first take is saved.
#define PANEL_FFMPEG_FUNCTIONS(X)       \
    X (av_log_set_level)                \
    X (avio_closep)                     \
    X (avformat_free_context)           \
    X (av_audio_fifo_free)              \
    X (av_packet_free)                  \
    X (av_frame_free)                   \
    X (avcodec_free_context)            \
    X (avcodec_find_encoder_by_name)    \
    X (av_guess_format)                 \
    X (avcodec_alloc_context3)          \
    X (av_packet_alloc)                 \
    X (av_frame_alloc)                  \
    X (av_channel_layout_default)       \
    X (avcodec_open2)                   \
    X (av_channel_layout_copy)          \
    X (av_frame_get_buffer)             \
    X (av_audio_fifo_alloc)             \
    X (avformat_alloc_output_context2)  \
    X (avformat_new_stream)             \
    X (avcodec_parameters_from_context) \
    X (avio_open)                       \
    X (av_dict_set)                     \
    X (av_dict_set_int)                 \
    X (avformat_write_header)           \
    X (av_dict_free)                    \
    X (av_audio_fifo_write)             \
    X (av_audio_fifo_size)              \
    X (av_write_trailer)                \
    X (av_frame_make_writable)          \
    X (av_audio_fifo_read)              \
    X (avcodec_send_frame)              \
    X (avcodec_receive_packet)          \
    X (av_packet_rescale_ts)            \
    X (av_interleaved_write_frame)

// FFmpeg is opened on first use, not linked: its libraries pull in more than a hundred
// others, whose loading and start-up code would otherwise delay every start of the panel
// for the sake of an export that most sessions never make.
struct FfmpegLibrary
{
    // Opens the three libraries in turn. If any one fails, all of them are closed and loaded stays
    // false, so openCodec reports the encoder as not found.
    FfmpegLibrary()
    {
        // The sonames of the versions the headers describe, so that the structures match.
        const juce::String sonames[] = { "libavutil.so." + juce::String (LIBAVUTIL_VERSION_MAJOR),
                                         "libavcodec.so." + juce::String (LIBAVCODEC_VERSION_MAJOR),
                                         "libavformat.so." + juce::String (LIBAVFORMAT_VERSION_MAJOR) };
        for (std::size_t i = 0; i < std::size (sonames); ++i)
        {
            if (! libraries[i].open (sonames[i]))
            {
                std::fprintf (stderr, "encodeToMp3: cannot load %s\n", sonames[i].toRawUTF8());
                closeAll();
                return;
            }
        }

        bool complete = true;
        // Searches all three libraries for each name, so a function need not be matched to its
        // library. A name found nowhere is logged and marks the set incomplete, but resolution of
        // the rest continues.
        const auto find = [this, &complete] (const char* name) -> void* {
            for (auto& library : libraries)
                if (auto* symbol = library.getFunction (name))
                    return symbol;
            std::fprintf (stderr, "encodeToMp3: FFmpeg has no %s\n", name);
            complete = false;
            return nullptr;
        };
// Expands to one assignment per listed function, casting the found symbol to the type of that
// function's header declaration.
#define PANEL_FFMPEG_RESOLVE(name) name = reinterpret_cast<decltype (name)> (find (#name));
        PANEL_FFMPEG_FUNCTIONS (PANEL_FFMPEG_RESOLVE)
#undef PANEL_FFMPEG_RESOLVE
        loaded = complete;

        // The encoder's own chatter would mix with the save's stage lines on stderr.
        if (loaded)
            av_log_set_level (AV_LOG_ERROR);
    }

    void closeAll()
    {
        for (auto& library : libraries)
            library.close();
    }

// One pointer per listed function, typed from its header declaration and null until resolved.
#define PANEL_FFMPEG_POINTER(name) decltype (&::name) name = nullptr;
    PANEL_FFMPEG_FUNCTIONS (PANEL_FFMPEG_POINTER)
#undef PANEL_FFMPEG_POINTER
    bool loaded = false;

private:
    // Open for the life of the process once loaded, as linked libraries would be.
    juce::DynamicLibrary libraries[3];
};

// Loaded at the first use, once.
const FfmpegLibrary& ff()
{
    // Built on the first call from any encoder; a failed load is not retried for the life of the
    // process.
    static const FfmpegLibrary library;
    return library;
}

class FfmpegAacEncoder final : public AacEncoder
{
public:
    // Frees what openCodec and createOutput allocated, so an encoder dropped after a failed step
    // or without finish is still released. No trailer is written in that case.
    ~FfmpegAacEncoder() override
    {
        // Without the library there are no functions to call, and openCodec allocated nothing.
        if (! ff().loaded)
            return;

        if (output != nullptr)
        {
            if (output->pb != nullptr)
                ff().avio_closep (&output->pb);

            ff().avformat_free_context (output);
        }

        ff().av_audio_fifo_free (fifo);
        ff().av_packet_free (&packet);
        ff().av_frame_free (&frame);
        ff().avcodec_free_context (&codecContext);
    }

    int openCodec (double sampleRate, int numChannels) override
    {
        if (! ff().loaded)
            return AVERROR_ENCODER_NOT_FOUND;

        const auto* codec = ff().avcodec_find_encoder_by_name ("aac");
        const auto* container = ff().av_guess_format ("mp4", nullptr, nullptr);

        if (codec == nullptr || container == nullptr)
            return AVERROR_ENCODER_NOT_FOUND;

        // Checked after the lookups, so a missing encoder is reported ahead of bad arguments.
        if (sampleRate < 1.0 || numChannels < 1)
            return AVERROR (EINVAL);

        codecContext = ff().avcodec_alloc_context3 (codec);
        packet = ff().av_packet_alloc();
        frame = ff().av_frame_alloc();

        if (codecContext == nullptr || packet == nullptr || frame == nullptr)
            return AVERROR (ENOMEM);

        // The rate is truncated to an integer and becomes the time base, one tick per sample; for
        // example, 44100.0 gives 1/44100.
        rate = (int) sampleRate;
        codecContext->sample_fmt = AV_SAMPLE_FMT_FLTP;
        codecContext->sample_rate = rate;
        codecContext->time_base = AVRational { 1, rate };
        codecContext->bit_rate = AacBitRateFor (sampleRate, numChannels);
        codecContext->profile = FF_PROFILE_AAC_LOW;
        ff().av_channel_layout_default (&codecContext->ch_layout, numChannels);

        // The MP4 muxer asks for global headers, so the codec configuration goes into extradata
        // for the container.
        if ((container->flags & AVFMT_GLOBALHEADER) != 0)
            codecContext->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

        // An unsupported rate is refused here, which is the test the newer API asks for.
        if (const auto err = ff().avcodec_open2 (codecContext, codec, nullptr); err < 0)
            return err;

        frame->format = codecContext->sample_fmt;
        frame->sample_rate = rate;
        // frame_size is known only after avcodec_open2, which is why the frame is set up here.
        frame->nb_samples = codecContext->frame_size;

        if (const auto err = ff().av_channel_layout_copy (&frame->ch_layout, &codecContext->ch_layout); err < 0)
            return err;

        if (const auto err = ff().av_frame_get_buffer (frame, 0); err < 0)
            return err;

        // The FIFO starts with room for 8192 samples per channel and grows when write queues more.
        fifo = ff().av_audio_fifo_alloc (codecContext->sample_fmt, numChannels, 8192);
        return fifo != nullptr ? 0 : AVERROR (ENOMEM);
    }

    int createOutput (const juce::String& path) override
    {
        // Needs a successful openCodec, whose context supplies the stream's parameters.
        if (codecContext == nullptr)
            return AVERROR (EINVAL);

        if (const auto err = ff().avformat_alloc_output_context2 (&output, nullptr, "mp4", path.toRawUTF8()); err < 0)
            return err;

        stream = ff().avformat_new_stream (output, nullptr);

        if (stream == nullptr)
            return AVERROR (ENOMEM);

        if (const auto err = ff().avcodec_parameters_from_context (stream->codecpar, codecContext); err < 0)
            return err;

        // This time base may be changed by the muxer in writeHeader, which is why sendFrame
        // rescales to stream->time_base at write time.
        stream->time_base = AVRational { 1, rate };
        return ff().avio_open (&output->pb, path.toRawUTF8(), AVIO_FLAG_WRITE);
    }

    int writeHeader() override
    {
        if (output == nullptr || output->pb == nullptr)
            return AVERROR (EINVAL);

        AVDictionary* options = nullptr;
        // avformat_write_header takes the options it uses; av_dict_free releases whatever remains,
        // on success or failure.
        ff().av_dict_set (&options, "brand", "M4A ", 0);
        ff().av_dict_set_int (&options, "movie_timescale", rate, 0);
        const auto err = ff().avformat_write_header (output, &options);
        ff().av_dict_free (&options);
        // A positive result is folded into 0, so every step reports 0 on success.
        return err < 0 ? err : 0;
    }

    int write (const float* const* channels, int numFrames) override
    {
        // The FIFO's API takes non-const void pointers, so const is cast away and the element type
        // changed for the call.
        auto** planes = reinterpret_cast<void**> (const_cast<float**> (channels));

        // A short write that carries no error code is reported as out of memory.
        if (const auto written = ff().av_audio_fifo_write (fifo, planes, numFrames); written < numFrames)
            return written < 0 ? written : AVERROR (ENOMEM);

        // Encodes as many whole frames as are queued, and a smaller remainder waits. For example,
        // with 1024-sample frames and 2500 samples queued, two frames are encoded and 452 samples
        // stay.
        while (ff().av_audio_fifo_size (fifo) >= codecContext->frame_size)
            if (const auto err = encodeFromFifo (codecContext->frame_size); err < 0)
                return err;

        return 0;
    }

    // Must follow a successful writeHeader, since output and its file are used unchecked.
    int finish() override
    {
        // The encoder accepts a short last frame, so nothing is padded by hand.
        if (const auto left = ff().av_audio_fifo_size (fifo); left > 0)
            if (const auto err = encodeFromFifo (left); err < 0)
                return err;

        // A null frame starts draining, and sendFrame writes every packet the encoder still holds
        // until end of file.
        if (const auto err = sendFrame (nullptr); err < 0)
            return err;

        if (const auto err = ff().av_write_trailer (output); err < 0)
            return err;

        // avio_closep leaves pb null, so the destructor does not close the file a second time.
        return ff().avio_closep (&output->pb);
    }

    int bitRate() const override { return codecContext != nullptr ? (int) codecContext->bit_rate : 0; }

private:
    // The single frame is reused, so it is made writable first in case the encoder still
    // references its previous buffers.
    int encodeFromFifo (int numFrames)
    {
        if (const auto err = ff().av_frame_make_writable (frame); err < 0)
            return err;

        // The buffer was sized for frame_size, so numFrames must not exceed it; write passes
        // exactly frame_size, and finish passes a smaller remainder.
        frame->nb_samples = numFrames;

        if (const auto read = ff().av_audio_fifo_read (fifo, reinterpret_cast<void**> (frame->data), numFrames); read < numFrames)
            return read < 0 ? read : AVERROR_BUG;

        // Timestamps count samples from 0, so with 1024-sample frames the second frame has pts
        // 1024, matching the 1/rate time base.
        frame->pts = nextPts;
        nextPts += numFrames;
        return sendFrame (frame);
    }

    // Sends one frame, or null to drain, then pulls packets until the encoder wants more input
    // (EAGAIN) or is fully drained (EOF); both count as success.
    int sendFrame (AVFrame* toSend)
    {
        if (const auto err = ff().avcodec_send_frame (codecContext, toSend); err < 0)
            return err;

        for (;;)
        {
            const auto err = ff().avcodec_receive_packet (codecContext, packet);

            if (err == AVERROR (EAGAIN) || err == AVERROR_EOF)
                return 0;

            if (err < 0)
                return err;

            // Packets leave the encoder in the codec's time base and are converted to the stream's
            // before writing.
            ff().av_packet_rescale_ts (packet, codecContext->time_base, stream->time_base);
            packet->stream_index = stream->index;

            if (const auto writeErr = ff().av_interleaved_write_frame (output, packet); writeErr < 0)
                return writeErr;
        }
    }

    AVCodecContext* codecContext = nullptr;
    AVFormatContext* output = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    AVAudioFifo* fifo = nullptr;
    int rate = 0;
    int64_t nextPts = 0;
};
} // namespace

std::unique_ptr<AacEncoder> CreateFfmpegAacEncoder() { return std::make_unique<FfmpegAacEncoder>(); }
} // namespace platform
