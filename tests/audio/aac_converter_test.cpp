#include "audio/aac_converter.h"
#include "audio/audio_system.h"
#include "audio/mix_engine.h"

#include "audio_test_support.h"
#include "smf_builder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

using namespace audio_test;

namespace {

// A WAV file of a MIDI song played on `bank`, rendered by the WAV-writer system at `rate`
// (closed when this returns).
QString renderSong(const QString& path, const QByteArray& song, const QString& bank,
                   int rate = 44100) {
    auto system = audio::AudioSystem::create({audio::OutputKind::WavFile, double(rate), path});
    if (!system)
        return {};
    if (!(*system)->loadSound(song, bank).ok())
        return {};
    (*system)->setPaused(false);
    for (int i = 0; i < 8000 && !(*system)->isFinished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return path;
}

// A WAV file of `beats` beats of a note at each beat.
QString renderWav(const QString& path, int beats) {
    return renderSong(path, SmfBuilder().track(beatNotes(0, 60, beats), beats * 480).bytes(),
                      testBank());
}

QJsonObject probe(const QString& path) {
    QProcess ffprobe;
    ffprobe.start("ffprobe",
                  {"-v", "error", "-print_format", "json", "-show_format", "-show_streams", path});
    if (!ffprobe.waitForFinished(30000))
        return {};
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

// The converter refuses the main thread, so the tests run it on one of their own.
foundation::Status convertOffMain(const QString& wav, const QString& m4a) {
    foundation::Status status;
    std::thread worker([&] { status = audio::convertWavToAac(wav, m4a); });
    worker.join();
    return status;
}

// What ffmpeg's loudness meter reads of `path`, decoded: the summary's `entry` (its true
// peak in dBTP for "Peak:", its integrated loudness in LUFS for "I:").
double metered(const QString& path, const QString& entry) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostats", "-i", path, "-af", "ebur128=peak=true", "-f", "null", "-"});
    if (!ffmpeg.waitForFinished(60000))
        return 99;
    const QString log = QString::fromUtf8(ffmpeg.readAllStandardError());
    const qsizetype summary = log.lastIndexOf("Summary:");
    const qsizetype at = log.indexOf(entry, summary);
    if (summary < 0 || at < 0)
        return 99;
    return log.mid(at + entry.size()).trimmed().section(' ', 0, 0).toDouble();
}
double meteredTruePeak(const QString& path) {
    return metered(path, "Peak:");
}

// Writes interleaved `samples` as a WAV file at `rate` (16-bit, or float).
QString writeSamples(const QString& path, int rate, bool floating,
                     const std::vector<float>& samples, int channels = 2) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (floating ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
    SNDFILE* out = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!out)
        return {};
    sf_writef_float(out, samples.data(), sf_count_t(samples.size() / size_t(channels)));
    sf_close(out);
    return path;
}

// Writes `seconds` of `sample(frame, channel)` as a WAV file (16-bit, or float).
QString writeWav(const QString& path, int seconds, bool floating,
                 const std::function<double(int64_t, int)>& sample) {
    std::vector<float> samples(size_t(44100) * size_t(seconds) * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(sample(int64_t(i / 2), int(i % 2)));
    return writeSamples(path, 44100, floating, samples);
}

}  // namespace

TEST(AacConverter, ExportProbesAsAac44100InMp4WithTheWavDuration) {
    QTemporaryDir dir;
    const QString wav = renderWav(dir.filePath("song.wav"), 6);  // 3 s at 120 bpm
    ASSERT_FALSE(wav.isEmpty());
    const QString m4a = audio::m4aPathFor(wav);
    EXPECT_EQ(m4a, dir.filePath("song.m4a"));
    ASSERT_TRUE(convertOffMain(wav, m4a).ok());

    const QJsonObject info = probe(m4a);
    ASSERT_FALSE(info.isEmpty()) << "ffprobe could not read " << m4a.toStdString();
    const QJsonObject stream = info["streams"].toArray().at(0).toObject();
    EXPECT_EQ(stream["codec_name"].toString(), "aac");
    EXPECT_EQ(stream["sample_rate"].toString(), "44100");
    EXPECT_EQ(stream["channels"].toInt(), 2);
    EXPECT_TRUE(info["format"].toObject()["format_name"].toString().contains("mp4"));
    // The song's three seconds and the tail it rings out in.
    const double duration = info["format"].toObject()["duration"].toString().toDouble();
    EXPECT_GE(duration, 3.0 - 0.05);
    EXPECT_LE(duration, 3.0 + audio::MixEngine::kMaxTailSeconds + 0.05);
}

TEST(AacConverter, FloatRecordingAt24000IsResampledTo44100) {
    QTemporaryDir dir;
    const QString wav = dir.filePath("take.wav");
    SF_INFO info{};
    info.samplerate = 24000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* out = sf_open(wav.toLocal8Bit().constData(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    std::vector<float> tone(size_t(24000) * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * std::sin(float(i / 2) * 0.1f);
    sf_writef_float(out, tone.data(), 24000);
    sf_close(out);

    ASSERT_TRUE(convertOffMain(wav, dir.filePath("take.m4a")).ok());
    const QJsonObject probed = probe(dir.filePath("take.m4a"));
    EXPECT_EQ(probed["streams"].toArray().at(0).toObject()["sample_rate"].toString(), "44100");
    EXPECT_NEAR(probed["format"].toObject()["duration"].toString().toDouble(), 1.0, 0.05);
}

TEST(AacConverter, FailureIsReportedAndLeavesNoPartialFile) {
    QTemporaryDir dir;
    const QString notWav = dir.filePath("broken.wav");
    {
        QFile f(notWav);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF this is not a wave file");
    }
    struct Case {
        const char* name;
        QString source;
        QString destination;
    };
    const QString goodWav = renderWav(dir.filePath("good.wav"), 1);
    ASSERT_FALSE(goodWav.isEmpty());
    const std::vector<Case> cases = {
        {"missing source", dir.filePath("missing.wav"), dir.filePath("a.m4a")},
        {"not a WAV file", notWav, dir.filePath("b.m4a")},
        {"unwritable destination", goodWav, "/nonexistent/folder/c.m4a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto status = convertOffMain(c.source, c.destination);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().key, "audio.error.conversion_failed");
        EXPECT_FALSE(QFileInfo::exists(c.destination));
    }
    EXPECT_GT(QFileInfo(goodWav).size(), 44);  // the intact WAV stays
}

// A file long enough to be encoded in pieces side by side: its packets must join
// into one stream as long as the file, with no gap, repeat or click where one
// encoder's piece meets the next (a lost or doubled packet shifts the tone after it).
TEST(AacConverter, ALongFileEncodedInPiecesDecodesAsOneUnbrokenStream) {
    QTemporaryDir dir;
    const QString wav = dir.filePath("long.wav");
    constexpr int kRate = 44100;
    constexpr int kSeconds = 40;
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(wav.toLocal8Bit().constData(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    // A tone whose pitch glides, so a piece put out of place cannot line up again.
    auto tone = [](int64_t i) {
        const double t = double(i) / kRate;
        return 0.25 * std::sin(2 * M_PI * (220.0 * t + 2.0 * t * t));
    };
    std::vector<float> samples(size_t(kRate) * kSeconds * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(tone(int64_t(i / 2)));
    sf_writef_float(out, samples.data(), sf_count_t(samples.size() / 2));
    sf_close(out);

    const QString m4a = dir.filePath("long.m4a");
    ASSERT_TRUE(convertOffMain(wav, m4a).ok());
    const QJsonObject probed = probe(m4a);
    EXPECT_NEAR(probed["format"].toObject()["duration"].toString().toDouble(), kSeconds, 0.03);

    QProcess decode;
    decode.start("ffmpeg", {"-v", "error", "-i", m4a, "-f", "f32le", "-"});
    ASSERT_TRUE(decode.waitForFinished(60000));
    const QByteArray pcm = decode.readAllStandardOutput();
    const auto* decoded = reinterpret_cast<const float*>(pcm.constData());
    const int64_t frames = pcm.size() / qsizetype(2 * sizeof(float));
    ASSERT_NEAR(double(frames), double(kRate) * kSeconds, 2048);
    // Block by block (of a tenth of a second), the decoded tone (its left channel)
    // stays on the source.
    double worst = 0;
    int64_t worstAt = 0;
    for (int64_t block = 0; block + 4410 <= frames; block += 4410) {
        double error = 0, signal = 0;
        for (int64_t i = block; i < block + 4410; ++i) {
            error += std::pow(decoded[2 * i] - tone(i), 2);
            signal += std::pow(tone(i), 2);
        }
        if (error / signal > worst) {
            worst = error / signal;
            worstAt = block;
        }
    }
    EXPECT_LT(10 * std::log10(worst), -30.0) << "at " << double(worstAt) / kRate << " s";
}

// The coder puts peaks above its source's: short bursts (side-stick and rim hits) came
// out up to 4.6 dB above the export's WAV, over full scale for some songs, so they
// clipped in every player. Whatever the source, the file decodes at or under −1 dBTP.
TEST(AacConverter, EveryFileDecodesAtOrUnderMinusOneDbtp) {
    QTemporaryDir dir;
    constexpr double kRate = 44100;
    // Bursts of 1.7 ms, a quarter of a second apart, over a quiet bass note.
    const auto bursts = [](double level) {
        return [level](int64_t i, int channel) {
            const double bed = 0.05 * std::sin(2 * M_PI * 110 * double(i) / kRate);
            const int64_t at = i % int64_t(kRate / 4);
            const int64_t length = int64_t(0.0017 * kRate);
            if (at >= length)
                return bed;
            const double window = 0.5 - 0.5 * std::cos(2 * M_PI * double(at) / double(length));
            // A fixed pattern of signs: a click, not a tone.
            const double sign = ((at * 7 + channel * 3) % 5) < 2 ? -1.0 : 1.0;
            return std::clamp(bed + level * window * sign, -1.0, 1.0);
        };
    };
    struct Case {
        const char* name;
        bool floating;
        std::function<double(int64_t, int)> sample;
    };
    const Case cases[] = {
        {"rim-like bursts just under full scale", false, bursts(0.98)},
        {"bursts over the export's ceiling of a float recording", true, bursts(1.4)},
        {"a square wave at full scale", false,
         [](int64_t i, int) { return (i / 50) % 2 ? 0.999 : -0.999; }},
        {"a tone at -0.3 dBFS", false,
         [](int64_t i, int channel) {
             return 0.966 * std::sin(2 * M_PI * 997 * double(i) / kRate + channel);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wav = writeWav(dir.filePath("source.wav"), 3, c.floating, c.sample);
        ASSERT_FALSE(wav.isEmpty());
        const QString m4a = dir.filePath("source.m4a");
        ASSERT_TRUE(convertOffMain(wav, m4a).ok());
        EXPECT_LE(meteredTruePeak(m4a), -1.0);
    }
}

// A file well within the ceiling decodes at the level of its source, a mono one too.
TEST(AacConverter, AFileWithinTheCeilingKeepsItsLevel) {
    QTemporaryDir dir;
    for (const int channels : {2, 1}) {
        SCOPED_TRACE(channels == 2 ? "stereo" : "mono");
        std::vector<float> tone(size_t(44100) * 3 * size_t(channels));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = float(0.5 * std::sin(2 * M_PI * 440 * double(i / size_t(channels)) / 44100));
        const QString wav = writeSamples(dir.filePath("quiet.wav"), 44100, false, tone, channels);
        const QString m4a = dir.filePath("quiet.m4a");
        ASSERT_TRUE(convertOffMain(wav, m4a).ok());
        EXPECT_NEAR(metered(m4a, "I:"), metered(wav, "I:"), 0.15);
        // A mono file plays on both channels 3 dB down, as loud as it was.
        const double spread = channels == 1 ? 3.0 : 0.0;
        EXPECT_GE(meteredTruePeak(m4a), meteredTruePeak(wav) - spread - 0.15);
    }
}

namespace {

// Interleaved stereo floats of a file as ffmpeg decodes it (an AAC file without its
// priming, as a player plays it).
std::vector<float> decodedSamples(const QString& path) {
    QProcess decode;
    decode.start("ffmpeg", {"-v", "error", "-i", path, "-f", "f32le", "-ac", "2", "-"});
    if (!decode.waitForFinished(60000))
        return {};
    const QByteArray pcm = decode.readAllStandardOutput();
    std::vector<float> samples(size_t(pcm.size()) / sizeof(float));
    std::memcpy(samples.data(), pcm.constData(), samples.size() * sizeof(float));
    return samples;
}

// Side-stick hits (GM 37) over a bass line, with the bank the exports play, written at
// `rate` with its sample peak at `peakDb` dBFS (16-bit, or float as the recorder
// writes), `added(frame)` added to both channels after. The hits' bright noise is where
// the coder's low-rate tools put bursts up to 4.6 dB over the source. Hits fall at
// uneven places against the coder's frames (a swung eighth, a push before the bar) and
// at several velocities.
QString writeSideSticks(const QString& path, int rate, double peakDb, bool floating,
                        const std::function<double(int64_t)>& added = {}) {
    constexpr int kBeats = 24;  // 12 s at 120 bpm
    std::vector<SmfBuilder::Event> drums, bass{SmfBuilder::program(0, 1, 33)};
    constexpr int kPlaces[] = {0, 320, 480, 800, 1200, 1440, 1680};
    for (int bar = 0; bar < kBeats / 4; ++bar) {
        for (size_t i = 0; i < std::size(kPlaces); ++i) {
            const int64_t tick = bar * 1920 + kPlaces[i];
            const int velocity = 90 + int((i * 7 + size_t(bar) * 3) % 38);
            drums.push_back(SmfBuilder::noteOn(tick, 9, 37, velocity));
            drums.push_back(SmfBuilder::noteOff(tick + 120, 9, 37));
        }
        for (int beat = 0; beat < 4; ++beat) {
            const int64_t tick = bar * 1920 + beat * 480;
            const int key = beat % 2 ? 43 : 36;
            bass.push_back(SmfBuilder::noteOn(tick, 1, key, 100));
            bass.push_back(SmfBuilder::noteOff(tick + 400, 1, key));
        }
    }
    const QByteArray song =
        SmfBuilder().track(drums, kBeats * 480).track(bass, kBeats * 480).bytes();
    const QString rendered = renderSong(
        path + ".rendered.wav", song, QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"), rate);
    if (rendered.isEmpty())
        return {};
    std::vector<float> samples = decodedSamples(rendered);
    float peak = 0;
    for (const float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    if (peak <= 0)
        return {};
    const auto gain = float(std::pow(10.0, peakDb / 20) / peak);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = samples[i] * gain + (added ? float(added(int64_t(i / 2))) : 0.0f);
    return writeSamples(path, rate, floating, samples);
}

}  // namespace

// An export's AAC sounds like its WAV (peaking where an export's does, just under its
// -1.5 dBFS ceiling): no burst over the WAV's true peak at a side-stick, no click (no
// sample far off its source's), and the level the WAV has (the whole file was once
// encoded 3 dB lower to make room for the bursts).
TEST(AacConverter, SideSticksDecodeAsTheirWavWithoutBursts) {
    QTemporaryDir dir;
    const QString wav = writeSideSticks(dir.filePath("sticks.wav"), 44100, -1.6, false);
    ASSERT_FALSE(wav.isEmpty());
    const QString m4a = dir.filePath("sticks.m4a");
    ASSERT_TRUE(convertOffMain(wav, m4a).ok());
    const double wavPeak = meteredTruePeak(wav);
    EXPECT_LE(meteredTruePeak(m4a), wavPeak + 0.3) << "the WAV peaks at " << wavPeak << " dBTP";
    EXPECT_LE(meteredTruePeak(m4a), -1.0);
    EXPECT_NEAR(metered(m4a, "I:"), metered(wav, "I:"), 0.3);

    const std::vector<float> source = decodedSamples(wav);
    const std::vector<float> decoded = decodedSamples(m4a);
    ASSERT_GE(decoded.size(), source.size());
    float worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < source.size(); ++i)
        if (const float off = std::fabs(decoded[i] - source[i]); off > worst) {
            worst = off;
            worstAt = i;
        }
    EXPECT_LT(worst, 0.2f) << "at " << double(worstAt / 2) / 44100 << " s";
}

// A recording the user's microphone drove over full scale (a float file at the
// device's rate, a band under the ceiling and three pops of the microphone at +4 dBFS):
// it loses its pops to the limiter in front of the coder, not the level of the whole
// file.
TEST(AacConverter, AHotRecordingLosesItsPeaksNotItsLevel) {
    QTemporaryDir dir;
    constexpr int kRate = 48000;
    const auto pops = [](int64_t frame) {
        for (const double at : {3.0, 6.5, 9.7}) {
            const double t = double(frame) / kRate - at;
            if (t >= 0 && t < 0.001)
                return 1.6 * std::sin(M_PI * t / 0.001);
        }
        return 0.0;
    };
    const QString take = writeSideSticks(dir.filePath("take.wav"), kRate, -2.5, true, pops);
    ASSERT_FALSE(take.isEmpty());
    ASSERT_GT(meteredTruePeak(take), 3.0);
    const QString m4a = dir.filePath("take.m4a");
    ASSERT_TRUE(convertOffMain(take, m4a).ok());
    EXPECT_LE(meteredTruePeak(m4a), -1.0);
    EXPECT_NEAR(metered(m4a, "I:"), metered(take, "I:"), 0.3);
}

TEST(AacConverter, RefusesTheMainThread) {
    int argc = 1;
    char name[] = "audio_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto status = audio::convertWavToAac(dir.filePath("x.wav"), dir.filePath("x.m4a"));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().key, "audio.error.converter_main_thread");
}

TEST(AacConverter, OnlyTheExtensionBecomesM4a) {
    EXPECT_EQ(audio::m4aPathFor("/tmp/a.wav/Song.wav"), "/tmp/a.wav/Song.m4a");
    EXPECT_EQ(audio::m4aPathFor("/tmp/Song"), "/tmp/Song.m4a");
}
