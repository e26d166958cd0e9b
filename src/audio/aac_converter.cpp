#include "audio/aac_converter.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "audio/decoded_peak.h"
#include "audio/detail/ffmpeg_calls.h"
#include "audio/detail/sndfile_calls.h"
#include "audio/peak_limiter.h"
#include "audio/usable_processors.h"

namespace audio {
namespace {

constexpr int kOutputRate = 44100;
constexpr int64_t kBitRate = 192000;
constexpr int kReadFrames = 4096;

// A long file is encoded in pieces side by side, one encoder each, and the pieces'
// packets are written in order. An encoder starts this many frames (3 s) before its
// piece, so that its rate control has mostly settled where the piece begins (decoded
// against the source, a 100 s export came out 0.8 dB noisier than one encoder's with
// 8 frames, 0.2 dB with 128, equal with 512 at twice the encoding work), and runs
// this many past it (the piece's last window choice sees what follows); the packets
// outside its piece are dropped.
constexpr int kLeadInFrames = 128;
constexpr int kLeadOutFrames = 2;
// Sound per piece below which a further encoder spends more on its lead-in than it
// saves.
constexpr int64_t kMinPieceSeconds = 12;

// The coder's tools for low bit rates, off. Noise substitution replaces a band it finds
// noisy with random noise of the band's energy, and intensity stereo codes a band once
// for both channels: at a side-stick or rim hit the band is the hit's own noise, and
// the substitute, of random phase across the window, peaked up to 4.6 dB over the
// source just before the attack (the whole file then had to be encoded lower). Temporal
// noise shaping put what was left of those bursts in short windows as a click. At this
// bit rate none of the three is needed for the sound to be clean; without them the
// decoded file stays within a few tenths of a dB of its source's true peak.
constexpr std::pair<const char*, const char*> kCoderOptions[] = {
    {"aac_pns", "0"}, {"aac_is", "0"}, {"aac_tns", "0"}};

// The highest true peak an AAC file may decode to: −1 dBTP, the headroom lossy files
// are held to.
constexpr double kMostTruePeakDb = -1.0;
// The input passes a limiter first (`PeakLimiter`) with its ceiling a dB under the WAV
// export's: the coder's own noise lifts a file's peaks up to 0.7 dB over its source's,
// and an export's WAV peaks close under -1 dBTP, so without that room some exports went
// over and were encoded again. Only the loudest hits are touched (over every style at
// one seed and six drum-heavy styles at five: 0.2 LU at most, most exports within the
// tenth the coder alone takes); a recording that goes over full scale loses its peaks,
// not the level of the whole file.
constexpr float kCoderCeiling = 0.7499f;  // -2.5 dBFS
// The check stays as a guard: the file is decoded as a player will and, over this
// bound (a little under the promise, as meters oversample differently), encoded again
// lower, aimed lower still, since the coder's overshoot moves with the level it is
// given.
constexpr double kCheckedTruePeakDb = kMostTruePeakDb - 0.2;
constexpr double kAimedTruePeakDb = kMostTruePeakDb - 0.6;
// The first encoding over the bound is encoded again only this much lower: what is
// left over it is the coder's rare burst (over every style, three songs, five seeds:
// one of 705 exports, a bass band of one channel quantised far off for a frame), which
// depends on the coder's whole state. Any other level gives another state, and the
// burst is gone: a tenth of a dB, where aiming from the burst's peak took off 1.3 dB.
constexpr double kNudgeDb = 0.1;
// Encodings before the last gain is kept; after the nudge each aims from the peak it
// measured.
constexpr int kMostEncodings = 6;

foundation::Error failed(const QString& step, int code = 0) {
    QString detail = step;
    if (code < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, text, sizeof text);
        detail += QStringLiteral(": ") + QString::fromUtf8(text);
    }
    return foundation::makeError("audio.error.conversion_failed", detail);
}

struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Packet = std::unique_ptr<AVPacket, PacketFree>;

struct Input {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    ~Input() {
        if (file)
            sf_close(file);
    }
};

foundation::Status openInput(Input& in, const QString& wavPath) {
    in.file = sf_open(QFile::encodeName(wavPath).constData(), SFM_READ, &in.info);
    if (!in.file)
        return failed("read " + wavPath + ": " + QString::fromUtf8(sf_strerror(nullptr)));
    if (in.info.channels < 1 || in.info.channels > 2 || in.info.samplerate <= 0)
        return failed("unsupported WAV layout");
    return {};
}

// One AAC encoder with the resampler in front of it.
struct Encoder {
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Encoder() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        swr_free(&resampler);
        avcodec_free_context(&codec);
    }
};

foundation::Status openEncoder(Encoder& e, const SF_INFO& input, bool globalHeader) {
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!aac)
        return failed("no AAC encoder");
    e.codec = avcodec_alloc_context3(aac);
    if (!e.codec)
        return failed("encoder");
    e.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    e.codec->sample_rate = kOutputRate;
    e.codec->bit_rate = kBitRate;
    av_channel_layout_default(&e.codec->ch_layout, 2);
    e.codec->time_base = AVRational{1, kOutputRate};
    if (globalHeader)
        e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    for (const auto& [name, value] : kCoderOptions)
        av_dict_set(&options, name, value, 0);
    const int opened = avcodec_open2(e.codec, aac, &options);
    av_dict_free(&options);
    if (opened < 0)
        return failed("encoder", opened);
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.frame || !e.packet)
        return failed("memory");
    e.frame->format = AV_SAMPLE_FMT_FLTP;
    e.frame->sample_rate = kOutputRate;
    e.frame->nb_samples = e.codec->frame_size;
    av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout);
    if (int r = av_frame_get_buffer(e.frame, 0); r < 0)
        return failed("frame", r);

    // The resampler takes the limiter's interleaved stereo (a mono file is spread to both
    // channels before the limiter).
    int r =
        swr_alloc_set_opts2(&e.resampler, &e.codec->ch_layout, AV_SAMPLE_FMT_FLTP, kOutputRate,
                            &e.codec->ch_layout, AV_SAMPLE_FMT_FLT, input.samplerate, 0, nullptr);
    if (r < 0 || (r = swr_init(e.resampler)) < 0)
        return failed("resampler", r);
    return {};
}

// Where an encoder's packets go, in the encoder's time base.
using PacketSink = std::function<foundation::Status(AVPacket* packet)>;

// Sends a frame (null flushes) and passes on every packet the encoder gives back.
foundation::Status encode(Encoder& e, AVFrame* frame, const PacketSink& sink) {
    int r = avcodec_send_frame(e.codec, frame);
    if (r < 0)
        return failed("encode", r);
    while ((r = avcodec_receive_packet(e.codec, e.packet)) >= 0) {
        foundation::Status passed = sink(e.packet);
        av_packet_unref(e.packet);
        if (!passed.ok())
            return passed;
    }
    return r == AVERROR(EAGAIN) || r == AVERROR_EOF ? foundation::Status{} : failed("encode", r);
}

// Pulls resampled frames of the encoder's size out of the resampler; `flush` drains
// the rest, padding the last frame with silence.
foundation::Status drain(Encoder& e, int64_t& pts, bool flush, const PacketSink& sink) {
    while (swr_get_out_samples(e.resampler, 0) >= e.frame->nb_samples || flush) {
        if (int r = av_frame_make_writable(e.frame); r < 0)
            return failed("frame", r);
        const int got = swr_convert(e.resampler, e.frame->data, e.frame->nb_samples, nullptr, 0);
        if (got < 0)
            return failed("resample", got);
        if (got == 0)
            break;
        for (int ch = 0; ch < 2; ++ch)
            std::fill(reinterpret_cast<float*>(e.frame->data[ch]) + got,
                      reinterpret_cast<float*>(e.frame->data[ch]) + e.frame->nb_samples, 0.0f);
        e.frame->pts = pts;
        pts += got;
        if (auto s = encode(e, e.frame, sink); !s.ok())
            return s;
    }
    return {};
}

// Encodes the input's frames [first, end) (read from where the file stands, which
// is `first`) to the end of the encoder's stream; the frames' times count from
// `first`, scaled by `gain`. `progress` hears each block read.
foundation::Status encodeRange(Encoder& e, Input& in, int64_t first, int64_t end, float gain,
                               const PacketSink& sink,
                               const std::function<void(int64_t frames)>& progress = {}) {
    std::vector<float> block(size_t(kReadFrames) * 2);
    PeakLimiter limiter(double(in.info.samplerate), kCoderCeiling);
    int64_t pts = first;
    int64_t position = first;
    const auto feed = [&](int frames) -> foundation::Status {
        const auto* input = reinterpret_cast<const uint8_t*>(block.data());
        if (int r = swr_convert(e.resampler, nullptr, 0, &input, frames); r < 0)
            return failed("resample", r);
        return drain(e, pts, false, sink);
    };
    while (position < end) {
        const sf_count_t n = sf_readf_float(
            in.file, block.data(), sf_count_t(std::min<int64_t>(kReadFrames, end - position)));
        if (n <= 0)
            break;
        // A mono file goes to both channels 3 dB down, so that the pair is as loud as it.
        if (in.info.channels == 1)
            for (sf_count_t i = n - 1; i >= 0; --i)
                block[size_t(2 * i)] = block[size_t(2 * i + 1)] =
                    block[size_t(i)] * float(M_SQRT1_2);
        if (gain != 1.0f)
            for (float& sample : block)
                sample *= gain;
        if (auto s = feed(limiter.process(block.data(), int(n), block.data())); !s.ok())
            return s;
        position += n;
        if (progress)
            progress(position);
    }
    if (auto s = feed(limiter.finish(block.data())); !s.ok())
        return s;
    if (auto s = drain(e, pts, true, sink); !s.ok())
        return s;
    return encode(e, nullptr, sink);
}

struct Output {
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    bool opened = false;

    ~Output() {
        if (format) {
            if (opened)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

foundation::Status openOutput(Output& out, const QString& m4aPath) {
    const QByteArray path = QFile::encodeName(m4aPath);
    int r = avformat_alloc_output_context2(&out.format, nullptr, "ipod", path.constData());
    if (r < 0 || !out.format)
        return failed("container", r);
    out.stream = avformat_new_stream(out.format, nullptr);
    if (!out.stream)
        return failed("encoder");
    return {};
}

bool needsGlobalHeader(const Output& out) {
    return (out.format->oformat->flags & AVFMT_GLOBALHEADER) != 0;
}

foundation::Status writeHeader(Output& out, const Encoder& e, const QString& m4aPath) {
    if (int r = avcodec_parameters_from_context(out.stream->codecpar, e.codec); r < 0)
        return failed("stream", r);
    out.stream->time_base = e.codec->time_base;
    if (int r = avio_open(&out.format->pb, QFile::encodeName(m4aPath).constData(), AVIO_FLAG_WRITE);
        r < 0)
        return failed("open " + m4aPath, r);
    out.opened = true;
    if (int r = avformat_write_header(out.format, nullptr); r < 0)
        return failed("header", r);
    return {};
}

PacketSink writerTo(Output& out, AVRational codecTimeBase) {
    return [&out, codecTimeBase](AVPacket* packet) -> foundation::Status {
        av_packet_rescale_ts(packet, codecTimeBase, out.stream->time_base);
        packet->stream_index = out.stream->index;
        if (int r = av_interleaved_write_frame(out.format, packet); r < 0)
            return failed("write", r);
        return {};
    };
}

// One encoder over the whole file, its packets written as they come.
foundation::Status convertWhole(Input& in, Output& out, const QString& m4aPath, float gain,
                                const std::function<void(int64_t)>& progress) {
    Encoder e;
    if (auto s = openEncoder(e, in.info, needsGlobalHeader(out)); !s.ok())
        return s;
    if (auto s = writeHeader(out, e, m4aPath); !s.ok())
        return s;
    const std::function<void(int64_t)> heard =
        progress ? std::function<void(int64_t)>(
                       [&](int64_t frames) { progress(frames * 1000 / in.info.samplerate); })
                 : std::function<void(int64_t)>();
    if (auto s =
            encodeRange(e, in, 0, in.info.frames, gain, writerTo(out, e.codec->time_base), heard);
        !s.ok())
        return s;
    return {};
}

// A piece of the file: the packets of the frames [first, end), all to the stream's end
// for the last piece.
struct Piece {
    int64_t first = 0;
    int64_t end = 0;
    bool last = false;
    std::vector<Packet> packets;
    foundation::Status status;
};

// Encodes one piece with its lead-in and lead-out and keeps the packets it owns. An
// AAC packet stamped t holds the frame of the samples from t + delay on (the delay is
// the encoder's priming), so a piece owns the packets stamped [first, end) − delay.
void encodePiece(Piece& piece, Encoder& e, const QString& wavPath, int64_t totalFrames,
                 float gain) {
    Input in;
    if (piece.status = openInput(in, wavPath); !piece.status.ok())
        return;
    const int64_t frame = e.codec->frame_size;
    const int64_t delay = e.codec->initial_padding;
    const int64_t from = std::max<int64_t>(0, piece.first - kLeadInFrames * frame);
    const int64_t until =
        piece.last ? totalFrames : std::min(totalFrames, piece.end + kLeadOutFrames * frame);
    if (sf_seek(in.file, sf_count_t(from), SEEK_SET) < 0) {
        piece.status = failed("seek " + wavPath);
        return;
    }
    const PacketSink keep = [&piece, delay](AVPacket* packet) -> foundation::Status {
        const int64_t start = packet->pts + delay;
        if (start < piece.first || (!piece.last && start >= piece.end))
            return {};
        Packet copy(av_packet_clone(packet));
        if (!copy)
            return failed("memory");
        piece.packets.push_back(std::move(copy));
        return {};
    };
    piece.status = encodeRange(e, in, from, until, gain, keep);
}

// Several encoders side by side, one per piece; the pieces' packets written in order.
foundation::Status convertInPieces(Input& in, Output& out, const QString& wavPath,
                                   const QString& m4aPath, int pieces, float gain,
                                   const std::function<void(int64_t)>& progress) {
    std::vector<Encoder> encoders(static_cast<size_t>(pieces));
    for (Encoder& e : encoders)
        if (auto s = openEncoder(e, in.info, needsGlobalHeader(out)); !s.ok())
            return s;
    if (auto s = writeHeader(out, encoders.front(), m4aPath); !s.ok())
        return s;
    const int64_t frame = encoders.front().codec->frame_size;
    const int64_t total = in.info.frames;
    std::vector<Piece> plan(static_cast<size_t>(pieces));
    for (int i = 0; i < pieces; ++i) {
        // Boundaries on whole AAC frames, so each packet belongs to exactly one piece.
        plan[size_t(i)].first = total * i / pieces / frame * frame;
        plan[size_t(i)].end = i + 1 == pieces ? total : total * (i + 1) / pieces / frame * frame;
        plan[size_t(i)].last = i + 1 == pieces;
    }
    {
        std::vector<std::jthread> workers;
        for (size_t i = 1; i < plan.size(); ++i)
            workers.emplace_back(
                [&, i] { encodePiece(plan[i], encoders[i], wavPath, total, gain); });
        encodePiece(plan.front(), encoders.front(), wavPath, total, gain);
    }
    const PacketSink write = writerTo(out, encoders.front().codec->time_base);
    for (Piece& piece : plan) {
        if (!piece.status.ok())
            return piece.status;
        for (Packet& packet : piece.packets)
            if (auto s = write(packet.get()); !s.ok())
                return s;
        piece.packets.clear();
        if (progress)
            progress(piece.end * 1000 / in.info.samplerate);
    }
    return {};
}

// Pieces worth encoding side by side: one per processor, none shorter than the
// minimum; a file at another rate goes through one resampler whole.
int piecesFor(const SF_INFO& info) {
    if (info.samplerate != kOutputRate)
        return 1;
    const int64_t byLength = info.frames / (kMinPieceSeconds * kOutputRate);
    return int(std::clamp<int64_t>(byLength, 1, usableProcessors()));
}

// One encoding of the whole file at `gain`.
foundation::Status encodeFile(const QString& wavPath, const QString& m4aPath, float gain,
                              const std::function<void(int64_t)>& progress) {
    Input in;
    if (auto s = openInput(in, wavPath); !s.ok())
        return s;
    Output out;
    foundation::Status status = openOutput(out, m4aPath);
    if (status.ok()) {
        const int pieces = piecesFor(in.info);
        status = pieces > 1 ? convertInPieces(in, out, wavPath, m4aPath, pieces, gain, progress)
                            : convertWhole(in, out, m4aPath, gain, progress);
    }
    if (status.ok())
        if (int r = av_write_trailer(out.format); r < 0)
            status = failed("trailer", r);
    return status;
}

// Encodes, decodes what was written as a player will, and encodes again lower while it
// peaks over the ceiling; a file within it keeps its level, so only the files the coder
// pushed over lose loudness, and only as much as they went over.
foundation::Status encodeWithinCeiling(const QString& wavPath, const QString& m4aPath,
                                       const std::function<void(int64_t)>& progress) {
    double gain = 1.0;
    for (int encoding = 1;; ++encoding) {
        // Progress is the first encoding's: a second one is short against the export.
        if (auto s = encodeFile(wavPath, m4aPath, float(gain),
                                encoding == 1 ? progress : std::function<void(int64_t)>());
            !s.ok())
            return s;
        const foundation::Result<double> peak = decodedTruePeak(m4aPath);
        if (!peak)
            return peak.error();
        if (decibels(*peak) <= kCheckedTruePeakDb || encoding == kMostEncodings)
            return {};
        const double lowerDb = encoding == 1 ? -kNudgeDb : kAimedTruePeakDb - decibels(*peak);
        gain *= std::pow(10.0, lowerDb / 20.0);
    }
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
    const foundation::Status status = encodeWithinCeiling(wavPath, m4aPath, progress);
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
