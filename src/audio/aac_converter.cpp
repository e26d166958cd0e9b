#include "audio/aac_converter.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "audio/detail/ffmpeg_calls.h"
#include "audio/detail/sndfile_calls.h"

namespace audio {
namespace {

constexpr int kOutputRate = 44100;
constexpr int64_t kBitRate = 192000;

struct Conversion {
    SNDFILE* in = nullptr;
    SF_INFO info{};
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool opened = false;

    ~Conversion() {
        if (in)
            sf_close(in);
        av_packet_free(&packet);
        av_frame_free(&frame);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        if (format) {
            if (opened)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

foundation::Error failed(const QString& step, int code = 0) {
    QString detail = step;
    if (code < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, text, sizeof text);
        detail += QStringLiteral(": ") + QString::fromUtf8(text);
    }
    return foundation::makeError("audio.error.conversion_failed", detail);
}

foundation::Status openEncoder(Conversion& c, const QString& m4aPath) {
    const QByteArray out = QFile::encodeName(m4aPath);
    int e = avformat_alloc_output_context2(&c.format, nullptr, "ipod", out.constData());
    if (e < 0 || !c.format)
        return failed("container", e);
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!aac)
        return failed("no AAC encoder");
    c.stream = avformat_new_stream(c.format, nullptr);
    c.codec = avcodec_alloc_context3(aac);
    if (!c.stream || !c.codec)
        return failed("encoder");
    c.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c.codec->sample_rate = kOutputRate;
    c.codec->bit_rate = kBitRate;
    av_channel_layout_default(&c.codec->ch_layout, 2);
    c.codec->time_base = AVRational{1, kOutputRate};
    if (c.format->oformat->flags & AVFMT_GLOBALHEADER)
        c.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((e = avcodec_open2(c.codec, aac, nullptr)) < 0)
        return failed("encoder", e);
    if ((e = avcodec_parameters_from_context(c.stream->codecpar, c.codec)) < 0)
        return failed("stream", e);
    c.stream->time_base = c.codec->time_base;
    if ((e = avio_open(&c.format->pb, out.constData(), AVIO_FLAG_WRITE)) < 0)
        return failed("open " + m4aPath, e);
    c.opened = true;
    if ((e = avformat_write_header(c.format, nullptr)) < 0)
        return failed("header", e);
    c.frame = av_frame_alloc();
    c.packet = av_packet_alloc();
    if (!c.frame || !c.packet)
        return failed("memory");
    c.frame->format = AV_SAMPLE_FMT_FLTP;
    c.frame->sample_rate = kOutputRate;
    c.frame->nb_samples = c.codec->frame_size;
    av_channel_layout_copy(&c.frame->ch_layout, &c.codec->ch_layout);
    if ((e = av_frame_get_buffer(c.frame, 0)) < 0)
        return failed("frame", e);
    return {};
}

foundation::Status openResampler(Conversion& c) {
    AVChannelLayout inLayout;
    av_channel_layout_default(&inLayout, c.info.channels);
    int e = swr_alloc_set_opts2(&c.resampler, &c.codec->ch_layout, AV_SAMPLE_FMT_FLTP, kOutputRate,
                                &inLayout, AV_SAMPLE_FMT_FLT, c.info.samplerate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    if (e < 0 || (e = swr_init(c.resampler)) < 0)
        return failed("resampler", e);
    return {};
}

// Sends a frame (null flushes) and writes every packet the encoder gives back.
foundation::Status encode(Conversion& c, AVFrame* frame) {
    int e = avcodec_send_frame(c.codec, frame);
    if (e < 0)
        return failed("encode", e);
    while ((e = avcodec_receive_packet(c.codec, c.packet)) >= 0) {
        av_packet_rescale_ts(c.packet, c.codec->time_base, c.stream->time_base);
        c.packet->stream_index = c.stream->index;
        if ((e = av_interleaved_write_frame(c.format, c.packet)) < 0)
            return failed("write", e);
    }
    return e == AVERROR(EAGAIN) || e == AVERROR_EOF ? foundation::Status{} : failed("encode", e);
}

// Pulls resampled frames of the encoder's size out of the resampler; `flush` drains
// the rest, padding the last frame with silence.
foundation::Status drain(Conversion& c, int64_t& pts, bool flush) {
    while (swr_get_out_samples(c.resampler, 0) >= c.frame->nb_samples || flush) {
        if (int e = av_frame_make_writable(c.frame); e < 0)
            return failed("frame", e);
        const int got = swr_convert(c.resampler, c.frame->data, c.frame->nb_samples, nullptr, 0);
        if (got < 0)
            return failed("resample", got);
        if (got == 0)
            break;
        for (int ch = 0; ch < 2; ++ch)
            std::fill(reinterpret_cast<float*>(c.frame->data[ch]) + got,
                      reinterpret_cast<float*>(c.frame->data[ch]) + c.frame->nb_samples, 0.0f);
        c.frame->pts = pts;
        pts += got;
        if (auto s = encode(c, c.frame); !s.ok())
            return s;
    }
    return {};
}

foundation::Status run(Conversion& c, const QString& m4aPath,
                       const std::function<void(int64_t)>& progress) {
    if (auto s = openEncoder(c, m4aPath); !s.ok())
        return s;
    if (auto s = openResampler(c); !s.ok())
        return s;
    std::vector<float> block(size_t(4096) * size_t(c.info.channels));
    int64_t pts = 0, read = 0;
    sf_count_t n;
    while ((n = sf_readf_float(c.in, block.data(), 4096)) > 0) {
        const auto* input = reinterpret_cast<const uint8_t*>(block.data());
        if (int e = swr_convert(c.resampler, nullptr, 0, &input, int(n)); e < 0)
            return failed("resample", e);
        if (auto s = drain(c, pts, false); !s.ok())
            return s;
        read += n;
        if (progress)
            progress(read * 1000 / c.info.samplerate);
    }
    if (auto s = drain(c, pts, true); !s.ok())
        return s;
    if (auto s = encode(c, nullptr); !s.ok())
        return s;
    if (int e = av_write_trailer(c.format); e < 0)
        return failed("trailer", e);
    return {};
}

}  // namespace

foundation::Status convertWavToAac(const QString& wavPath, const QString& m4aPath,
                                   const std::function<void(int64_t ms)>& progress) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        return foundation::makeError("audio.error.converter_main_thread", m4aPath);
    for (const foundation::Status& loaded :
         {audio::detail::loadSndFile(), audio::detail::loadFFmpeg()})
        if (!loaded.ok())
            return loaded;
    // FFmpeg's own chatter (encoder statistics) stays off the program's streams.
    av_log_set_level(AV_LOG_ERROR);
    foundation::Status status;
    {
        Conversion c;
        c.in = sf_open(QFile::encodeName(wavPath).constData(), SFM_READ, &c.info);
        if (!c.in)
            return failed("read " + wavPath + ": " + QString::fromUtf8(sf_strerror(nullptr)));
        if (c.info.channels < 1 || c.info.channels > 2 || c.info.samplerate <= 0)
            return failed("unsupported WAV layout");
        status = run(c, m4aPath, progress);
    }
    if (!status.ok())
        QFile::remove(m4aPath);
    return status;
}

QString m4aPathFor(const QString& wavPath) {
    if (wavPath.endsWith(QLatin1String(".wav")))
        return wavPath.chopped(4) + ".m4a";
    return wavPath + ".m4a";
}

}  // namespace audio
