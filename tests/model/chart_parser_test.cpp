#include <gtest/gtest.h>

#include "model/chart_parser.h"
#include "model/chord_spelling.h"
#include "model/unfolding.h"
#include "test_support.h"

namespace model {
namespace {

using test::chordsOf;
using test::parseBars;
using test::RecordingErrorSink;
using test::songWithChart;

TEST(ChartParser, OneBarSection) {
    const auto bars = parseBars(QStringLiteral("[C7 ]"));
    ASSERT_EQ(bars.size(), 1);
    const Measure& bar = bars.first();
    EXPECT_EQ(bar.kind, u"last");
    EXPECT_EQ(bar.barLine, u"[]");
    EXPECT_EQ(bar.timeSignature, u"44");
    ASSERT_EQ(bar.chords.size(), 1);
    EXPECT_EQ(bar.chords.first().root, u"C");
    EXPECT_EQ(bar.chords.first().quality, u"7");
    EXPECT_EQ(bar.chords.first().cells, 2);
    EXPECT_EQ(bar.markedChordProgression.text(), u"[MC7 ]");
}

TEST(ChartParser, ChordsAndCells) {
    struct Case {
        const char* name;
        const char* chart;
        const char* chords;  // chordsOf, cells in parentheses after each chord
    };
    const Case cases[] = {
        {"blank widens", "[C7   |", "C7(4)"},
        {"comma shares a cell", "[C7,D7 |", "C7(1) D7(2)"},
        {"alternate chord not stored", "[C7(F7) |", "C7(2)"},
        {"repeat cells after a bar", "[F7 |p p|", "F7(2) | F7(3)"},
        {"repeat cells at the start", "|p p|", "Cn(3)"},
        {"flat root", "[Bb7 |", "Bb7(2)"},
        {"B# is B with quality #9", "[B#9 |", "B#9(2)"},
        {"Fb is F with quality b", "[Fb7 |", "Fb7(2)"},
        {"E# is E with quality #", "[E# |", "E#(2)"},
        {"free quality keeps its stars", "[C*m7 x*/E |", "C*m7 x*/E(2)"},
        {"bass with accidental", "[F#-7/C# |", "F#-7/C#(2)"},
        {"no chord", "[n C |", "Cn(2) C(2)"},
        {"invisible root takes root and quality", "[C-7 W/Bb |", "C-7(2) C-7/Bb(2)"},
        {"invisible root with new quality", "[C-7 W7 |", "C-7(2) C7(2)"},
        {"invisible root from the previous bar", "[D7 |W |", "D7(2) | D7(2)"},
        {"empty quality before blank", "[C |", "C(2)"},
        {"one-bar repeat", "[C7 |x |", "C7(2) | C7(2)"},
        {"x with no bar before is skipped", "[x C |", "C(2)"},
        {"two-bar repeat", "[C |D |r| |E |", "C(2) | D(2) | C(2) | D(2) | E(2)"},
        {"unknown characters skipped", "[C7 ?) , / > |", "C7(6)"},
        {"slash before a bar line is no bass", "[C7/|D |", "C7(1) | D(2)"},
        {"layout marks take no cells", "[C7 lsY D |", "C7(3) D(2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bars = parseBars(QString::fromUtf8(c.chart));
        QStringList out;
        for (const Measure& bar : bars) {
            QStringList chords;
            for (const Chord& chord : bar.chords) {
                chords.append(chord.description() + QStringLiteral("(%1)").arg(chord.cells));
            }
            out.append(chords.join(u' '));
        }
        EXPECT_EQ(out.join(QStringLiteral(" | ")).toStdString(), c.chords);
    }
}

TEST(ChartParser, BarsFiledOnlyWhenClosed) {
    EXPECT_EQ(chordsOf(parseBars(QStringLiteral("[C |D |E"))), u"C | D");
    const auto none = createChorusArray(songWithChart(QStringLiteral("C7 D7")), {});
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->bars.isEmpty());
}

TEST(ChartParser, KindsBarLinesAndMarks) {
    const QString chart = QStringLiteral("*A{C |D }[E |F ]G Z");
    const auto bars = parseBars(chart);
    ASSERT_EQ(bars.size(), 5);
    const char* kinds[] = {"first", "last", "first", "last", "last"};
    const char* barLines[] = {"{", "}", "[", "]", "Z"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars[i].kind.toStdString(), kinds[i]);
        EXPECT_EQ(bars[i].barLine.toStdString(), barLines[i]);
    }
    EXPECT_EQ(bars[0].rehearsalMark, u"A");
    EXPECT_EQ(bars[0].markedChordProgression.text(), u"*A{MC |D }[E |F ]G Z");
    EXPECT_EQ(bars[1].markedChordProgression.text(), u"*A{C |MD }[E |F ]G Z");
    EXPECT_EQ(bars[4].markedChordProgression.text(), u"*A{C |D }[E |F ]MG Z");
    // The bar after "Z" is not marked.
    const auto afterFinal = parseBars(QStringLiteral("[C Z D |"));
    ASSERT_EQ(afterFinal.size(), 2);
    EXPECT_TRUE(afterFinal[1].markedChordProgression.isEmpty());
}

// The written form (for the score export) keeps a bar of blank cells between two bar
// lines as a bar without chords, with its bar lines, marks and meter; playback's parse
// leaves such bars out. Bar lines with no cell between them make no bar.
TEST(ChartParser, KeepsEmptyBarsWhenAsked) {
    const QString chart =
        QStringLiteral("{T44C7   |N1F7   }|N2    |    ]*B[    |QG7   |S    ||T34   }[ ]*C[D Z");
    ParseOptions keeping;
    keeping.keepingEmptyBars = true;
    const auto kept = createChorusArray(songWithChart(chart), keeping);
    ASSERT_TRUE(kept.ok()) << kept.error().key.toStdString();
    QStringList bars;
    for (const Measure& bar : kept->bars) {
        bars.append(QStringList{chordsOf({bar}), bar.barLine, bar.endingMark, bar.rehearsalMark,
                                bar.symbol, bar.timeSignature}
                        .join(u','));
    }
    EXPECT_EQ(bars,
              (QStringList{"C7,{,,,,44", "F7,},1,,,44", ",,2,,,44", ",],,,,44", ",[,,B,,44",
                           "G7,,,,Q,44", ",,,,S,44", ",},,,,34", ",[],,,,34", "D,[Z,,C,,34"}));

    // Playback's parse: the bars with chords alone, as before; "}" may not close an
    // empty bar there.
    const auto played = createChorusArray(songWithChart(chart), {});
    ASSERT_FALSE(played.ok());
    EXPECT_EQ(played.error().key, kEmptyRepeatError);
    EXPECT_EQ(chordsOf(parseBars(QStringLiteral("{C7   |N2    |    ]*B[    |G7   Z"))), u"C7 | G7");
}

TEST(ChartParser, RehearsalMarkBeforeSectionOfFollowingSection) {
    // "*B" read in the bar opened by "]" belongs to the section "[" opens there.
    const auto bars = parseBars(QStringLiteral("*A[C ]*B[D |E |*C F |"));
    ASSERT_EQ(bars.size(), 4);
    EXPECT_EQ(bars[0].rehearsalMark, u"A");
    EXPECT_EQ(bars[1].rehearsalMark, u"B");
    EXPECT_TRUE(bars[2].rehearsalMark.isNull());
    // A mark inside a bar not opened by "[" waits for the next "[" or "{".
    EXPECT_TRUE(bars[3].rehearsalMark.isNull());
}

TEST(ChartParser, MarkerCollapsesDoubledMarkers) {
    const auto bars = parseBars(QStringLiteral("[C |MD |"));
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars[1].markedChordProgression.text(), u"[C |MD |");
}

TEST(ChartParser, SymbolsAndTimeSignatures) {
    const auto bars = parseBars(QStringLiteral("T34[C |QD |SE f|T68 G |T99A |"));
    ASSERT_EQ(bars.size(), 5);
    EXPECT_EQ(bars[0].timeSignature, u"34");
    EXPECT_EQ(bars[1].symbol, u"Q");
    EXPECT_EQ(bars[2].symbol, u"f");
    EXPECT_EQ(bars[3].timeSignature, u"68");
    EXPECT_EQ(bars[4].timeSignature, u"44");  // 99 is no time signature
    const auto pending = parseBars(QStringLiteral("[C |SD |"));
    EXPECT_EQ(pending[1].symbol, u"S");
}

TEST(ChartParser, TruncatedTokensEndTheParse) {
    const char* charts[] = {"[C |T4", "[C |*", "[C |N", "[C |<", "[C |YY", "[C |D"};
    for (const char* chart : charts) {
        SCOPED_TRACE(chart);
        EXPECT_EQ(chordsOf(parseBars(QString::fromUtf8(chart))), u"C");
    }
}

TEST(ChartParser, Transposes) {
    const auto bars = parseBars(QStringLiteral("[F#-7/C# |"), false, 2);
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars[0].chords[0].root, u"G#");
    EXPECT_EQ(bars[0].chords[0].quality, u"-7");
    EXPECT_EQ(bars[0].chords[0].inversion, u"D#");
    EXPECT_EQ(bars[0].markedChordProgression.text(), u"[MF#-7/C# |");
    // Twelve respells in the song's own key.
    EXPECT_EQ(chordsOf(parseBars(QStringLiteral("[F# |"), false, 12, QStringLiteral("F#"))), u"Gb");
    // The invisible root copies the transposed root as it is.
    EXPECT_EQ(chordsOf(parseBars(QStringLiteral("[C W |"), false, 2)), u"D D");
}

TEST(ChartParser, StaffTexts) {
    struct Case {
        const char* chart;
        const char* text;  // the first bar's text
    };
    const Case cases[] = {
        {"[C <Play 3X> |", "play 3x"},
        {"[C <*12solo> |", "solo"},
        {"[C <*1> |", "*1"},
        {"[C <Fine> |", "fine"},
        {"[C <go D.S. al Coda now> ]", "D.S. al Coda"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        const auto bars = parseBars(QString::fromUtf8(c.chart));
        ASSERT_EQ(bars.size(), 1);
        EXPECT_EQ(bars[0].text.toStdString(), c.text);
    }
}

TEST(ChartParser, RepeatCountFromStaffText) {
    struct Case {
        const char* text;
        int plays;
    };
    const Case cases[] = {{"3x", 3}, {"x3", 3}, {"150x", 100}, {"2x", 2}, {"x", 2}, {"3", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto bars =
            parseBars(QStringLiteral("{C <%1> }").arg(QString::fromUtf8(c.text)), true);
        EXPECT_EQ(bars.size(), c.plays);
    }
}

TEST(ChartParser, Results) {
    struct Case {
        const char* chart;
        ParseResults expected;
    };
    const Case cases[] = {
        {"[C |D |", {0, 0, 0, 0}},         {"[C |D |QE |", {0, 2, 2, 0}},
        {"[C |QD |E |QF |", {0, 3, 2, 0}}, {"*i[C |D |", {999, 0, 0, 0}},
        {"*i[C |*A[D |", {1, 0, 0, 0}},    {"[C |D U|", {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        const auto parse = createChorusArray(songWithChart(QString::fromUtf8(c.chart)), {});
        ASSERT_TRUE(parse.ok());
        EXPECT_EQ(parse->results.introEndMeasureNumber, c.expected.introEndMeasureNumber);
        EXPECT_EQ(parse->results.outroStartMeasureNumber, c.expected.outroStartMeasureNumber);
        EXPECT_EQ(parse->results.codaMeasureNumber, c.expected.codaMeasureNumber);
        EXPECT_EQ(parse->results.stopMeasureNumber, c.expected.stopMeasureNumber);
    }
}

TEST(ChartParser, Errors) {
    struct Case {
        const char* chart;
        const char* key;
    };
    const Case cases[] = {
        {"", kEmptyChartError},
        {"{C7 |}", kEmptyRepeatError},
        {"[W |", kInvisibleError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        for (const bool quiet : {false, true}) {
            RecordingErrorSink sink;
            ParseOptions options;
            options.forChordDiagrams = quiet;
            options.errorSink = &sink;
            const auto parse =
                createChorusArray(songWithChart(QString::fromUtf8(c.chart)), options);
            ASSERT_FALSE(parse.ok());
            EXPECT_EQ(parse.error().key.toStdString(), c.key);
            const bool shown =
                !quiet && QString::fromUtf8(c.key) != QLatin1String(kEmptyChartError);
            EXPECT_EQ(sink.keys, shown ? QStringList{QString::fromUtf8(c.key)} : QStringList{});
        }
    }
}

// A parenthesised part that holds no chord is part of the quality, read by the one
// reading of spellings; a root after "(" opens an alternate, which ends with its cell
// however it ends. Regression: "Cm(maj7)" opened an alternate that never closed, and
// every bar after it was lost to the band and to MusicXML.
TEST(ChartParser, ParenthesesInAQualityAndAlternatesLeftOpen) {
    struct Case {
        const char* name;
        const char* chart;
        const char* bars;       // chordsOf of the folded parse
        const char* qualities;  // the chart's qualities of the first bar, by the reading
    };
    const Case cases[] = {
        {"minor major", "[Cm(maj7) |D7 |G Z", "C-^7 | D7 | G", "-^7"},
        {"flat nine", "[C7(b9) |F ]", "C7b9 | F", "7b9"},
        {"dash minor", "[C-(^7) |F Z", "C-^7 | F", "-^7"},
        {"a bass after the part", "[Cm(maj7)/G |F Z", "C-^7/G | F", "-^7"},
        {"more quality after the part", "[C7(b9)sus |F Z", "C7b9sus | F", "7b9sus"},
        {"sharp eleven with a blank", "[G7(#11) C |F Z", "G7#11 C | F", "7#11 "},
        {"the alternate stays an alternate", "[C7(Db7) |F Z", "C7 | F", "7"},
        {"an alternate left open ends at its cell", "[C7(Db7 |F |G Z", "C7 | F | G", "7"},
        {"an alternate left open before a blank", "[C7(Db7 F |G Z", "C7 F | G", "7 "},
        {"a separator ends the alternate", "[C7(Db7,F7) |G Z", "C7 F7 | G", "7 7"},
        {"a parenthesis that no chord follows", "[C7( |F Z", "C7 | F", "7"},
        {"a part left open is no quality", "[C7(b9 |F Z", "C7 | F", "7"},
        // Tensions with commas or blanks between them stay in the part: one chord, one
        // cell, its bass after the part. Regression: the comma ended the quality at "7",
        // the bass became an alternate and the bar lost a cell.
        {"tensions with a comma", "[C7(b9,#11)/E   |F Z", "C7b9#11/E | F", "7b9#11"},
        {"tensions with a comma and a blank", "[C7(b9, #11) |F Z", "C7b9#11 | F", "7b9#11"},
        {"tensions with a blank", "[C7(b9 #11) |F Z", "C7b9#11 | F", "7b9#11"},
        {"tensions in another order", "[C7(#11,b9) |F Z", "C7b9#11 | F", "7b9#11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Measure> bars = parseBars(QString::fromUtf8(c.chart));
        QStringList qualities;
        for (Chord& chord : bars.first().chords) {
            chord.quality = chartQualityOf(chord.quality).value_or(chord.quality);
            qualities.append(chord.quality);
        }
        for (qsizetype i = 1; i < bars.size(); ++i) {
            for (Chord& chord : bars[i].chords) {
                chord.quality = chartQualityOf(chord.quality).value_or(chord.quality);
            }
        }
        EXPECT_EQ(chordsOf(bars).toStdString(), c.bars);
        EXPECT_EQ(qualities.join(u' ').toStdString(), c.qualities);
        EXPECT_EQ(parseBars(QString::fromUtf8(c.chart), true).size(), bars.size());
    }
}

// A two-bar repeat's second bar ends at the first bar line after the sign: a "|" of its
// own, or the line that closes the section, which then is read as usual. Regression:
// the search for a "|" ran past "]" into the next section and dropped its first bars.
TEST(ChartParser, TwoBarRepeatEndsAtTheNextBarLine) {
    struct Case {
        const char* name;
        const char* chart;
        const char* played;  // the unfolded bars
        const char* marks;   // where each bar's highlight stands: the character before "M"
    };
    const Case cases[] = {
        {"before a section end", "[T44C   |G7   |x   |r   ][C   |x   |G   |A   Z",
         "C | G7 | G7 | G7 | G7 | C | C | G | A", "[|||r[|||"},
        {"the usual form", "[C |D |r   |   |E Z", "C | D | C | D | E", "[||||"},
        {"before a repeat end", "{C |D |r }E Z", "C | D | C | D | C | D | C | D | E", "{||r{||r}"},
        {"before the final bar", "[C |D |r Z", "C | D | C | D", "[||r"},
        {"before a section start", "[C |D |r [E Z", "C | D | C | D | E", "[||r["},
        // A bar written with chords after the sign is a bar of its own: the second bar
        // stands in the sign's bar. Regression: the second bar took the chords after it
        // ("D E"), and every diagram after it was the chord before's.
        {"before a bar of chords", "[C |D |r |E |F Z", "C | D | C | D | E | F", "[||r||"},
        {"after a section's first bar", "[C |D ]*B[F |r |Bb |Eb Z", "C | D | F | D | F | Bb | Eb",
         "[|[|r||"},
        {"twice in a row", "[C |D |r |r |E Z", "C | D | C | D | C | D | E", "[||r|r|"},
        {"after a blank bar", "[C |D |  |r |E Z", "C | D | C | D | E", "[||r|"},
        {"after a meter change", "[C |D |T34E  |r  |F Z", "C | D | E | D | E | F", "[|||r|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Measure> bars = parseBars(QString::fromUtf8(c.chart), true);
        EXPECT_EQ(chordsOf(bars).toStdString(), c.played);
        QString marks;
        for (const Measure& bar : bars) {
            const QString text = bar.markedChordProgression.text();
            const qsizetype at = text.indexOf(u'M');
            marks.append(at > 0 ? text.at(at - 1) : QChar(u' '));
        }
        EXPECT_EQ(marks.toStdString(), c.marks);
    }
}

TEST(ChartParser, TwoBarRepeatCopiesChords) {
    // Regression: "r" shared the repeated bars' chord objects, so the generator's
    // rewrite of one bar's cells showed in the other.
    auto bars = parseBars(QStringLiteral("[C |D |r| |"));
    ASSERT_EQ(bars.size(), 4);
    bars[2].chords[0].cells = 7;
    bars[3].chords[0].cells = 7;
    EXPECT_EQ(bars[0].chords[0].cells, 2);
    EXPECT_EQ(bars[1].chords[0].cells, 2);
}

}  // namespace
}  // namespace model
