/*
 * Checks that a preview reports unreadable input as a keyed error, and that a real recording
 * either plays or names the missing output device, so the test can run on machines with and
 * without sound.
 */
#include "audio/file_preview.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <vector>

namespace audio {
namespace {

TEST(FilePreview, PlaysWhatItCanReadAndSaysWhyNot) {
    QTemporaryDir folder;
    FilePreview preview;
    const QString text = folder.filePath("notes.wav");
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a recording");
    // Closing flushes the text to disk before play() opens the file.
    notes.close();
    const foundation::Status bad = preview.play(text);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().key, "audio.error.preview_unreadable");
    EXPECT_FALSE(preview.play(folder.filePath("missing.flac")).ok());
    EXPECT_FALSE(preview.isPlaying());

    // Half a second of a tone: it plays where there is a device, and says so where not.
    const QString tone = folder.filePath("tone.wav");
    SF_INFO info{};
    // libsndfile needs the rate, channels and format filled in before it opens a file for writing.
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(tone.toLocal8Bit().constData(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<float> samples(11025, 0.1f);
    sf_writef_float(file, samples.data(), sf_count_t(samples.size()));
    // Closing completes the WAV header, so it has to come before play() reads the file.
    sf_close(file);
    const foundation::Status played = preview.play(tone);
    if (!played.ok()) {
        EXPECT_EQ(played.error().key, "audio.error.no_output_device");
    }
    preview.stop();
    EXPECT_FALSE(preview.isPlaying());
}

}  // namespace
}  // namespace audio
