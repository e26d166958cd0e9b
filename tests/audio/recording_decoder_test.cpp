#include "audio/recording_decoder.h"

#include "audio/aac_converter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace audio {
namespace {

// `seconds` of a 440 Hz sine at 0.25, the same on both sides, as a 16-bit WAV file.
void writeTone(const QString& path, double seconds, int rate = 44100) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<float> samples(size_t(seconds * rate) * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = float(0.25 * std::sin(2 * std::numbers::pi * 440.0 * double(i / 2) / rate));
    }
    sf_writef_float(file, samples.data(), sf_count_t(samples.size() / 2));
    sf_close(file);
}

// The converter refuses the main thread.
void writeM4a(const QString& wav, const QString& m4a) {
    foundation::Status status;
    std::thread worker([&] { status = convertWavToAac(wav, m4a); });
    worker.join();
    ASSERT_TRUE(status.ok()) << status.error().detail.toStdString();
}

double rmsOf(const std::vector<float>& samples) {
    double sum = 0;
    for (float v : samples) {
        sum += double(v) * v;
    }
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

void writeText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A WAV through libsndfile and AAC in .m4a through FFmpeg decode to the same sound:
// the tone's rate, length and loudness, on both sides.
TEST(RecordingDecoder, DecodesWavAndM4aToTheSameSound) {
    QTemporaryDir folder;
    const QString wav = folder.filePath("tone.wav");
    writeTone(wav, 2.0);
    const QString m4a = folder.filePath("Blue Bossa.m4a");
    writeM4a(wav, m4a);

    for (const QString& path : {wav, m4a}) {
        SCOPED_TRACE(path.toStdString());
        auto decoded = decodeRecording(path, 90);
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded.value().sampleRate, 44100);
        // AAC adds its encoder's priming and padding: a frame or two of 1024 samples.
        EXPECT_NEAR(double(decoded.value().frames()), 88200.0, 3 * 1024.0);
        EXPECT_NEAR(rmsOf(decoded.value().stereo), 0.25 / std::sqrt(2.0), 0.02);
        const std::vector<float>& s = decoded.value().stereo;
        EXPECT_NEAR(s[2 * 44100], s[2 * 44100 + 1], 0.001);  // the tone on both sides
    }
    // At most the seconds asked for.
    auto first = decodeRecording(m4a, 1);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value().frames(), 44100u);
}

// What is no recording, is cut short, or would make FFmpeg open something else than
// the file itself (a playlist or a concatenation list) is refused with the preview's
// error, and nothing else is read.
TEST(RecordingDecoder, RefusesWhatIsNoRecordingAndFollowsNoOtherAddress) {
    QTemporaryDir folder;
    const QString wav = folder.filePath("tone.wav");
    writeTone(wav, 1.0);
    const QString m4a = folder.filePath("tone.m4a");
    writeM4a(wav, m4a);
    QFile whole(m4a);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();

    const struct {
        const char* name;
        QByteArray contents;
    } cases[] = {
        {"notes.m4a", "not a recording"},
        {"empty.m4a", ""},
        {"cut.m4a", bytes.left(600)},
        {"list.m4a", "ffconcat version 1.0\nfile '" + QFile::encodeName(m4a) + "'\n"},
        {"stream.m4a", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nfile://" +
                           QFile::encodeName(m4a) + "\n#EXT-X-ENDLIST\n"},
        {"remote.m4a", "#EXTM3U\n#EXTINF:10,\nhttp://127.0.0.1:9/tone.m4a\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(c.name);
        writeText(path, c.contents);
        auto decoded = decodeRecording(path, 90);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().key, "audio.error.preview_unreadable");
        EXPECT_EQ(decoded.error().detail, path);
    }
    EXPECT_FALSE(decodeRecording(folder.filePath("missing.m4a"), 90).ok());
}

}  // namespace
}  // namespace audio
