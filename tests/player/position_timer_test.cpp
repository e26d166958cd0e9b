/*
 * Checks when and in what order PositionTimer announces count-in marks, bars, choruses and elapsed
 * time. The fixture builds a plan, run() starts the timer with a position derived from a manual
 * clock, and advancing that clock fires the ticks. An observer stamps each notification with the
 * time since startMs, and the tests filter that record by name. Some tests change startMs or
 * channelGone in mid-run to make the position jump back or the channel vanish.
 */
#include "player/position_timer.h"

#include "engine/practice_choruses.h"
#include "foundation/clock.h"
#include "foundation/notification_center.h"

#include <gtest/gtest.h>

using player::PositionTimer;

namespace {

struct Posted {
    QString name;
    QVariantMap info;
    // Clock time since the run's start, on the same scale as the position the timer is given, so
    // it can be compared with beat times directly.
    qint64 atMs;
};

// A song at 120 bpm: a one-bar count-in (beats 1 to 4), then `choruses` choruses of
// two 4/4 bars each; the first bar of each chorus is marked with "+".
struct TimerFixture : ::testing::Test {
    foundation::NotificationCenter center;
    foundation::ManualClock clock;
    PositionTimer timer{center, clock};
    std::vector<Posted> posted;
    foundation::ObserverToken token;
    qint64 startMs = 0;
    int ends = 0;
    bool channelGone = false;

    void SetUp() override {
        token = center.addObserver(QString(), [this](const foundation::Notification& n) {
            posted.push_back({n.name, n.userInfo, clock.nowMs() - startMs});
        });
    }

    PositionTimer::Plan plan(int choruses = 3) {
        PositionTimer::Plan p;
        p.tempo = 120;
        p.countInMarks = {"1=1", "2=2", "3=3", "4=*4"};
        for (int c = 0; c < choruses; ++c) {
            // Beats count from 0 here and the count-in takes 0 to 3, so chorus c starts at beat 4
            // + 8c and its second bar at 8 + 8c: 4, 8, 12 and 16 for two choruses.
            p.barMarks.push_back({4.0 + 8 * c, QStringLiteral("+M| C | F |")});
            p.barMarks.push_back({8.0 + 8 * c, QStringLiteral("| C |M F |")});
        }
        p.choruses = choruses;
        p.chordProgression = "| C | F |";
        // The sound ends where one more chorus would start: one chorus ends at beat 12, 6000 ms at
        // 500 ms a beat, and three end at beat 28, 14000 ms. A test that changes the tempo
        // afterwards keeps this length unless it sets its own.
        p.lengthMs = uint32_t(PositionTimer::timeOfBeat(4.0 + 8 * choruses, 120));
        return p;
    }

    // The plan's choruses as the generator plays them with these practice settings.
    static void practise(PositionTimer::Plan& p, int bpmPerChorus, int semitonesPerChorus,
                         const QString& key = QStringLiteral("C")) {
        engine::GenerationRequest request;
        request.song.keySignature = key;
        request.practiceTempo = bpmPerChorus;
        request.practiceKeys = semitonesPerChorus;
        // Works from the plan's tempo and number of choruses, so both must be final before this is
        // called.
        p.practice = engine::practiceChoruses(request, p.tempo, p.choruses);
    }

    void run(PositionTimer::Plan p, qint64 forMs = 60000) {
        // Taken before start(), since the position callback and the observer both subtract it; a
        // value left from an earlier run would make the new one begin in mid-song.
        startMs = clock.nowMs();
        timer.start(
            std::move(p),
            [this] {
                // The position follows the clock one to one. The fields are read at each call, not
                // copied, which lets a test move startMs or set channelGone while the timer runs.
                return PositionTimer::Position{!channelGone, false,
                                               uint32_t(clock.nowMs() - startMs)};
            },
            [this] { ++ends; });
        clock.advance(forMs);
    }

    std::vector<Posted> named(const char* name) const {
        // Copies in posting order, so the result stays valid when posted grows or is cleared.
        std::vector<Posted> out;
        for (const Posted& p : posted)
            if (p.name == name)
                out.push_back(p);
        return out;
    }
    QStringList chorusTexts() const {
        QStringList out;
        for (const Posted& p : named("CHORUS_MARK_NOTIFICATION"))
            out << p.info["CHORUS_TEXT"].toString();
        return out;
    }
};

}  // namespace

TEST_F(TimerFixture, CountInMarksFollowTheClicksAtFiveMilliseconds) {
    run(plan(), 2000);
    const auto marks = named("COUNT_IN_MARK_NOTIFICATION");
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].info["COUNT_IN_STRING"].toString(), "1");
    // Beat 1 falls at 0 ms and its mark comes once the position is past 50 ms, found by a 5 ms
    // poll: at most 55. Beat 3, at 1000 ms, gives 1050 to 1055 in the same way.
    EXPECT_GT(marks[0].atMs, 50);
    EXPECT_LE(marks[0].atMs, 55);
    EXPECT_GT(marks[2].atMs, 1050);  // beat 3
    EXPECT_LE(marks[2].atMs, 1055);
    EXPECT_EQ(marks[3].info["COUNT_IN_STRING"].toString(), "*4");
    EXPECT_EQ(marks[3].info["COUNT_IN_MARKS_ARRAY"].toStringList().size(), 4);
    // Beat 4 falls at 1500 ms, so the count-in is over before the 2000 ms run ends and the timer
    // has changed to its slow interval.
    EXPECT_EQ(timer.countInCounter(), PositionTimer::kCountInOver);
    EXPECT_EQ(timer.intervalMs(), PositionTimer::kSlowIntervalMs);
}

TEST_F(TimerFixture, BarsAreAnnouncedAHundredMillisecondsAhead) {
    // Long enough for both bars, at 2000 and 4000 ms, and short of the song's end at 6000 ms.
    run(plan(1), 5000);
    const auto bars = named("NEW_MEASURE_NOTIFICATION");
    const auto chords = named("NEW_MEASURE_NOTIFICATION_FOR_CHORD");
    ASSERT_EQ(bars.size(), 2u);
    // Bar at beat 4 (2000 ms): once p > 1900, on the 0.1 s ticks after the count-in.
    EXPECT_GT(bars[0].atMs, 1900);
    EXPECT_LE(bars[0].atMs, 2000);
    EXPECT_GT(bars[1].atMs, 3900);  // beat 8: 4000 ms
    EXPECT_LE(bars[1].atMs, 4000);
    EXPECT_EQ(bars[0].info["ZVB_MARKED_CHORD_PROGRESSION"].toString(), "+M| C | F |");
    ASSERT_EQ(chords.size(), 2u);
    // Bar numbers count from 0, so the second bar carries 1.
    EXPECT_EQ(chords[1].info["ZVB_BAR_NUMBER"].toInt(), 1);
    // The recorded count-in time falls in the same window as the first bar's announcement.
    EXPECT_GT(timer.countInTimeMs(), 1900);
    EXPECT_LE(timer.countInTimeMs(), 2000);

    // In one tick: the chorus mark for the strips, the strips' bar, then the chart's.
    QStringList order;
    // Notifications of one tick carry the same atMs, which picks out the first bar's tick; the
    // elapsed time is left out because it comes on other ticks too.
    for (const Posted& p : posted)
        if (p.atMs == bars[0].atMs && p.name != "MIDI_PLAYER_NOTIFICATION")
            order << p.name;
    EXPECT_EQ(order, (QStringList{"CHORUS_MARK_NOTIFICATION_FOR_CHORD",
                                  "NEW_MEASURE_NOTIFICATION_FOR_CHORD", "CHORUS_MARK_NOTIFICATION",
                                  "NEW_MEASURE_NOTIFICATION"}));
}

TEST_F(TimerFixture, ElapsedAndTotalEveryTickAndTheEndStopsThePlayer) {
    // The default 60 s run goes far beyond the 6 s song, so a single end also shows that the end
    // is not reported again.
    run(plan(1));
    const auto elapsed = named("MIDI_PLAYER_NOTIFICATION");
    ASSERT_FALSE(elapsed.empty());
    EXPECT_EQ(elapsed.front().info["TOTAL"].toULongLong(), 6000u);
    // The last elapsed time stays below the length: the tick that finds the end does not post a
    // time of 6000 or more.
    EXPECT_LT(elapsed.back().info["ELAPSED"].toULongLong(), 6000u);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(TimerFixture, ChorusLabels) {
    struct Case {
        const char* name;
        int loopTimes, practiceTempo, practiceKeys, tempo;
        QString key;
        QStringList labels;
        std::vector<int> keyDiffs;
    };
    // The practice tempo or key stands before the chorus count, and the last chorus reads Final.
    // From 355 bpm in steps of 10, the 365 and 375 are both held at 360. Steps of 2 semitones from
    // Bb give C and D, with differences 0, 2 and 4. In a loop one sign replaces the count.
    const std::vector<Case> cases = {
        {"plain", 0, 0, 0, 120, "C", {"1/3", "2/3", "Final"}, {0, 0, 0}},
        {"loop", 2, 0, 0, 120, "C", {"↺", "↺", "↺"}, {0, 0, 0}},
        {"practice tempo",
         0,
         10,
         0,
         120,
         "C",
         {"120bpm 1/3", "130bpm 2/3", "140bpm Final"},
         {0, 0, 0}},
        {"tempo capped",
         0,
         10,
         0,
         355,
         "C",
         {"355bpm 1/3", "360bpm 2/3", "360bpm Final"},
         {0, 0, 0}},
        {"practice keys", 0, 0, 2, 120, "Bb", {"Bb 1/3", "C 2/3", "D Final"}, {0, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one timer and one record, so without this the labels of earlier cases
        // would be counted again.
        posted.clear();
        PositionTimer::Plan p = plan(3);
        p.loopTimes = c.loopTimes;
        // Must come before practise(), which starts from this tempo. The length stays at 14000 ms;
        // the faster tempos only bring marks forward, so all three choruses are still reached.
        p.tempo = c.tempo;
        practise(p, c.practiceTempo, c.practiceKeys, c.key);
        run(p);
        EXPECT_EQ(chorusTexts(), c.labels);
        std::vector<int> diffs;
        for (const Posted& n : named("CHORUS_MARK_NOTIFICATION"))
            diffs.push_back(n.info["PRACTICE_KEYDIFF"].toInt());
        EXPECT_EQ(diffs, c.keyDiffs);
        // A loop posts no elapsed time, while the other cases do.
        EXPECT_EQ(named("MIDI_PLAYER_NOTIFICATION").empty(), c.loopTimes != 0);
    }
}

TEST_F(TimerFixture, PracticeKeyDifferenceWrapsAfterTwelve) {
    PositionTimer::Plan p = plan(14);
    practise(p, 0, 1);
    run(p, 120000);
    const auto marks = named("CHORUS_MARK_NOTIFICATION");
    ASSERT_EQ(marks.size(), 14u);
    // Twelve semitones up is reported as 12, not 0; one chorus later, 13 comes back as 1.
    EXPECT_EQ(marks[12].info["PRACTICE_KEYDIFF"].toInt(), 12);
    EXPECT_EQ(marks[13].info["PRACTICE_KEYDIFF"].toInt(), 1);
}

TEST_F(TimerFixture, PracticeTempoMovesTheLaterChorusesMarksEarlier) {
    // The file speeds up by 60 bpm a chorus: the second chorus plays at 180 bpm.
    PositionTimer::Plan p = plan(2);
    practise(p, 60, 0);
    // Replaces the 10000 ms that plan() works out for a steady 120 bpm; it still lies after the
    // last bar at 7333 ms, so all four bars are announced.
    p.lengthMs = 8000;
    run(p, 20000);
    const auto bars = named("NEW_MEASURE_NOTIFICATION");
    ASSERT_EQ(bars.size(), 4u);
    // The first chorus at 120 bpm: its bars at 2000 and 4000 ms, the second chorus
    // starts at beat 12, 6000 ms; its second bar 4 beats at 180 bpm later: 7333 ms.
    EXPECT_GT(bars[2].atMs, 5900);
    EXPECT_LE(bars[2].atMs, 6000);
    EXPECT_GT(bars[3].atMs, 7233);
    EXPECT_LE(bars[3].atMs, 7333);
}

TEST_F(TimerFixture, LowCpuModePostsOnlyElapsedAndCountIn) {
    PositionTimer::Plan p = plan(2);
    p.lowCpuMode = true;
    run(p, 9000);
    for (const Posted& n : posted)
        EXPECT_TRUE(n.name == "MIDI_PLAYER_NOTIFICATION" || n.name == "COUNT_IN_MARK_NOTIFICATION")
            << n.name.toStdString();
    // Bars at 2000, 4000, 6000 and 8000 ms pass within the 9000 ms run: the index moves on through
    // all four although none is posted.
    EXPECT_EQ(timer.barMarksCounter(), 4);
    EXPECT_GT(timer.countInTimeMs(), 0);
}

TEST_F(TimerFixture, WirelessOffsetHoldsElapsedAtZeroAndEndsEarlier) {
    PositionTimer::Plan p = plan(1);
    p.countInMarks.clear();
    p.barMarks.clear();
    p.lengthMs = 60000;
    p.airPlayOffsetMs = 2000;
    run(p, 1990);
    // At 1990 ms the shifted position would be -10, which is reported as 0.
    EXPECT_EQ(named("MIDI_PLAYER_NOTIFICATION").back().info["ELAPSED"].toULongLong(), 0u);
    EXPECT_EQ(timer.intervalMs(), PositionTimer::kFastIntervalMs);  // no count-in: 5 ms on
    // The shifted position reaches 58000 as the sound's own reaches its end.
    clock.advance(60000 - 1990 - 10);
    // The sound is at 59990 ms here, 57990 after the shift; 20 ms more takes it to 60010 and past
    // its end.
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(named("MIDI_PLAYER_NOTIFICATION").back().info["ELAPSED"].toULongLong(), 57990u);
    clock.advance(20);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimerFixture, VanishedChannelIsTheEnd) {
    run(plan(3), 3000);
    EXPECT_EQ(ends, 0);
    channelGone = true;
    // The song has 11 s left, so an end within these 200 ms can only come from the missing
    // channel.
    clock.advance(200);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(TimerFixture, PositionGoingBackRestartsTheBarIndex) {
    run(plan(2), 5000);
    EXPECT_EQ(timer.barMarksCounter(), 2);
    // The position falls from 5000 to 100 ms and is 200 after the advance, well before the first
    // bar is due, so the index must be back at 0 and not at 1.
    startMs = clock.nowMs() - 100;  // the sound starts over
    clock.advance(100);
    EXPECT_EQ(timer.barMarksCounter(), 0);
}
