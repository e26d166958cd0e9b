// The readers that moved onto model::ChartLexer against their frozen earlier forms
// (tests/model/legacy): the fuzz corpus, the Exercises and random charts must give the
// same results, event for event and character for character.
// ZORVI_COMPARE_CHARTS=1000000 runs a million random charts (the default is 5,000).
#include "legacy/legacy_chart_readers.h"
#include "model/chart_samples.h"

#include "model/chart_layout_walk.h"
#include "model/keys.h"
#include "model/song.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using model::ChartLayoutRules;

// Every event of a walk, positions to the last bit.
class Transcript : public model::ChartLayoutHandler {
public:
    QString text;

    void barLineHook(model::ChartBarLine kind, double x, double y) override {
        add(QStringLiteral("hook"), int(kind), x, y);
    }
    void barLine(model::ChartBarLine kind, double x, double y) override {
        add(QStringLiteral("bar"), int(kind), x, y);
    }
    void cellSymbol(QChar token, double x, double y, bool small) override {
        add(QStringLiteral("cell") + token + (small ? u's' : u'l'), 0, x, y);
    }
    void chord(const model::ChartChordToken& c, double x, double y) override {
        add(QStringLiteral("chord[%1|%2|%3|%4|%5%6%7%8]")
                .arg(c.root, c.quality, c.bass)
                .arg(c.custom)
                .arg(c.qualityPresent)
                .arg(c.alternate)
                .arg(c.small)
                .arg(c.complete),
            0, x, y);
    }
    void rehearsalMark(QChar letter, double x, double y) override {
        add(QStringLiteral("mark") + letter, 0, x, y);
    }
    void ending(QChar digit, double x, double y) override {
        add(QStringLiteral("N") + digit, 0, x, y);
    }
    void navigationSymbol(QChar token, double x, double y) override {
        add(QStringLiteral("nav") + token, 0, x, y);
    }
    void timeSignature(const QString& pair, double x, double y) override {
        add(QStringLiteral("T") + pair, 0, x, y);
    }
    void staffText(const QString& staff, int raise, double x, double y) override {
        add(QStringLiteral("<") + staff + QStringLiteral(">"), raise, x, y);
    }
    void positionMarker(double x, double y) override { add(QStringLiteral("M"), 0, x, y); }
    void sizeMark(QChar token, double x, double y) override {
        add(QStringLiteral("size") + token, 0, x, y);
    }
    void verticalSpace(int run, double x, double y) override {
        add(QStringLiteral("Y"), run, x, y);
    }
    void endSymbol(double x, double y) override { add(QStringLiteral("U"), 0, x, y); }
    void rowWrapped(double y) override { add(QStringLiteral("wrap"), 0, 0, y); }
    void walkEnded(double x, double y) override { add(QStringLiteral("end"), 0, x, y); }

private:
    void add(const QString& what, int n, double x, double y) {
        text += QStringLiteral("%1 %2 %3 %4\n")
                    .arg(what)
                    .arg(n)
                    .arg(QString::number(x, 'g', 17), QString::number(y, 'g', 17));
    }
};

// A text with its null-ness: the parser tells unset fields from empty ones.
QString field(const QString& text) {
    return text.isNull() ? QStringLiteral("(null)") : u'"' + text + u'"';
}

// Everything a parse gives, with unset and empty fields told apart.
QString transcript(const foundation::Result<model::ChartParse>& parse) {
    if (!parse.ok()) {
        return "error " + parse.error().key;
    }
    QString text = QStringLiteral("results %1 %2 %3 %4\n")
                       .arg(parse->results.introEndMeasureNumber)
                       .arg(parse->results.outroStartMeasureNumber)
                       .arg(parse->results.codaMeasureNumber)
                       .arg(parse->results.stopMeasureNumber);
    for (const model::Measure& bar : parse->bars) {
        text += field(bar.timeSignature) + field(bar.kind) + field(bar.barLine) +
                field(bar.rehearsalMark) + field(bar.symbol) + field(bar.endingMark) +
                field(bar.text) + field(bar.markedChordProgression.text()) + u'\n';
        for (const model::Chord& chord : bar.chords) {
            text += QStringLiteral("  ") + field(chord.root) + field(chord.quality) +
                    field(chord.inversion) + QString::number(chord.cells) + u'\n';
        }
    }
    return text;
}

// The walk's rule sets: the touch grid, the drawn chart, and the switches each way.
std::vector<ChartLayoutRules> ruleSets() {
    ChartLayoutRules drawn;
    drawn.originX = 3;
    drawn.originY = 5;
    drawn.unitX = 2.25;
    drawn.unitY = 1.75;
    drawn.firstCellX = 11;
    drawn.singlePrecision = true;
    drawn.markerHoldsRowAfterChord = false;
    ChartLayoutRules loose = ChartLayoutRules::grid(52);
    loose.markerHoldsRowAfterBlank = false;
    loose.cellSymbolsEndRows = false;
    loose.chordStartsNewRow = false;
    return {ChartLayoutRules::grid(38), drawn, loose};
}

// Returns a failure description, empty when old and new agree.
std::string compare(const QString& chart, long* parsed = nullptr) {
    for (const ChartLayoutRules& rules : ruleSets()) {
        Transcript before;
        Transcript after;
        legacy::walkChartLayout(chart, rules, before);
        model::walkChartLayout(chart, rules, after);
        if (before.text != after.text) {
            return "walk differs\n--- before\n" + before.text.toStdString() + "--- after\n" +
                   after.text.toStdString();
        }
    }
    model::Song song;
    song.chordProgression = chart;
    for (const char* key : {"C", "Eb-"}) {
        song.keySignature = QString::fromLatin1(key);
        for (const int diff : {0, 5, 12}) {
            for (const bool unfold : {false, true}) {
                model::ParseOptions options;
                options.keySignatureDiff = diff;
                options.unfoldingRepeats = unfold;
                options.forChordDiagrams = true;
                const auto newParse = model::createChorusArray(song, options);
                const QString before = transcript(legacy::createChorusArray(song, options));
                const QString after = transcript(newParse);
                if (parsed != nullptr && newParse.ok() && !newParse->bars.isEmpty()) {
                    ++*parsed;
                }
                if (before != after) {
                    return "parse differs\n--- before\n" + before.toStdString() + "--- after\n" +
                           after.toStdString();
                }
            }
        }
    }
    struct Key {
        const char* name;
        int semitones;
    };
    for (const Key key : {Key{"C", 3}, Key{"Eb-", 7}, Key{"F#", 11}, Key{"Bb", 0}}) {
        const QString before = legacy::transposeChordProgression(chart, key.name, key.semitones);
        const QString after = model::transposeChordProgression(chart, key.name, key.semitones);
        if (before != after) {
            return "transposition differs: " + before.toStdString() + " / " + after.toStdString();
        }
    }
    return {};
}

TEST(ChartReadersCompare, CorpusAndExercisesReadAsBefore) {
    const QStringList charts = chart_samples::corpusCharts();
    ASSERT_GT(charts.size(), 100);
    for (const QString& chart : charts) {
        const std::string problem = compare(chart);
        ASSERT_EQ(problem, "") << chart.toStdString();
    }
}

TEST(ChartReadersCompare, RandomChartsReadAsBefore) {
    bool ok = false;
    long count = qEnvironmentVariableIntValue("ZORVI_COMPARE_CHARTS", &ok);
    if (!ok || count <= 0) {
        count = 5000;
    }
    chart_samples::RandomCharts charts(20261215);
    long parsed = 0;
    for (long i = 0; i < count; ++i) {
        const QString chart = charts.next();
        const std::string problem = compare(chart, &parsed);
        ASSERT_EQ(problem, "") << "chart " << i << ": " << chart.toStdString();
    }
    // Twelve parses a chart: enough of them must give bars for the parser to be compared.
    EXPECT_GT(parsed, count * 12 / 4) << "of " << count * 12 << " parses";
}

}  // namespace
