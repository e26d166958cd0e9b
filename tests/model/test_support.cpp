/*
 * Builds small songs from chart text, runs them through the chart parser and flattens the
 * resulting bars to one string, so that a test can compare a whole parse in a single line.
 */
#include "test_support.h"

#include <gtest/gtest.h>

namespace model::test {

Song songWithChart(const QString& chart, const QString& key) {
    Song song;
    song.title = QStringLiteral("Test");
    song.keySignature = key;
    song.chordProgression = chart;
    return song;
}

QString chordsOf(const QList<Measure>& bars) {
    QStringList out;
    for (const Measure& bar : bars) {
        QStringList chords;
        for (const Chord& chord : bar.chords) {
            chords.append(chord.description());
        }
        out.append(chords.join(u' '));
    }
    return out.join(QStringLiteral(" | "));
}

QList<Measure> parseBars(const QString& chart, bool unfold, int keyDiff, const QString& key) {
    ParseOptions options;
    options.unfoldingRepeats = unfold;
    options.keySignatureDiff = keyDiff;
    const auto parse = createChorusArray(songWithChart(chart, key), options);
    // EXPECT is used because the ASSERT macros only work in functions that return void. A failed
    // parse is recorded with its chart and error key, and the caller goes on with an empty list.
    EXPECT_TRUE(parse.ok()) << chart.toStdString() << ": "
                            << (parse.ok() ? "" : parse.error().key.toStdString());
    return parse.ok() ? parse->bars : QList<Measure>();
}

}  // namespace model::test
