/*
 * Exports songs to WAV and M4A and records a playing band, then checks the files written and what
 * the display was told. An export ends in the display's shared list, in its failures or, when
 * cancelled, in neither; the tests also check that the export target is cleared afterwards.
 * Conversion to M4A goes through the runner put in background before show(). Recording follows the
 * transport instead: it starts with the sound, and stop() trims, converts and shares it.
 */
#include "audio/mix_engine.h"
#include "player_test_support.h"

#include "audio/recording_mix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <cmath>

using namespace player_test;

namespace {

// Stays all zero when the file cannot be opened, so the checks on rate and length then fail
// instead of reading garbage.
struct WavInfo {
    sf_count_t frames = 0;
    int rate = 0, channels = 0, format = 0;
    double peak = 0;
};

WavInfo readWav(const QString& path) {
    WavInfo w;
    // libsndfile wants the format field zeroed before it opens a file for reading.
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return w;
    w.frames = info.frames;
    w.rate = info.samplerate;
    w.channels = info.channels;
    w.format = info.format;
    std::vector<float> block(4096);
    // sf_read_float() counts single samples, not frames, so the peak covers both channels of a
    // stereo file. It returns 0 at the end, which ends the loop.
    for (sf_count_t n; (n = sf_read_float(f, block.data(), sf_count_t(block.size()))) > 0;)
        for (sf_count_t i = 0; i < n; ++i)
            w.peak = std::max(w.peak, double(std::fabs(block[size_t(i)])));
    sf_close(f);
    return w;
}

// Runs background work at once on a thread of its own (the converter refuses the
// caller's thread only when it is a QCoreApplication's), then hands back here.
player::BackgroundRunner threadRunner() {
    return
        [](std::function<foundation::Status()> work, std::function<void(foundation::Status)> done) {
            foundation::Status status;
            std::thread t([&] { status = work(); });
            // The join comes before done() because the thread writes status by reference. It also
            // makes the conversion finish inside the caller's call, so a test may look at the
            // shared files right after stop().
            t.join();
            done(status);
        };
}

TEST_F(PlayerFixture, WavExportRendersTheWholeSongAndSharesIt) {
    show(song("Medium Swing", "[T44C |F |G7 |C Z"));
    player->setTempo(240);
    player->exportToWav();
    ASSERT_TRUE(display.screenShown);
    EXPECT_TRUE(player->isExporting());
    // Read while the export is under way, to bound the number of frames written.
    const int lengthMs = int(player->playback().sound().lengthMs());
    ASSERT_TRUE(runUntil([&] { return !display.shared.isEmpty(); }));
    EXPECT_FALSE(display.screenShown);
    EXPECT_FALSE(player->isExporting());
    EXPECT_TRUE(display.failures.empty());
    const QString path = display.shared.first();
    EXPECT_EQ(path, QDir(dir.path()).filePath("The Test Song.wav"));
    const WavInfo wav = readWav(path);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // The export's length holds the tail the last notes ring out in.
    EXPECT_GE(double(wav.frames),
              (lengthMs - audio::MixEngine::kMaxTailSeconds * 1000) * 44.1 - 300);
    // At 44100 Hz a millisecond is 44.1 frames, so 1000 ms come to 44100. The last 44.1 makes up
    // for the fraction that int() cut from the length; 300 frames are slack.
    EXPECT_LE(double(wav.frames), lengthMs * 44.1 + 300 + 44.1);
    // A file of the right length could still be silent.
    EXPECT_GT(wav.peak, 0.01);
    ASSERT_FALSE(display.screens.empty());
    EXPECT_FLOAT_EQ(display.screens.back().progress, 1.0f);
    EXPECT_TRUE(display.screens.back().time.endsWith("  00:00"));
    EXPECT_EQ(display.screens.back().title, "The Test Song");

    // The export target is cleared: the next start plays on the device again.
    EXPECT_TRUE(player->playback().exportAudioFilePath().isEmpty());
    player->play();
    clock.advance(100);
    EXPECT_TRUE(player->isPaused());
}

TEST_F(PlayerFixture, AacExportConvertsAndSharesTheM4a) {
    background = threadRunner();
    show(song());
    player->setTempo(240);
    player->exportToAac();
    ASSERT_TRUE(runUntil([&] { return !display.shared.isEmpty(); }));
    const QString path = display.shared.first();
    EXPECT_TRUE(path.endsWith("The Test Song.m4a"));
    QFile m4a(path);
    ASSERT_TRUE(m4a.open(QIODevice::ReadOnly));
    // An MP4 file opens with a four-byte box size followed by the box type, so the mark is in
    // bytes 4 to 7.
    EXPECT_EQ(m4a.read(8).mid(4), "ftyp");
    // The WAV the M4A was converted from stays beside it.
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath("The Test Song.wav")));
    EXPECT_FALSE(display.screenShown);
}

TEST_F(PlayerFixture, CancelledExportClosesAtTheNextPollAndSharesNothing) {
    show(song());
    player->exportToWav();
    player->cancelExport();
    // Cancelling takes effect at a poll, so the screen is checked after the clock has moved.
    clock.advance(200);
    EXPECT_FALSE(display.screenShown);
    EXPECT_TRUE(player->playback().exportAudioFilePath().isEmpty());
    EXPECT_FALSE(player->playback().sound().exists());
    // Two more seconds would bring out a share that was merely late.
    clock.advance(2000);
    EXPECT_TRUE(display.shared.isEmpty());
}

TEST_F(PlayerFixture, ExportIntoAnUnwritableFolderIsReportedNotShown) {
    // The parent folder does not exist either, so the WAV cannot be created there.
    temporaryFolder = dir.filePath("missing/folder");
    show(song());
    player->exportToWav();
    EXPECT_FALSE(display.screenShown);
    ASSERT_EQ(display.failures.size(), 1u);
    EXPECT_EQ(display.failures[0].key, "audio.error.file_unwritable");
    EXPECT_TRUE(player->playback().exportAudioFilePath().isEmpty());
}

TEST_F(PlayerFixture, ExportOfAChartThatCannotBeGeneratedOpensNoScreen) {
    // An empty chord progression leaves the generator nothing to play.
    show(song("Medium Swing", ""));
    player->exportToWav();
    EXPECT_FALSE(display.screenShown);
    EXPECT_TRUE(display.failures.empty());  // the generator has told the user
    EXPECT_TRUE(player->playback().exportAudioFilePath().isEmpty());
}

TEST_F(PlayerFixture, RecordingIsNamedTrimmedConvertedAndShared) {
    background = threadRunner();
    // The fixed time goes into the file name, as 2014-05-01 and 173005.
    now = QDateTime(QDate(2014, 5, 1), QTime(17, 30, 5));
    settings["RECORDING_VOLUME"] = 0.5;
    store.setValue("COUNT_IN_BARS", 1);
    show(song());
    player->setTempo(240);
    kit.recording().initAudioRecorder();
    player->playback().setIsRecording(true);
    player->play();
    clock.advance(100);
    // The sound starts 500 ms into these 600, so 100 ms are recorded here; the 2000 ms below bring
    // it to 2.1 s.
    playFor(600);  // the sound starts and the recording with it
    const QString wav =
        QDir(dir.path()).filePath("2014-05-01 - 173005 - The Test Song - recording.wav");
    EXPECT_EQ(player->recordAudioFilePath(), wav);
    ASSERT_TRUE(kit.recording().isRecording());
    EXPECT_FLOAT_EQ(kit.recording().recordingVolume(), 0.5f);
    playFor(2000);  // past the one-bar count-in (1 s at 240 bpm)
    const int countInMs = player->playback().countInTimeMs();
    EXPECT_GE(countInMs, 800);
    player->stop();
    EXPECT_FALSE(kit.recording().isRecording());
    EXPECT_FALSE(player->playback().isRecording());
    ASSERT_EQ(display.shared.size(), 1);
    EXPECT_EQ(display.shared[0],
              QDir(dir.path()).filePath("2014-05-01 - 173005 - The Test Song - recording.m4a"));
    EXPECT_TRUE(QFileInfo::exists(display.shared[0]));
    // About 2.1 s were recorded; the count-in is cut from the start.
    const WavInfo recorded = readWav(wav);
    EXPECT_EQ(recorded.rate, 24000);
    // With a count-in of about 1 s some 1.1 s remain, or 26400 frames at 24000 Hz. The trimmed
    // sound is found under the original WAV name.
    EXPECT_NEAR(double(recorded.frames) / 24000.0, 2.1 - countInMs / 1000.0, 0.1);

    display.shared.clear();
    player->stop();  // nothing records any more: nothing to convert
    EXPECT_TRUE(display.shared.isEmpty());
}

TEST_F(PlayerFixture, RecordingThatCannotOpenItsFileIsReportedAndNotShared) {
    temporaryFolder = dir.filePath("missing");
    show(song());
    player->playback().setIsRecording(true);
    // Called directly, without a band playing, to reach the failure to open the file.
    player->startRecording();
    EXPECT_FALSE(kit.recording().isRecording());
    // The failure also disarms recording, so the stop() below has nothing to convert.
    EXPECT_FALSE(player->playback().isRecording());
    ASSERT_EQ(display.failures.size(), 1u);
    EXPECT_EQ(display.failures[0].key, "audio.error.recording_unwritable");
    player->stop();
    EXPECT_TRUE(display.shared.isEmpty());
}

}  // namespace
