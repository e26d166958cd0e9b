/*
 * Turns the start of a recording into interleaved stereo floats, first through libsndfile and then
 * through FFmpeg. Either decoder answers with an empty optional when it fails or finds no sound,
 * which sends decodeRecording on to the next step and at last to the error. Both refuse formats
 * outside the same limits and stop at the rate times maxSeconds frames. The sample rate is passed
 * on as found; only the channels and the sample format are converted.
 */
#include "audio/recording_decoder.h"

#include <QFile>

#include <algorithm>
#include <memory>

#include "audio/detail/ffmpeg_calls.h"
#include "audio/detail/sndfile_calls.h"

namespace audio {
namespace {

// These limits bound the buffers sized from a file's own header: one second at both limits is 8 *
// 384000 = 3072000 floats, about 12 MB.
constexpr int kMaxChannels = 8;
constexpr int kMaxSampleRate = 384000;

foundation::Error unreadable(const QString& path) {
    return foundation::makeError("audio.error.preview_unreadable", path);
}

// Must pass before the channel count is used as a divisor or the rate as a size; zero and negative
// values fail here.
bool usableFormat(int channels, int sampleRate) {
    return channels >= 1 && channels <= kMaxChannels && sampleRate > 0 &&
           sampleRate <= kMaxSampleRate;
}

std::optional<DecodedRecording> decodeWithSndFile(const QString& path, int maxSeconds) {
    if (!detail::loadSndFile().ok()) {
        return std::nullopt;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        return std::nullopt;
    }
    DecodedRecording decoded;
    if (usableFormat(info.channels, info.samplerate)) {
        // Widened before multiplying, since a high rate times a long limit can pass the range of
        // int.
        const sf_count_t most = sf_count_t(info.samplerate) * maxSeconds;
        // A header without a usable frame count gets a buffer for the whole limit. At 44100 Hz and
        // 30 seconds the limit is 1323000 frames, so a file of 441000 frames gets room for just
        // those.
        std::vector<float> read(
            size_t(std::min<sf_count_t>(info.frames > 0 ? info.frames : most, most)) *
            size_t(info.channels));
        const sf_count_t got =
            sf_readf_float(file, read.data(), sf_count_t(read.size() / size_t(info.channels)));
        // The read may give fewer frames than the header promised; only those that came are
        // copied.
        const size_t frames = size_t(std::max<sf_count_t>(got, 0));
        decoded.sampleRate = info.samplerate;
        decoded.stereo.resize(frames * 2);
        for (size_t f = 0; f < frames; ++f) {
            const float left = read[f * size_t(info.channels)];
            // Mono goes to both sides; channels after the second are dropped here, not mixed in.
            const float right = info.channels > 1 ? read[f * size_t(info.channels) + 1] : left;
            decoded.stereo[2 * f] = left;
            decoded.stereo[2 * f + 1] = right;
        }
    }
    sf_close(file);
    // Also the way out for a refused format, which leaves the vector empty; the file is closed by
    // then.
    if (decoded.stereo.empty()) {
        return std::nullopt;
    }
    return decoded;
}

// FFmpeg's objects, freed in any order of failure.
struct FormatCloser {
    // FFmpeg's free functions take the address of the pointer and null it; here that is the
    // deleter's own parameter.
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

std::optional<DecodedRecording> decodeWithFFmpeg(const QString& path, int maxSeconds) {
    if (!detail::loadFFmpeg().ok()) {
        return std::nullopt;
    }
    // The log level is global to the process, so it holds for other FFmpeg use too.
    av_log_set_level(AV_LOG_QUIET);
    // The safe form of opening outside input: the local file only (no network, no other
    // protocol a name or a playlist could ask for), and only the containers music comes
    // in, so no playlist or concatenation format can pull in other files.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2,aac,mp3,asf,ogg,flac,wav",
                0);
    AVFormatContext* opened = nullptr;
    // The explicit prefix keeps a colon in the file name from being taken for a protocol.
    const QByteArray url = "file:" + QFile::encodeName(path);
    const int status = avformat_open_input(&opened, url.constData(), nullptr, &options);
    // Opening leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike. A failed open leaves no context to own, hence the unique_ptr comes after the
    // check.
    av_dict_free(&options);
    if (status < 0) {
        return std::nullopt;
    }
    std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) {
        return std::nullopt;
    }
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || codec == nullptr) {
        return std::nullopt;
    }
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder ||
        avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        return std::nullopt;
    }
    const int rate = decoder->sample_rate;
    if (!usableFormat(decoder->ch_layout.nb_channels, rate)) {
        return std::nullopt;
    }
    AVChannelLayout input{};
    // A decoder may know only how many channels there are, not their order; the default layout for
    // that count gives the converter positions to mix from.
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&input, decoder->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&input, &decoder->ch_layout) < 0) {
        return std::nullopt;
    }
    AVChannelLayout stereo{};
    av_channel_layout_default(&stereo, 2);
    SwrContext* resampler = nullptr;
    // The rate is the same on both sides, so only the layout and the sample format change.
    // Surround sound is mixed down to two channels.
    const int made = swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, rate, &input,
                                         decoder->sample_fmt, rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    av_channel_layout_uninit(&stereo);
    std::unique_ptr<SwrContext, ResamplerFreer> converter(resampler);
    if (made < 0 || swr_init(converter.get()) < 0) {
        return std::nullopt;
    }

    DecodedRecording decoded;
    decoded.sampleRate = rate;
    const size_t most = size_t(rate) * size_t(maxSeconds);
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame) {
        return std::nullopt;
    }
    // Converts what the decoder gives (none: what the converter still holds) onto the end.
    const auto append = [&](const AVFrame* from) {
        // This is an upper bound, so the vector grows to it and is then cut to what came. With
        // 2000 floats present, room for 1024 frames and 1000 converted, it goes to 4048 and back
        // to 4000.
        const int room = swr_get_out_samples(converter.get(), from ? from->nb_samples : 0);
        if (room <= 0) {
            return;
        }
        const size_t at = decoded.stereo.size();
        decoded.stereo.resize(at + size_t(room) * 2);
        // Taken after the resize, which may have moved the storage.
        auto* out = reinterpret_cast<uint8_t*>(decoded.stereo.data() + at);
        const int got =
            swr_convert(converter.get(), &out, room,
                        from ? const_cast<const uint8_t**>(from->extended_data) : nullptr,
                        from ? from->nb_samples : 0);
        decoded.stereo.resize(at + size_t(std::max(got, 0)) * 2);
    };
    // One packet can give several frames or none, so frames are taken until the decoder has no
    // more.
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            append(frame.get());
            av_frame_unref(frame.get());
        }
    };
    // The limit is checked between packets, so the last one may overshoot it; the final resize
    // cuts that off.
    while (decoded.frames() < most && av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream &&
            avcodec_send_packet(decoder.get(), packet.get()) >= 0) {
            drain();
        }
        // Packets of other streams hold a reference as well and must be released too.
        av_packet_unref(packet.get());
    }
    // A null packet makes the decoder give up its delayed frames, and the null frame then empties
    // the converter, in that order. Neither is needed once the limit is reached.
    if (decoded.frames() < most) {
        avcodec_send_packet(decoder.get(), nullptr);
        drain();
        append(nullptr);
    }
    decoded.stereo.resize(std::min(decoded.stereo.size(), most * 2));
    if (decoded.stereo.empty()) {
        return std::nullopt;
    }
    return decoded;
}

}  // namespace

foundation::Result<DecodedRecording> decodeRecording(const QString& path, int maxSeconds) {
    if (!QFile::exists(path)) {
        return unreadable(path);
    }
    if (std::optional<DecodedRecording> decoded = decodeWithSndFile(path, maxSeconds)) {
        return std::move(*decoded);
    }
    if (std::optional<DecodedRecording> decoded = decodeWithFFmpeg(path, maxSeconds)) {
        return std::move(*decoded);
    }
    return unreadable(path);
}

}  // namespace audio
