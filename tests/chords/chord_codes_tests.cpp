/*
 * Pins which diagram codes chordCodes returns for an unfolded chart, and in what order. A fixture
 * fills small fingering tables, and its codes() helper turns bars and chart positions into a
 * ChordCodesInput, runs PrintedBarNumbers::calculate and hands both to chordCodes. The printed
 * numbers decide which played bars repeat a bar already drawn, so they have to be calculated from
 * the same positions before the codes are asked for. The last tests look at that numbering by
 * itself and on a parsed chart with two endings.
 */
#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include "chords/chord_codes.h"
#include "model/chart_geometry.h"
#include "model/chart_parser.h"

using namespace chords;

namespace {

model::Measure bar(std::initializer_list<const char*> symbols) {
    model::Measure measure;
    for (const char* symbol : symbols) {
        // "C7/E" -> root "C", quality "7", bass "E"
        QString text = QString::fromUtf8(symbol);
        model::Chord chord;
        const qsizetype slash = text.indexOf('/');
        // The bass has to come off before root and quality are cut, or "C/E" would get the quality
        // "/E".
        if (slash >= 0) {
            chord.inversion = text.mid(slash + 1);
            text = text.left(slash);
        }
        // An accidental in second place belongs to the root: "Bb7" splits into "Bb" and "7", "C7"
        // into "C" and "7". The size check keeps text[1] from being read on a one-letter symbol.
        const qsizetype rootLength = text.size() > 1 && (text[1] == 'b' || text[1] == '#') ? 2 : 1;
        chord.root = text.left(rootLength);
        chord.quality = text.mid(rootLength);
        measure.chords.append(chord);
    }
    return measure;
}

// Googletest builds a new fixture for each test, so input and numbers start fresh there but carry
// over between several codes() calls inside one test. context points into the fixture's own
// tables, which must stay alive as long as it is used.
class ChordCodes : public ::testing::Test {
protected:
    ChordCodes() {
        // Fretted tables are keyed by quality and then by root plus quality, where a major triad
        // uses "maj" and the bare root. Piano tables are flat, keyed by the chord's name alone.
        guitar["maj"]["C"] = QStringList{"0=x32010"};
        guitar["maj"]["F"] = QStringList{"0=133211"};
        guitar["maj"]["G"] = QStringList{"0=320003"};
        guitar["7"]["C7"] = QStringList{"0=x32310"};
        guitar["7"]["D7"] = QStringList{"0=xx0212"};
        ukulele["maj"]["C"] = QStringList{"0=0003"};
        piano["C"] = QStringList{"28-32-36"};
        twoHands["C"] = QStringList{"0-7-28-32-36"};
        context.guitar = &guitar;
        context.ukulele = &ukulele;
        context.pianoOneHand = &piano;
        context.pianoTwoHands = &twoHands;
    }

    // Every bar its own chart position unless given.
    QStringList codes(DiagramDisplay display, const QList<model::Measure>& bars,
                      QStringList positions = {}) {
        if (positions.isEmpty()) {
            for (int i = 0; i < bars.size(); ++i) {
                positions.append(QString::number(i));
            }
        }
        input.wholeSongBars = bars;
        // A count set by the test wins, which is how the outro test gets a chorus shorter than the
        // song. The count also outlives the call: after a first call with two bars, a later one
        // with a single bar still runs with 2.
        if (input.songBarCount == 0) {
            input.songBarCount = bars.size();
        }
        input.chordFontMarkCount = positions.size();
        numbers.calculate(positions, input.songBarCount);
        return chordCodes(display, input, numbers, context);
    }

    FrettedChordTable guitar, ukulele;
    PianoChordTable piano, twoHands;
    DiagramContext context;
    ChordCodesInput input;
    PrintedBarNumbers numbers;
};

}  // namespace

TEST_F(ChordCodes, OneCodePerPrintedBarThroughRepeats) {
    // { C | F } G unfolded: C F C F G; the repeated bars stand at the chart's first two.
    const QStringList result =
        codes(DiagramDisplay::Guitar, {bar({"C"}), bar({"F"}), bar({"C"}), bar({"F"}), bar({"G"})},
              {"7", "9", "7", "9", "12"});
    // Counters 2 and 3 map back to 0 and 1 through "7" and "9", so only counters 0, 1 and 4 give
    // codes.
    EXPECT_EQ(result, (QStringList{"0=x32010", "0=133211", "0=320003"}));
}

TEST_F(ChordCodes, RepeatedChordInABarCollapses) {
    // Collapsing stays inside one bar: C C gives a single code, yet the same C in the next bar
    // gets its own.
    EXPECT_EQ(codes(DiagramDisplay::Guitar, {bar({"C", "C"}), bar({"C"})}),
              (QStringList{"0=x32010", "0=x32010"}));
    EXPECT_EQ(codes(DiagramDisplay::Guitar, {bar({"C7", "D7", "C7"})}),
              (QStringList{"0=x32310", "0=xx0212", "0=x32310"}));
    // A slash chord differs from its plain chord; "**" reads as the plain triad.
    EXPECT_EQ(codes(DiagramDisplay::Guitar, {bar({"C", "C/E", "C**"})}),
              (QStringList{"0=x32010", "0=x32010", "0=x32010"}));
    // Above, C/E falls back to the fingering of C and still separates its neighbours, so chords
    // are compared and not their codes. Without it between them, C and C** merge into one.
    EXPECT_EQ(codes(DiagramDisplay::Guitar, {bar({"C", "C**"})}), (QStringList{"0=x32010"}));
}

TEST_F(ChordCodes, DisplaysAndPlaceholders) {
    // A chord without a fingering, here D, still takes its place in the list as a blank of the
    // instrument, so later codes don't shift. No bars at all also give one such blank and not an
    // empty list.
    EXPECT_EQ(codes(DiagramDisplay::Ukulele, {bar({"C"}), bar({"D"})}),
              (QStringList{"0=0003", "=xxxx"}));
    EXPECT_EQ(codes(DiagramDisplay::Piano, {bar({"C"}), bar({"D"})}),
              (QStringList{"28-32-36", ""}));
    input.pianoTwoHands = true;
    EXPECT_EQ(codes(DiagramDisplay::Piano, {bar({"C"})}), (QStringList{"0-7-28-32-36"}));

    EXPECT_EQ(codes(DiagramDisplay::Guitar, {}), (QStringList{"=xxxxxx"}));
    EXPECT_EQ(codes(DiagramDisplay::Ukulele, {}), (QStringList{"=xxxx"}));
    EXPECT_EQ(codes(DiagramDisplay::Piano, {}), (QStringList{""}));

    EXPECT_EQ(diagramDisplayForFont(2), DiagramDisplay::Guitar);
    EXPECT_EQ(diagramDisplayForFont(3), DiagramDisplay::Piano);
    EXPECT_EQ(diagramDisplayForFont(7), DiagramDisplay::Ukulele);
    EXPECT_EQ(diagramDisplayForFont(5), DiagramDisplay::Ukulele);
}

TEST_F(ChordCodes, OutroBarsDrawNoDiagrams) {
    // A chorus of four bars whose outro starts at bar 3, no stop bar, played in six bars:
    // the window [3, 6 - (4 - 3 + 1)) = [3, 4) is left out.
    input.songBarCount = 4;
    input.outroStartMeasure = 3;
    // The six bars get six different positions, so nothing drops out as a repeat; counter 3, the
    // C7 bar, is the one the window removes.
    EXPECT_EQ(codes(DiagramDisplay::Guitar,
                    {bar({"C"}), bar({"F"}), bar({"G"}), bar({"C7"}), bar({"D7"}), bar({"G"})}),
              (QStringList{"0=x32010", "0=133211", "0=320003", "0=xx0212", "0=320003"}));
}

TEST_F(ChordCodes, BarsPastTheMarksAddNothingWithoutAnOutro) {
    // Filled by hand because codes() would make the mark count equal to the number of bars. Bars 2
    // and 3 lie past the marks here and drop out.
    input.wholeSongBars = {bar({"C"}), bar({"F"}), bar({"G"}), bar({"C7"})};
    input.songBarCount = 4;
    input.chordFontMarkCount = 1;  // counters 0 and 1 are "not greater" than 1
    numbers.calculate({"0"}, 4);
    EXPECT_EQ(chordCodes(DiagramDisplay::Guitar, input, numbers, context),
              (QStringList{"0=x32010", "0=133211"}));
}

TEST(PrintedBarNumbers, FirstCounterAtEachChartPosition) {
    PrintedBarNumbers numbers;
    // Only the first five marks count. Counters 3 and 4 meet p0 and p1 again and get entries
    // pointing to 0 and 1; first appearances and the blank mark get none, which leaves two
    // entries.
    numbers.calculate({"p0", "p1", "", "p0", "p1", "p0"}, 5);
    EXPECT_EQ(numbers.measureMarkPoints().value("p0"), QString("0"));
    EXPECT_EQ(numbers.measureMarkPoints().value("p1"), QString("1"));
    EXPECT_EQ(numbers.primitiveMeasureNumbers().size(), 2);  // the sixth mark is past 5 bars
    EXPECT_EQ(numbers.primitiveMeasureNumberForBarCounter(3), 0);
    EXPECT_EQ(numbers.primitiveMeasureNumberForBarCounter(4), 1);
    EXPECT_EQ(numbers.primitiveMeasureNumberForBarCounter(2), 2);  // no position: itself
    EXPECT_EQ(numbers.primitiveMeasureNumberForBarCounter(5), 5);
    // While a loop starts at bar 3, counter 1 is bar 3 of the chart.
    EXPECT_EQ(numbers.primitiveMeasureNumberForBarCounter(1, 3), 0);
    // The loop start less one is added before the lookup: 9 + 3 - 1 = 11, which has no entry and
    // so returns itself.
    EXPECT_EQ(numbers.primitiveMeasureNumberForBarCounter(9, 3), 11);

    // With zero bars every mark is past the end, and the results of the earlier calculation must
    // be gone too.
    numbers.calculate({"p0", "p0"}, 0);
    EXPECT_TRUE(numbers.measureMarkPoints().isEmpty());
    EXPECT_TRUE(numbers.primitiveMeasureNumbers().isEmpty());
}

// A real chart with a repeat and two endings, unfolded the way the strips see it; each
// bar's chart position comes from its playback highlight.
TEST_F(ChordCodes, PrintedBarNumbersOfAChartWithRepeatsAndEndings) {
    model::Song song;
    song.chordProgression = QStringLiteral("[T44{C |F |N1G }N2C7 Z");
    model::ParseOptions options;
    options.unfoldingRepeats = true;
    const auto parse = model::createChorusArray(song, options);
    ASSERT_TRUE(parse);
    QStringList positions;
    for (const model::Measure& measure : parse->bars) {
        // A bar without a highlight gets an empty position, which the numbering leaves unmapped.
        positions.append(
            model::pointStringForMarkedChordProgression(measure.markedChordProgression.text())
                .value_or(QString()));
    }
    ASSERT_EQ(positions.size(), 6);  // C F G C F C7
    // codes() also fills numbers, so the loop that reads them has to come after it.
    const QStringList result = codes(DiagramDisplay::Guitar, parse->bars, positions);
    QList<int> printed;
    for (int counter = 0; counter < 6; ++counter) {
        printed.append(numbers.primitiveMeasureNumberForBarCounter(counter));
    }
    // C and F return at counters 3 and 4 and map to 0 and 1, while the second ending's C7 is new
    // at counter 5. Counters 0, 1, 2 and 5 therefore give the four codes.
    EXPECT_EQ(printed, (QList<int>{0, 1, 2, 0, 1, 5}));
    EXPECT_EQ(result, (QStringList{"0=x32010", "0=133211", "0=320003", "0=x32310"}));
}
