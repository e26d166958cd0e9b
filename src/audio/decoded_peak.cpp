/*
 * Measures the loudest oversampled level in an audio file, as a linear value, and converts linear
 * levels to decibels. Data runs one way: packets of the chosen stream go into the decoder, its
 * frames through a resampler that raises the rate and keeps the channels, and the largest absolute
 * output sample is kept. Two lambdas share the decoder, the frame, the output buffer and the
 * running peak. At the end the decoder has to be flushed before the resampler, since its last
 * frames still pass through it.
 */
#include "audio/decoded_peak.h"

#include <QFile>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include "audio/detail/ffmpeg_calls.h"

namespace audio {
namespace {

// The rate the peaks are looked for at: four times a 48 kHz source, as loudness meters
// oversample (a 44.1 kHz source comes out a little finer).
constexpr int kOversampledRate = 192000;

// One error for whichever step fails; the path is the only detail that varies.
foundation::Error undecodable(const QString& path) {
    return foundation::makeError("audio.error.conversion_failed", "decode " + path);
}

// FFmpeg's closing functions take the address of a pointer and null it. The deleter's parameter is
// a local copy, so its address will do.
struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct DecoderFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct OversamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct PacketDropper {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDropper {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

}  // namespace

// Half scale, 0.5, gives about -6.02 and 1.0 gives 0. Zero, a negative level and NaN fail the
// comparison and give minus infinity, so the logarithm never sees them.
double decibels(double linear) {
    return linear > 0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

foundation::Result<double> decodedTruePeak(const QString& path) {
    // Must come before the first FFmpeg call, as the functions are resolved from the library
    // opened here.
    if (const foundation::Status loaded = detail::loadFFmpeg(); !loaded.ok()) {
        return loaded.error();
    }
    // The same safe form as the recording preview's: the local file, music containers.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2,aac", 0);
    AVFormatContext* opened = nullptr;
    // The explicit prefix keeps a file name with a colon, such as "a:b.m4a", from being read as a
    // protocol name.
    const QByteArray url = "file:" + QFile::encodeName(path);
    const int status = avformat_open_input(&opened, url.constData(), nullptr, &options);
    // Opening leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    if (status < 0) {
        return undecodable(path);
    }
    std::unique_ptr<AVFormatContext, InputCloser> format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) {
        return undecodable(path);
    }
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || codec == nullptr) {
        return undecodable(path);
    }
    std::unique_ptr<AVCodecContext, DecoderFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder ||
        avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0 || decoder->sample_rate <= 0) {
        return undecodable(path);
    }
    AVChannelLayout layout{};
    // An unspecified order carries just a channel count; the resampler is given the default layout
    // for that count, such as stereo for 2.
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&layout, decoder->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&layout, &decoder->ch_layout) < 0) {
        return undecodable(path);
    }
    // Read before the uninit below, which clears the layout.
    const int channels = layout.nb_channels;
    SwrContext* made = nullptr;
    // The same layout on both sides means no mixing, so each channel's peak survives. The output
    // is interleaved float, which does not clip at 1.0.
    int r = swr_alloc_set_opts2(&made, &layout, AV_SAMPLE_FMT_FLT, kOversampledRate, &layout,
                                decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    std::unique_ptr<SwrContext, OversamplerFreer> oversampler(made);
    if (r < 0 || channels < 1 || swr_init(oversampler.get()) < 0) {
        return undecodable(path);
    }
    std::unique_ptr<AVPacket, PacketDropper> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDropper> frame(av_frame_alloc());
    if (!packet || !frame) {
        return undecodable(path);
    }
    double peak = 0;
    std::vector<float> out;
    // Oversamples what the decoder gave (none: what the oversampler still holds).
    const auto measure = [&](const AVFrame* from) {
        // An upper bound that includes samples held back from earlier calls: 1024 frames at 48 kHz
        // need room for at least 4096.
        const int room = swr_get_out_samples(oversampler.get(), from ? from->nb_samples : 0);
        if (room <= 0) {
            return;
        }
        out.resize(size_t(room) * size_t(channels));
        auto* target = reinterpret_cast<uint8_t*>(out.data());
        // Interleaved output has one plane, hence the single pointer. A null input with count 0
        // flushes the resampler's tail.
        const int got =
            swr_convert(oversampler.get(), &target, room,
                        from ? const_cast<const uint8_t**>(from->extended_data) : nullptr,
                        from ? from->nb_samples : 0);
        // Counts what was written, not the room; a negative error code becomes 0 and the loop is
        // skipped.
        for (size_t i = 0; i < size_t(std::max(got, 0)) * size_t(channels); ++i) {
            peak = std::max(peak, double(std::fabs(out[i])));
        }
    };
    // Empties the decoder after each packet it takes, so that it can accept the next one.
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            measure(frame.get());
            av_frame_unref(frame.get());
        }
    };
    bool decoded = false;
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream &&
            avcodec_send_packet(decoder.get(), packet.get()) >= 0) {
            decoded = true;
            drain();
        }
        av_packet_unref(packet.get());
    }
    // A null packet marks the end of input and makes the decoder release the frames it has
    // delayed.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    measure(nullptr);
    // A silent file also has a peak of 0, so failure is told by whether the decoder accepted a
    // packet, not by the level.
    if (!decoded) {
        return undecodable(path);
    }
    return peak;
}

}  // namespace audio
