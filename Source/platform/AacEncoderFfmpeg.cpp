#include "platform/AacEncoder.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include <algorithm>

namespace platform
{
int AacBitRateFor (double sampleRate, int numChannels)
{
    const auto most = 6144.0 * numChannels * sampleRate / 1024.0;
    return (int) std::min (64000.0 * numChannels, most);
}

namespace
{
class FfmpegAacEncoder final : public AacEncoder
{
public:
    FfmpegAacEncoder()
    {
        // The encoder's own chatter would mix with the save's stage lines on stderr.
        av_log_set_level (AV_LOG_ERROR);
    }

    ~FfmpegAacEncoder() override
    {
        if (output != nullptr)
        {
            if (output->pb != nullptr)
                avio_closep (&output->pb);

            avformat_free_context (output);
        }

        av_audio_fifo_free (fifo);
        av_packet_free (&packet);
        av_frame_free (&frame);
        avcodec_free_context (&codecContext);
    }

    int openCodec (double sampleRate, int numChannels) override
    {
        const auto* codec = avcodec_find_encoder_by_name ("aac");
        const auto* container = av_guess_format ("mp4", nullptr, nullptr);

        if (codec == nullptr || container == nullptr)
            return AVERROR_ENCODER_NOT_FOUND;

        if (sampleRate < 1.0 || numChannels < 1)
            return AVERROR (EINVAL);

        codecContext = avcodec_alloc_context3 (codec);
        packet = av_packet_alloc();
        frame = av_frame_alloc();

        if (codecContext == nullptr || packet == nullptr || frame == nullptr)
            return AVERROR (ENOMEM);

        rate = (int) sampleRate;
        codecContext->sample_fmt = AV_SAMPLE_FMT_FLTP;
        codecContext->sample_rate = rate;
        codecContext->time_base = AVRational { 1, rate };
        codecContext->bit_rate = AacBitRateFor (sampleRate, numChannels);
        codecContext->profile = FF_PROFILE_AAC_LOW;
        av_channel_layout_default (&codecContext->ch_layout, numChannels);

        if ((container->flags & AVFMT_GLOBALHEADER) != 0)
            codecContext->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

        // An unsupported rate is refused here, which is the test the newer API asks for.
        if (const auto err = avcodec_open2 (codecContext, codec, nullptr); err < 0)
            return err;

        frame->format = codecContext->sample_fmt;
        frame->sample_rate = rate;
        frame->nb_samples = codecContext->frame_size;

        if (const auto err = av_channel_layout_copy (&frame->ch_layout, &codecContext->ch_layout); err < 0)
            return err;

        if (const auto err = av_frame_get_buffer (frame, 0); err < 0)
            return err;

        fifo = av_audio_fifo_alloc (codecContext->sample_fmt, numChannels, 8192);
        return fifo != nullptr ? 0 : AVERROR (ENOMEM);
    }

    int createOutput (const juce::String& path) override
    {
        if (codecContext == nullptr)
            return AVERROR (EINVAL);

        if (const auto err = avformat_alloc_output_context2 (&output, nullptr, "mp4", path.toRawUTF8()); err < 0)
            return err;

        stream = avformat_new_stream (output, nullptr);

        if (stream == nullptr)
            return AVERROR (ENOMEM);

        if (const auto err = avcodec_parameters_from_context (stream->codecpar, codecContext); err < 0)
            return err;

        stream->time_base = AVRational { 1, rate };
        return avio_open (&output->pb, path.toRawUTF8(), AVIO_FLAG_WRITE);
    }

    int writeHeader() override
    {
        if (output == nullptr || output->pb == nullptr)
            return AVERROR (EINVAL);

        AVDictionary* options = nullptr;
        av_dict_set (&options, "brand", "M4A ", 0);
        av_dict_set_int (&options, "movie_timescale", rate, 0);
        const auto err = avformat_write_header (output, &options);
        av_dict_free (&options);
        return err < 0 ? err : 0;
    }

    int write (const float* const* channels, int numFrames) override
    {
        auto** planes = reinterpret_cast<void**> (const_cast<float**> (channels));

        if (const auto written = av_audio_fifo_write (fifo, planes, numFrames); written < numFrames)
            return written < 0 ? written : AVERROR (ENOMEM);

        while (av_audio_fifo_size (fifo) >= codecContext->frame_size)
            if (const auto err = encodeFromFifo (codecContext->frame_size); err < 0)
                return err;

        return 0;
    }

    int finish() override
    {
        // The encoder accepts a short last frame, so nothing is padded by hand.
        if (const auto left = av_audio_fifo_size (fifo); left > 0)
            if (const auto err = encodeFromFifo (left); err < 0)
                return err;

        if (const auto err = sendFrame (nullptr); err < 0)
            return err;

        if (const auto err = av_write_trailer (output); err < 0)
            return err;

        return avio_closep (&output->pb);
    }

    int bitRate() const override { return codecContext != nullptr ? (int) codecContext->bit_rate : 0; }

private:
    int encodeFromFifo (int numFrames)
    {
        if (const auto err = av_frame_make_writable (frame); err < 0)
            return err;

        frame->nb_samples = numFrames;

        if (const auto read = av_audio_fifo_read (fifo, reinterpret_cast<void**> (frame->data), numFrames); read < numFrames)
            return read < 0 ? read : AVERROR_BUG;

        frame->pts = nextPts;
        nextPts += numFrames;
        return sendFrame (frame);
    }

    int sendFrame (AVFrame* toSend)
    {
        if (const auto err = avcodec_send_frame (codecContext, toSend); err < 0)
            return err;

        for (;;)
        {
            const auto err = avcodec_receive_packet (codecContext, packet);

            if (err == AVERROR (EAGAIN) || err == AVERROR_EOF)
                return 0;

            if (err < 0)
                return err;

            av_packet_rescale_ts (packet, codecContext->time_base, stream->time_base);
            packet->stream_index = stream->index;

            if (const auto writeErr = av_interleaved_write_frame (output, packet); writeErr < 0)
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
