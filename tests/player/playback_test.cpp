/*
 * Runs a Playback on a headless audio kit with a hand-stepped clock, and checks its start, stop,
 * end, export and recording. Each test hands play() a ready-made performance and then moves time
 * itself. The fixture supplies the settings, a temporary folder and two counting callbacks, and
 * logs the posted notifications in order. Advancing the clock is enough to reach the start of the
 * sound, but a test that needs the sound to progress uses playFor(), which renders the mixer too.
 */
#include "player/playback.h"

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
using player::Playback;

namespace {

engine::Performance twoBars() {
    engine::Performance performance;
    performance.midi = twoBarsFile();
    performance.barMarks = {{4, "+M| C | F |"}, {8, "| C |M F |"}};
    performance.countInMarks = {"1=1", "2=2", "3=3", "4=*4"};
    return performance;
}

engine::GenerationRequest request(int startingBar = 0) {
    engine::GenerationRequest r;
    r.song.chordProgression = "| C | F |";
    r.song.keySignature = "C";
    r.style = "Medium Swing";
    r.tempo = 120;
    r.choruses = 3;
    r.startingBar = startingBar;
    return r;
}

struct PlaybackFixture : ::testing::Test {
    QTemporaryDir dir;
    foundation::ManualClock clock;
    // The kit keeps a pointer to the clock, so the clock is declared above it: it is built first
    // and destroyed last. The same order puts kit, center and settings ahead of playback, which
    // refers to them.
    audio::AudioKit kit{[this] {
        audio::AudioKitOptions options = headlessKit();
        options.clock = &clock;
        return options;
    }()};
    foundation::NotificationCenter center;
    QVariantMap settings;
    int recordingsStarted = 0, stops = 0;
    Playback playback{{kit, center, clock,
                       [this](const QString& key) { return settings.value(key); }, dir.path(),
                       [this] { ++recordingsStarted; }, [this] { ++stops; }}};
    QStringList names;
    std::vector<QVariantMap> infos;
    // Both lists grow together, so infos[i] belongs to names[i].
    foundation::ObserverToken token = center.addObserver(QString(), [this](const auto& n) {
        names << n.name;
        infos.push_back(n.userInfo);
    });

    // Plays `ms` of the device: the mixer renders and the main loop runs alongside.
    void playFor(int ms) {
        // Each round renders 240 stereo frames (480 floats) and advances 10 ms, which is 24000
        // frames a second. Time goes in whole steps: playFor(1200) makes 120 rounds, and 5 ms
        // would still cost a full one.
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

TEST_F(PlaybackFixture, StartsPausedAndRunsHalfASecondLater) {
    playback.setIsGenerating(true);
    playback.willGenerate();
    ASSERT_TRUE(playback.play(twoBars(), request()));
    EXPECT_TRUE(names.contains("HIDE_PLAYER_NOTIFICATION"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("song.mid")));
    EXPECT_TRUE(playback.isPaused());
    EXPECT_FALSE(playback.isPlaying());
    // 499 ms and then 1 ms pin the paused start to exactly 500 ms.
    clock.advance(499);
    EXPECT_TRUE(playback.isPaused());
    clock.advance(1);
    EXPECT_TRUE(playback.isPlaying());
    EXPECT_FALSE(playback.isGenerating());
    EXPECT_TRUE(kit.isPlaying());
    playback.playPause();
    EXPECT_TRUE(playback.isPaused());
    EXPECT_FALSE(kit.isPlaying());
}

TEST_F(PlaybackFixture, TheChorusCounterStartsAfterTheIntro) {
    struct Case {
        int startingBar, introEnd, chorusCounter;
    };
    // With an intro of 4 bars, bar 5 is the first after it and gives 1, while bar 6 gives 2. Bar
    // 12 without an intro still gives 2, and 0 counts like bar 1.
    for (const Case& c : {Case{1, 0, 1}, Case{2, 0, 2}, Case{5, 4, 1}, Case{6, 4, 2},
                          Case{12, 0, 2}, Case{0, 0, 1}}) {
        SCOPED_TRACE(c.startingBar);
        engine::Performance performance = twoBars();
        performance.introEndBar = c.introEnd;
        ASSERT_TRUE(playback.play(performance, request(c.startingBar)));
        EXPECT_EQ(playback.chorusCounter(), c.chorusCounter);
        playback.stop();
    }
}

TEST_F(PlaybackFixture, FailedGenerationStopsAndSaysSo) {
    engine::Performance failed = twoBars();
    // Empty MIDI data is how a failed generation reaches play().
    failed.midi.clear();
    playback.setIsGenerating(true);
    EXPECT_FALSE(playback.play(failed, request(3)));
    EXPECT_TRUE(playback.chordError());
    EXPECT_FALSE(playback.isGenerating());
    EXPECT_FALSE(playback.sound().exists());
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_EQ(stops, 1);  // the controller clears the start's bar and loop
}

TEST_F(PlaybackFixture, StopDuringGenerationDoesNothing) {
    playback.setIsGenerating(true);
    playback.stop();
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(stops, 0);
}

TEST_F(PlaybackFixture, StopDuringTheCountInClearsTheCountInDisplayFirst) {
    ASSERT_TRUE(playback.play(twoBars(), request()));
    // 500 ms go to the paused start, so the stop falls 700 ms into the count-in of about 2 s.
    playFor(1200);
    names.clear();
    infos.clear();
    playback.stop();
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names[0], "COUNT_IN_MARK_NOTIFICATION");
    EXPECT_EQ(infos[0]["COUNT_IN_STRING"].toString(), "*");
    EXPECT_EQ(names[1], "NEW_MEASURE_NOTIFICATION");
    EXPECT_EQ(infos[1]["ZVB_MARKED_CHORD_PROGRESSION"].toString(), "-| C | F |");
    EXPECT_EQ(names[2], "NEW_MEASURE_NOTIFICATION_FOR_CHORD");
    EXPECT_TRUE(infos[2].isEmpty());
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_EQ(stops, 1);
}

TEST_F(PlaybackFixture, TheEndOfTheSoundStopsThePlayer) {
    ASSERT_TRUE(playback.play(twoBars(), request()));
    // 2.5 s of sound puts the position past the count-in, so the names gathered from here on
    // belong to the song itself.
    playFor(3000);
    names.clear();
    playFor(4000);  // past the 6 s of the song (and its half-second paused start)
    EXPECT_FALSE(names.contains("COUNT_IN_MARK_NOTIFICATION"));  // the count-in was over
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_FALSE(playback.sound().exists());
    // Four beats at 120 bpm last 2000 ms; the bound leaves some room below that.
    EXPECT_GT(playback.countInTimeMs(), 1900);
}

TEST_F(PlaybackFixture, ExportRendersWithoutATimer) {
    // The path has to be set before play(), which then prepares an export instead of a start on
    // the device.
    playback.setExportAudioFilePath(dir.filePath("export.wav"));
    ASSERT_TRUE(playback.play(twoBars(), request()));
    EXPECT_FALSE(playback.timer().isActive());
    EXPECT_FALSE(playback.isPlaying());
    playback.stop();
}

TEST_F(PlaybackFixture, ArmedRecordingStartsAtTheFirstSound) {
    playback.setIsRecording(true);
    playback.setIsGenerating(true);
    ASSERT_TRUE(playback.play(twoBars(), request()));
    EXPECT_EQ(recordingsStarted, 0);
    // The callback belongs to the end of the paused start, not to play() itself, so the recording
    // holds no half second of silence in front.
    clock.advance(500);
    EXPECT_EQ(recordingsStarted, 1);
}
