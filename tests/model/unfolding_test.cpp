/*
 * Checks how repeats, endings and jump marks turn the written bars into the order in which they
 * are played. Most tests send a short chart through createChorusArray with unfolding switched on
 * and read the result as chord names or as bar numbers; one calls unfoldSongMeasures directly with
 * a hand-made list. Positions such as the stop bar have to follow the copies, and the total number
 * of bars has a fixed limit beyond which the parse fails.
 */
#include <gtest/gtest.h>

#include "model/chart_parser.h"
#include "model/unfolding.h"
#include "test_support.h"

namespace model {
namespace {

using test::chordsOf;
using test::parseBars;
using test::songWithChart;

TEST(Unfolding, RepeatsAndJumps) {
    struct Case {
        const char* name;
        const char* chart;
        const char* played;
    };
    // The bars are named by their chords, so the expected text shows the path. In "endings" the
    // second pass leaves out C, the first ending, and goes on to D. In "D.S. al Coda" the replay
    // starts at the bar marked "S", runs through F at the first "Q" and continues with G at the
    // second. A target that is missing changes the path: without a fine the replay runs to the
    // end, and "al 3rd" without a third ending stops before the first one.
    const Case cases[] = {
        {"endings", "{A |B |N1C }N2D |", "A | B | C | A | B | D"},
        {"plain repeat", "{A |B }C |", "A | B | A | B | C"},
        {"three plays then two", "{A <3x> }{B }", "A | A | A | B | B"},
        {"repeat count one copies nothing", "{A }", "A | A"},
        {"not unfolded without a repeat end", "{A |B |", "A | B"},
        {"D.C. al Fine", "[A |B |C |D <Fine> |E |F |G <D.C. al Fine> Z",
         "A | B | C | D | E | F | G | A | B | C | D"},
        {"D.C. al Fine without fine plays all", "[A |B <D.C. al Fine> ]", "A | B | A | B"},
        {"D.C. al 1st", "[A |B <D.C. al 1st> ]", "A | B | A | B"},
        {"D.S. al Coda", "[A |B |SC |D |E |QF <D.S. al Coda> ]QG |A7 Z",
         "A | B | C | D | E | F | C | D | E | F | G | A7"},
        {"D.S. al Fine", "[A |SB <fine> |C <D.S. al Fine> ]", "A | B | C | B"},
        {"D.C. al Coda", "[A |QB |C <D.C. al Coda> ]QD Z", "A | B | C | A | B | D"},
        {"D.C. al 2nd", "[A |B |C |D |N1E |N2F |G |A7 <D.C. al 2nd> ]",
         "A | B | C | D | E | F | G | A7 | A | B | C | D | F | G | A7"},
        {"D.S. al 2nd", "[A |SB |N1C |N2D |E <D.S. al 2nd> ]", "A | B | C | D | E | B | D | E"},
        {"D.C. al 3rd", "[A |B |N1C |N2D <D.C. al 3rd> ]", "A | B | C | D | A | B"},
        {"D.S. al 3rd", "[A |SB |N1C |N2D <D.S. al 3rd> ]", "A | B | C | D | B"},
        {"D.S. al Coda with segno after coda", "[QA |SB <D.S. al Coda> ]", "A | B"},
        {"jump at a repeat end", "{A |B <D.C. al Fine> }", "A | B | A | B | A | B | A | B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chordsOf(parseBars(QString::fromUtf8(c.chart), true)).toStdString(), c.played);
    }
}

TEST(Unfolding, WrittenBarsOnceWithoutUnfolding) {
    // The jump text stays without effect when unfolding is off, and so does the repeat.
    EXPECT_EQ(chordsOf(parseBars(QStringLiteral("{A |B }[C <D.C. al Fine> Z"))), u"A | B | C");
}

TEST(Unfolding, CopiesKeepTheWrittenBarsHighlight) {
    const auto bars = parseBars(QStringLiteral("{A |B }"), true);
    ASSERT_EQ(bars.size(), 4);
    // Bars 2 and 3 are the copies of A and B. A copy highlights the place in the chart where its
    // bar is written, which for B is the "M" before the chord, and keeps its bar line too.
    EXPECT_EQ(bars[2].markedChordProgression, bars[0].markedChordProgression);
    EXPECT_EQ(bars[3].markedChordProgression.text(), u"{A |MB }");
    EXPECT_EQ(bars[3].barLine, u"}");
}

TEST(Unfolding, JumpMarkerAndOutro) {
    // After "D.S. al Coda" the jump text is "DoneToCoda", so the second "Q" read before
    // the next closing bar line sets no outro start.
    ParseOptions options;
    options.unfoldingRepeats = true;
    const auto parse = createChorusArray(
        songWithChart(QStringLiteral("[A |B |SC |D |E |QF <D.S. al Coda> ]QG |A7 Z")), options);
    ASSERT_TRUE(parse.ok());
    EXPECT_EQ(parse->results.outroStartMeasureNumber, 0);
    // 6 is the place of G among the written bars; in the unfolded list four replayed bars come
    // before it, and it stands at 10.
    EXPECT_EQ(parse->results.codaMeasureNumber, 6);
    EXPECT_EQ(parse->bars[5].text, u"D.S. al Coda");
}

TEST(Unfolding, StopShifts) {
    struct Case {
        const char* chart;
        qsizetype stop;
    };
    // In the first row A to D are bars 0 to 3 and the replay adds A, B and C as 4 to 6, so the
    // stop on B moves from 1 to 5. In the last row the replay starts at B as bar 5, which puts the
    // copy of C at 6.
    const Case cases[] = {
        // The end mark in the replayed stretch moves to its copy.
        {"[A |UB |C <Fine> |D <D.C. al Fine> ]", 5},
        // With no fine "al Fine" does not shift.
        {"[A |UB |C <D.C. al Fine> ]", 1},
        // A stop in the first bar is never shifted.
        {"[UA |B |C <Fine> |D <D.C. al Fine> ]", 0},
        {"[A |SB |UC |QD |E <D.S. al Coda> ]F Z", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        ParseOptions options;
        options.unfoldingRepeats = true;
        const auto parse = createChorusArray(songWithChart(QString::fromUtf8(c.chart)), options);
        ASSERT_TRUE(parse.ok());
        EXPECT_EQ(parse->results.stopMeasureNumber, c.stop);
    }
}

TEST(Unfolding, DirectJumpTable) {
    // Each bar's text is its own index, so the joined texts below show directly which bars were
    // copied.
    QList<Measure> bars(8);
    for (qsizetype i = 0; i < bars.size(); ++i) {
        bars[i].text = QString::number(i);
    }
    JumpPositions positions;
    // With the endings at 4 and 5 the replay copies 0 to 3, skips bar 4 and goes on from 5, which
    // makes 15 bars out of 8.
    positions.firstEnding = 4;
    positions.secondEnding = 5;
    const UnfoldOutcome outcome =
        unfoldSongMeasures(bars, QStringLiteral("D.C. al 2nd"), positions);
    EXPECT_EQ(outcome.jumpText, u"Done");
    QStringList texts;
    for (const Measure& bar : bars) {
        texts.append(bar.text);
    }
    EXPECT_EQ(texts.join(u' '), u"0 1 2 3 4 5 6 7 0 1 2 3 5 6 7");
    // The outcome "Done" passed back in as a jump text starts no second replay.
    EXPECT_TRUE(unfoldSongMeasures(bars, QStringLiteral("Done"), positions).jumpText.isNull());
}

TEST(Unfolding, RepeatCountCapped) {
    // A single bar asked for 150 times is played 100 times.
    EXPECT_EQ(parseBars(QStringLiteral("{A <150x> }"), true).size(), 100);
}

TEST(Unfolding, BoundedBarList) {
    // Regression: repeats of 100 with jumps grew the bar list without bound.
    struct Case {
        const char* chart;
        bool ok;
    };
    // Ten bars played 100 times reach the limit exactly and pass; a single bar after them is
    // already too much. In the last row the repeat alone makes only 600 bars, but the jump would
    // replay them together with G, 1202 in total.
    const Case cases[] = {
        {"{A |B |C |D |E |F |G |A7 |B7 |C7 <100x> }", true},  // exactly 1000 bars
        {"{A |B |C |D |E |F |G |A7 |B7 |C7 <100x> }D7 |", false},
        {"{A |B |C |D |E |F |G |A7 |B7 |C7 |D7 <100x> }", false},
        {"{A |B |C |D |E |F <100x> }[G <D.C. al Fine> ]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        // A new sink for each chart keeps the keys of one case out of the next. It has to live
        // through the parse, since the options hold only its address.
        test::RecordingErrorSink sink;
        ParseOptions options;
        options.unfoldingRepeats = true;
        options.errorSink = &sink;
        const auto parse = createChorusArray(songWithChart(QString::fromUtf8(c.chart)), options);
        ASSERT_EQ(parse.ok(), c.ok);
        if (!c.ok) {
            // The error must be reported exactly once and with this key.
            EXPECT_EQ(sink.keys, QStringList{QLatin1String(kTooManyRepeatsError)});
        } else {
            EXPECT_EQ(parse->bars.size(), kMaxUnfoldedBars);
        }
    }
}

}  // namespace
}  // namespace model
