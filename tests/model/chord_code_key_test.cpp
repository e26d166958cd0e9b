#include <gtest/gtest.h>

#include "model/chart_lexer.h"
#include "model/chord_code_key.h"
#include "model/marked_progression.h"

namespace model {
namespace {

// The places of a chart's bar lines that open a bar (all but the chart's end).
std::vector<qsizetype> openingBarLines(const QString& chart) {
    std::vector<qsizetype> places;
    ChartLexer lexer(chart);
    while (!lexer.atEnd()) {
        const ChartToken token = lexer.next();
        if (token.kind == ChartTokenKind::BarLine && chart.at(token.span.offset) != u'Z') {
            places.push_back(token.span.offset);
        }
    }
    return places;
}

// The diagrams' codes are made once per chart: a playing bar's mark, wherever the bar
// line that opened it stands, must not make the chart another one. A bar right after a
// closing repeat or a section's end (a second ending) is marked after that "}" or "]".
TEST(ChordCodeKey, APlayingBarsMarkLeavesTheKeyAsItWas) {
    const char* const charts[] = {
        "[T44C |F |C |G7 }N2C-7 F7 |Bb ]",
        "{T44C |F }        |N2G7 |C Z",
        "[T44C |F ][*BD-7 |G7 |C Z",
        "[T44C<|Mute> |F |C Z",
    };
    for (const char* text : charts) {
        Song song;
        song.title = QStringLiteral("Marked");
        song.chordProgression = QString::fromUtf8(text);
        const ChordCodeKey unmarked = ChordCodeKey::of(song, 2, false, 0);
        for (const qsizetype place : openingBarLines(song.chordProgression)) {
            Song playing = song;
            playing.chordProgression =
                MarkedProgression::atBarLine(song.chordProgression, place).text();
            SCOPED_TRACE(playing.chordProgression.toStdString());
            EXPECT_EQ(ChordCodeKey::of(playing, 2, false, 0).chart.toStdString(),
                      unmarked.chart.toStdString());
        }
    }
}

}  // namespace
}  // namespace model
