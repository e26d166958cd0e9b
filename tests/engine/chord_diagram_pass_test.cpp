// The generator's chord-diagram service run through its own pipeline, with the
// embedded diagram tables: codes per printed bar, the practice key, failures, the
// printed bar numbers and the strips' bar list.
#include "engine/midi_generator.h"
#include "foundation/notification_center.h"
#include "test_style.h"

#include <gtest/gtest.h>

namespace {

using engine::MidiGenerator;

struct Fixture {
    engine::MemorySettingsStore settings;
    engine::StyleRegistry registry;
    MidiGenerator generator{registry, settings};

    explicit Fixture(const QString& chart) {
        registry.add("TestSwing", [](engine::SettingsStore& s) {
            return std::make_unique<enginetest::TestStyle>(s, true);
        });
        setChart(chart);
        generator.setStyle("Test-Swing");
        generator.setTempo(120);
        generator.setChoruses(3);
    }
    void setChart(const QString& chart) {
        model::Song song;
        song.title = "Codes";
        song.keySignature = "C";
        song.chordProgression = chart;
        generator.setSong(song);
    }
};

constexpr const char* kC = "0=x32010";
constexpr const char* kF = "0=133211";

TEST(ChordDiagramPass, OneCodePerPrintedBarHoweverOftenItPlays) {
    Fixture f("{T44C |C |F |F }");
    f.generator.setKeySignatureDiff(0);
    f.generator.setLoopStartMeasureNumber(2);
    f.generator.setLoopEndMeasureNumber(3);
    f.generator.setLoopTimes(4);
    const QStringList codes = f.generator.generateChordCodesForFont(2);
    // Eight bars a pass: the second time through the repeat draws nothing. The pass
    // plays two choruses, whose second follows the chart's codes (the chart reads one
    // entry per drawn chord and stops there).
    ASSERT_GE(codes.size(), 5);
    EXPECT_EQ(codes.mid(0, 5), (QStringList{kC, kC, kF, kF, kC}));
    EXPECT_EQ(f.generator.chordCodesArray(), codes);
    EXPECT_FALSE(f.generator.isGeneratingChordCodes());
    // The playback settings come back as they were.
    EXPECT_EQ(f.generator.choruses(), 3);
    EXPECT_EQ(f.generator.loopStartMeasureNumber(), 2);
    EXPECT_EQ(f.generator.loopEndMeasureNumber(), 3);
    EXPECT_EQ(f.generator.loopTimes(), 4);
}

TEST(ChordDiagramPass, CodesFollowTheKeyOfThePracticeChorus) {
    Fixture d("[T44D |G Z");
    const QStringList inD = d.generator.generateChordCodesForFont(2).mid(0, 2);
    Fixture c("[T44C |F Z");
    c.generator.setKeySignatureDifferenceForPractice(2);
    EXPECT_EQ(c.generator.generateChordCodesForFont(2).mid(0, 2), inD);
    EXPECT_NE(inD.first(), kC);
    EXPECT_EQ(c.generator.keySignatureDiff(), 0);
}

// The diagrams are the chart's chords' own whether the band can play the chart or not.
// Regression: a refused chart gave the one placeholder, an all-muted grid under its first
// chord and nothing under the others.
TEST(ChordDiagramPass, AChartTheBandRefusesGetsItsChordsCodes) {
    struct Case {
        const char* name;
        const char* chart;
    };
    const Case cases[] = {
        {"a meter swing refuses", "[T38C  |F  |C  |F  Z"},
        {"five eighths", "[T58C    |F    |C    |F    Z"},
        {"seven eighths", "[T78C      |F      |C      |F      Z"},
        {"a bar its chords do not fill", "[T44C   |F   C |F   |C   ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.chart);
        f.generator.setChoruses(1);
        const QStringList codes = f.generator.generateChordCodesForFont(2);
        ASSERT_GE(codes.size(), 4);
        EXPECT_EQ(codes.mid(0, 4), (QStringList{kC, kF, kC, kF}));
        EXPECT_FALSE(codes.contains("=xxxxxx"));
        const QStringList piano = f.generator.generateChordCodesForFont(3);
        ASSERT_GE(piano.size(), 4);
        EXPECT_FALSE(piano.mid(0, 4).contains(""));
        EXPECT_NE(piano.at(0), piano.at(1));
    }
    // A chart with no chord at all has nothing to show: the mode's placeholder.
    Fixture empty("{T44 }");
    EXPECT_EQ(empty.generator.generateChordCodesForFont(2), QStringList{"=xxxxxx"});
}

TEST(ChordDiagramPass, PrintedBarNumbersOfARepeat) {
    Fixture f("{T44C |D |E |F }G Z");
    f.generator.generateChordCodesForFont(3);
    // C D E F C D E F G: the second time through stands at the first four bars.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {3, 3}, {4, 0}, {7, 3}, {8, 8}};
    for (const auto& [counter, printed] : cases) {
        SCOPED_TRACE(counter);
        EXPECT_EQ(f.generator.primitiveMeasureNumberForBarCounter(counter), printed);
    }
    f.generator.setLoopStartMeasureNumber(2);  // counters count from the loop start
    EXPECT_EQ(f.generator.primitiveMeasureNumberForBarCounter(3), 0);
}

TEST(ChordDiagramPass, ResetsAndANewSongEmptyTheCodes) {
    Fixture f("[T44C Z");
    f.generator.generateChordCodesForFont(2);
    f.generator.resetChordCodesArray();
    EXPECT_TRUE(f.generator.chordCodesArray().isEmpty());
    f.generator.generateChordCodesForFont(2);
    f.setChart("{T44C |D }");
    EXPECT_TRUE(f.generator.chordCodesArray().isEmpty());
    EXPECT_EQ(f.generator.primitiveMeasureNumberForBarCounter(2), 2);
}

TEST(ChordDiagramPass, StripsGetTwoChorusesOfBars) {
    Fixture f("{T44C |D }E Z");
    qsizetype posted = -1;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        "SONG_BARS_ARRAY_NOTIFICATION", [&](const foundation::Notification& n) {
            posted = n.userInfo.value("SONG_BARS_ARRAY_NOTIFICATION")
                         .value<QList<engine::PerformanceBar>>()
                         .size();
        });
    ASSERT_TRUE(f.generator.generateSongMeasuresArrayForChordDiagrams());
    EXPECT_EQ(posted, 2 * 5 + 1);  // C D C D E twice, then the closing bar
    EXPECT_EQ(f.generator.choruses(), 3);

    posted = -1;
    f.setChart("");
    EXPECT_FALSE(f.generator.generateSongMeasuresArrayForChordDiagrams());
    EXPECT_EQ(posted, -1);
}

}  // namespace
