// A played bar's mark carried onto the chart the page shows: every bar the band plays,
// through repeats with first and second endings wherever they stand, lands on its own bar
// of the chart, in the song's key and in a practice chorus's.
#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include "chart_highlight.h"
#include "model/chart_parser.h"
#include "model/keys.h"
#include "model/song.h"
#include "ui/song/played_bar_mark.h"

namespace song_screen_test {
namespace {

struct PlayedBarCase {
    const char* name;
    QString chart;
    QList<int> drawnBars;  // the chart's bar (from 0) of each played bar, in play order
};

// The bars of one chorus as the band plays them: the parser's unfolded bars, whose
// marks the generator hands on unchanged.
QList<QString> playedMarks(const model::Song& song) {
    model::ParseOptions options;
    options.unfoldingRepeats = true;
    const auto parse = model::createChorusArray(song, options);
    EXPECT_TRUE(parse.ok());
    QList<QString> marks;
    if (parse.ok()) {
        for (const model::Measure& bar : parse->bars) {
            marks.append(bar.markedChordProgression.text());
        }
    }
    return marks;
}

TEST(PlayedBarMark, EveryPlayedBarLandsOnItsOwnBarOfTheChart) {
    const PlayedBarCase cases[] = {
        {"a second ending right after the repeat, opening a row",
         "{T44C^7   |A-7   |D-7   |G7   |E-7   |A7   |N1D-7   |G7   }N2D-7   |G7   |C^7   "
         "|C^7   Z",
         {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 8, 9, 10, 11}},
        {"a second ending right after the repeat, in mid-row",
         "{T44C^7   |A-7   |N1D-7   }N2G7   |C^7   Z",
         {0, 1, 2, 0, 1, 3, 4}},
        {"a second ending after a bar line of its own",
         "{T44C^7   |A-7   |N1D-7   }|N2G7   |C^7   Z",
         {0, 1, 2, 0, 1, 3, 4}},
        {"a bar right after a section's end", "[T44C^7   |A-7   ]D-7   |G7   Z", {0, 1, 2, 3}},
        {"sections back to back", "*A[T44C^7   |A-7   ]*B[D-7   |G7   Z", {0, 1, 2, 3}},
        {"bar lines inside a staff text",
         "{T44C^7<a|b> |N1A-7   }N2D-7   |G7   Z",
         {0, 1, 0, 2, 3}},
    };
    for (const PlayedBarCase& c : cases) {
        SCOPED_TRACE(c.name);
        model::Song song;
        song.title = QStringLiteral("Case");
        song.keySignature = QStringLiteral("C");
        song.chordProgression = c.chart;
        const QList<QString> marks = playedMarks(song);
        ASSERT_EQ(marks.size(), c.drawnBars.size());
        for (const int semitones : {0, 5}) {
            SCOPED_TRACE(semitones);
            for (qsizetype i = 0; i < marks.size(); ++i) {
                SCOPED_TRACE(i);
                // A practice chorus plays its bars re-keyed, marks and all.
                const QString played =
                    semitones == 0 ? marks[i]
                                   : model::transposeChordProgression(marks[i], "C", semitones);
                const std::optional<QString> own =
                    ui::song::markOnOwnChart(played, song, semitones);
                ASSERT_TRUE(own.has_value()) << played.toStdString();
                EXPECT_EQ(highlightedBar(*own), c.drawnBars[i]) << own->toStdString();
                EXPECT_EQ(ui::song::chartWithoutPlayedBarMark(*own), c.chart);
            }
        }
    }
}

// A mark of another chart (the song left behind while its band still sounds) is no
// bar of this one, in its key or another.
TEST(PlayedBarMark, AMarkOfAnotherChartIsNoneOfThisOnesBars) {
    model::Song song;
    song.title = QStringLiteral("Case");
    song.keySignature = QStringLiteral("C");
    song.chordProgression = QStringLiteral("{T44C^7   |N1A-7   }N2D-7   Z");
    const QString other = QStringLiteral("{T44C^7   |N1A-7   }MN2D-9   Z");
    EXPECT_FALSE(ui::song::markOnOwnChart(other, song, 0));
    EXPECT_FALSE(ui::song::markOnOwnChart(other, song, 3));
    EXPECT_FALSE(ui::song::markOnOwnChart(
        model::transposeChordProgression(QStringLiteral("{T44C^7   |N1A-7   }MN2D-7   Z"), "C", 3),
        song, 0));
}

}  // namespace
}  // namespace song_screen_test
