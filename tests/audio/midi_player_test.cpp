#include "audio/midi_player.h"
#include "audio/room_reverb.h"

#include "foundation/clock.h"
#include "foundation/notification_center.h"

#include "audio_test_support.h"
#include "smf_builder.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace audio_test;
using audio::MidiPlayer;

namespace {

// Two bars of 4/4 at 120 bpm after a one-bar count-in: 6 s in all.
struct FakeGenerator : audio::PlaybackGenerator {
    bool fails = false;
    int startingBar = -1, introEnd = 0, chorusCount = 3, loops = 0, keyDiff = 0;
    int practiceKeys = -1, practiceTempo = -1;

    int tempo() const override { return 120; }
    int keySignatureDiff() const override { return 0; }
    int introEndMeasureNumber() const override { return introEnd; }
    int choruses() const override { return chorusCount; }
    int loopTimes() const override { return loops; }
    QString style() const override { return "Medium Swing"; }
    QString songChordProgression() const override { return "| C | F |"; }
    QString songKeySignature() const override { return "C"; }
    void setStartingMeasureNumber(int bar) override { startingBar = bar; }
    void setChoruses(int c) override { chorusCount = c; }
    void setPracticeKeys(int n) override { practiceKeys = n; }
    void setPracticeTempo(int n) override { practiceTempo = n; }
    void setKeySignatureDifferenceForPractice(int n) override { keyDiff = n; }
    void clearLoop() override { loops = 0; }
    std::optional<QByteArray> generateMidiData() override {
        if (fails)
            return std::nullopt;
        chorusCount = 1;  // generation may change the choruses; stop restores them
        return SmfBuilder()
            .track(beatNotes(0, 64, 12))
            .track(beatNotes(1, 36, 12))
            .track(beatNotes(6, 75, 4))
            .track(beatNotes(9, 60, 12), 12 * 480)
            .bytes();
    }
    std::vector<audio::PositionTimer::BarMark> measureMarks() const override {
        return {{4, "+M| C | F |"}, {8, "| C |M F |"}};
    }
    QStringList countInMarks() const override { return {"1=1", "2=2", "3=3", "4=*4"}; }
};

struct PlayerFixture : ::testing::Test {
    QTemporaryDir dir;
    audio::AudioKit kit{headlessKit()};
    foundation::NotificationCenter center;
    foundation::ManualClock clock;
    FakeGenerator generator;
    QVariantMap settings;
    int recordingsStarted = 0;
    MidiPlayer player{{kit, center, clock, generator,
                       [this](const QString& key) { return settings.value(key); }, dir.path(),
                       [this] { ++recordingsStarted; }}};
    QStringList names;
    std::vector<QVariantMap> infos;
    foundation::ObserverToken token = center.addObserver(QString(), [this](const auto& n) {
        names << n.name;
        infos.push_back(n.userInfo);
    });

    // Plays `ms` of the device: the mixer renders and the main loop runs alongside.
    void playFor(int ms) {
        for (int done = 0; done < ms; done += 10) {
            if (auto* system = kit.outputSystemObject(); system) {
                std::vector<float> block(480);
                system->render(block.data(), 240);
            }
            clock.advance(10);
        }
    }
};

}  // namespace

TEST_F(PlayerFixture, StartsPausedAndRunsHalfASecondLater) {
    player.setIsGenerating(true);
    ASSERT_TRUE(player.play(QVariant()));
    EXPECT_EQ(generator.startingBar, 0);
    EXPECT_EQ(generator.practiceKeys, 0);
    EXPECT_TRUE(names.contains("HIDE_PLAYER_NOTIFICATION"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("song.mid")));
    EXPECT_TRUE(player.isPaused());
    EXPECT_FALSE(player.isPlaying());
    clock.advance(499);
    EXPECT_TRUE(player.isPaused());
    clock.advance(1);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(player.isGenerating());
    EXPECT_TRUE(kit.isPlaying());
    player.playPause();
    EXPECT_TRUE(player.isPaused());
    EXPECT_FALSE(kit.isPlaying());
}

TEST_F(PlayerFixture, StartingBarAndChorusCounter) {
    struct Case {
        QVariant bar;
        int introEnd, startingBar, chorusCounter;
    };
    for (const Case& c :
         {Case{QString("1"), 0, 1, 1}, Case{QString("2"), 0, 2, 2}, Case{QString("5"), 4, 5, 1},
          Case{QString("6"), 4, 6, 2}, Case{QString("12"), 0, 12, 2}, Case{QVariant(7), 0, 0, 1}}) {
        SCOPED_TRACE(c.bar.toString().toStdString());
        generator.introEnd = c.introEnd;
        ASSERT_TRUE(player.play(c.bar));
        EXPECT_EQ(generator.startingBar, c.startingBar);
        EXPECT_EQ(player.chorusCounter(), c.chorusCounter);
        player.stop();
    }
}

TEST_F(PlayerFixture, FailedGenerationStopsAndSaysSo) {
    generator.fails = true;
    player.setIsGenerating(true);
    EXPECT_FALSE(player.play(QString("3")));
    EXPECT_TRUE(player.chordError());
    EXPECT_FALSE(player.isGenerating());
    EXPECT_FALSE(player.sound().exists());
    EXPECT_EQ(names.back(), "AUDIO_DID_STOP_NOTIFICATION");
    EXPECT_EQ(generator.startingBar, 0);
}

TEST_F(PlayerFixture, StopDuringGenerationDoesNothing) {
    player.setIsGenerating(true);
    player.stop();
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(PlayerFixture, StopDuringTheCountInClearsTheCountInDisplayFirst) {
    ASSERT_TRUE(player.play(QVariant()));
    playFor(1200);
    names.clear();
    infos.clear();
    player.stop();
    ASSERT_GE(names.size(), 4);
    EXPECT_EQ(names[0], "COUNT_IN_MARK_NOTIFICATION");
    EXPECT_EQ(infos[0]["COUNT_IN_STRING"].toString(), "*");
    EXPECT_EQ(names[1], "NEW_MEASURE_NOTIFICATION");
    EXPECT_EQ(infos[1]["ZVB_MARKED_CHORD_PROGRESSION"].toString(), "-| C | F |");
    EXPECT_EQ(names[2], "NEW_MEASURE_NOTIFICATION_FOR_CHORD");
    EXPECT_TRUE(infos[2].isEmpty());
    EXPECT_EQ(names.last(), "AUDIO_DID_STOP_NOTIFICATION");
    EXPECT_EQ(generator.chorusCount, 3);  // restored
}

TEST_F(PlayerFixture, TheEndOfTheSoundStopsThePlayer) {
    generator.loops = 0;
    ASSERT_TRUE(player.play(QVariant()));
    playFor(3000);
    names.clear();
    playFor(4000);  // past the 6 s of the song (and its half-second paused start)
    EXPECT_FALSE(names.contains("COUNT_IN_MARK_NOTIFICATION"));  // the count-in was over
    EXPECT_TRUE(names.contains("AUDIO_DID_STOP_NOTIFICATION"));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.sound().exists());
    EXPECT_GT(player.countInTimeMs(), 1900);
}

TEST_F(PlayerFixture, ExportRendersWithoutATimerAndEndsOnThePoll) {
    const QString path = dir.filePath("export.wav");
    player.setExportAudioFilePath(path);
    player.setLengthOfTrack(1);
    player.setPositionOfTrack(0);
    ASSERT_TRUE(player.play(QVariant()));
    EXPECT_FALSE(player.timer().isActive());
    EXPECT_FALSE(player.isPlaying());
    for (int i = 0; i < 3000 && player.positionOfTrack() < player.lengthOfTrack(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        player.updatePlaybackPosition();
    }
    EXPECT_EQ(player.lengthOfTrack(), 6000);
    EXPECT_EQ(player.positionOfTrack(), 6000);
    player.stop();
    EXPECT_EQ(QFileInfo(path).size(), 44 + 6 * 44100 * 4);
    player.updatePlaybackPosition();  // the sound is gone: still at its end
    EXPECT_EQ(player.positionOfTrack(), player.lengthOfTrack());
}

TEST_F(PlayerFixture, MixerNotificationsReachTheSound) {
    ASSERT_TRUE(player.play(QVariant()));
    center.post("PLAYER_VOLUME_CHANGE_NOTIFICATION", nullptr,
                {{"vol", QVariantMap{{"tag", 1}, {"value", 0.3}}}});
    center.post("PLAYER_FX_CHANGE_NOTIFICATION", nullptr, {{"fx", -3000.0}});
    audio::AudioSystem& system = *player.sound().system();
    EXPECT_FLOAT_EQ(system.musicChannelVolume(1), 0.3f);
    EXPECT_EQ(system.reverb()->room(), -10000.0f);
}

TEST_F(PlayerFixture, ArmedRecordingStartsAtTheFirstSound) {
    player.setIsRecording(true);
    player.setIsGenerating(true);
    ASSERT_TRUE(player.play(QVariant()));
    EXPECT_EQ(recordingsStarted, 0);
    clock.advance(500);
    EXPECT_EQ(recordingsStarted, 1);
}
