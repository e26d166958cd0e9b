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

#include <chrono>
#include <cmath>
#include <thread>

using namespace audio_test;

namespace {

// A WAV file of `seconds` of a four-beat song, rendered by the WAV-writer system.
QString renderWav(const QString& path, int beats) {
    auto system = audio::AudioSystem::create({audio::OutputKind::WavFile, 44100, path});
    if (!system)
        return {};
    const QByteArray song = SmfBuilder().track(beatNotes(0, 60, beats), beats * 480).bytes();
    if (!(*system)->loadSound(song, testBank()).ok())
        return {};
    (*system)->setPaused(false);
    for (int i = 0; i < 4000 && !(*system)->isFinished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return path;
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
