/*
 * Writes what the chart model's readers make of one chart as lines of text. chartReadersTranscript
 * first runs the layout walk once for each rule set, with a WalkEvents handler turning every event
 * into a line. It then parses the chart under twelve combinations of key, key difference and
 * folding, and last transposes it. Failed parses become text as well, so a chart that cannot be
 * parsed still gets a full transcript.
 */
#include "chart_readers_transcript.h"

#include "model/chart_layout_walk.h"
#include "model/chart_parser.h"
#include "model/keys.h"
#include "model/song.h"

#include <QStringList>

namespace chart_transcript {
namespace {

using model::ChartLayoutRules;

// Each event becomes one line of a word, a number and the two positions; the number is 0 where the
// event has none to give. The text only grows, so every walk needs a handler of its own.
class WalkEvents : public model::ChartLayoutHandler {
public:
    QString text;

    // Takes the same arguments as barLine, so only the word "hook" tells the two events apart in
    // the text.
    void barLineHook(model::ChartBarLine kind, double x, double y) override {
        add(QStringLiteral("hook"), int(kind), x, y);
    }
    void barLine(model::ChartBarLine kind, double x, double y) override {
        add(QStringLiteral("bar"), int(kind), x, y);
    }
    void cellSymbol(QChar token, double x, double y, bool small) override {
        add(QStringLiteral("cell") + token + (small ? u's' : u'l'), 0, x, y);
    }
    // The flags stand as digits after the strings. A D with quality -7 and bass G, not custom, its
    // quality present, not alternate, not small and complete gives "chord[D|-7|G|0|1001]".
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
    // The raise takes the number's place in the line, as the run does for vertical space.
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
    // The event carries no x, so a 0 fills the column and the line keeps its shape.
    void rowWrapped(double y) override { add(QStringLiteral("wrap"), 0, 0, y); }
    void walkEnded(double x, double y) override { add(QStringLiteral("end"), 0, x, y); }

private:
    // Seventeen significant digits tell any two doubles apart, so a difference in the last bit
    // shows: 0.1 is written as 0.10000000000000001.
    void add(const QString& what, int n, double x, double y) {
        text += QStringLiteral("%1 %2 %3 %4\n")
                    .arg(what)
                    .arg(n)
                    .arg(QString::number(x, 'g', 17), QString::number(y, 'g', 17));
    }
};

// Null gives ~ and empty gives a pair of quotes. The test has to be isNull, since QString's ==
// holds null and empty equal.
QString field(const QString& text) {
    return text.isNull() ? QStringLiteral("~") : u'"' + text + u'"';
}

// A bar's highlight as its difference from the chart: the lengths of the prefix and the
// suffix it shares with the chart and the text between them, so that a long chart's
// every bar does not repeat the whole chart.
QString highlight(const QString& marked, const QString& chart) {
    // Null and empty highlights skip the comparison and stay distinct through field.
    if (marked.isEmpty()) {
        return field(marked);
    }
    // With the chart "C|D|" and the marked text "C|(D)|" the prefix is 2 and the suffix 1, which
    // gives [2 1 "(D)"].
    qsizetype prefix = 0;
    while (prefix < marked.size() && prefix < chart.size() && marked[prefix] == chart[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    // Taking the prefix off both lengths keeps the suffix from counting the same characters again.
    // For the chart "AA" and the marked text "AAA" the prefix is 2, no suffix is left to match,
    // and the middle is "A".
    while (suffix < marked.size() - prefix && suffix < chart.size() - prefix &&
           marked[marked.size() - 1 - suffix] == chart[chart.size() - 1 - suffix]) {
        ++suffix;
    }
    return QStringLiteral("[%1 %2 \"%3\"]")
        .arg(prefix)
        .arg(suffix)
        .arg(marked.mid(prefix, marked.size() - prefix - suffix));
}

// Every event of one walk, positions to the last bit.
QString walkTranscript(const QString& chart, const ChartLayoutRules& rules) {
    WalkEvents events;
    model::walkChartLayout(chart, rules, events);
    return events.text;
}

// Everything a parse of `chart` gives, unset and empty fields told apart.
QString parseTranscript(const foundation::Result<model::ChartParse>& parse, const QString& chart) {
    if (!parse.ok()) {
        return "error " + parse.error().key + u'\n';
    }
    QString text = QStringLiteral("results %1 %2 %3 %4\n")
                       .arg(parse->results.introEndMeasureNumber)
                       .arg(parse->results.outroStartMeasureNumber)
                       .arg(parse->results.codaMeasureNumber)
                       .arg(parse->results.stopMeasureNumber);
    for (const model::Measure& bar : parse->bars) {
        // The fields follow each other in a fixed order without separators; the quotes and the ~
        // show where each one ends.
        text += field(bar.timeSignature) + field(bar.kind) + field(bar.barLine) +
                field(bar.rehearsalMark) + field(bar.symbol) + field(bar.endingMark) +
                field(bar.text) + highlight(bar.markedChordProgression.text(), chart) + u'\n';
        for (const model::Chord& chord : bar.chords) {
            // Chord lines are indented by two blanks under their bar and end with the chord's
            // cells.
            text += QStringLiteral("  ") + field(chord.root) + field(chord.quality) +
                    field(chord.inversion) + QString::number(chord.cells) + u'\n';
        }
    }
    return text;
}

// The walk's rule sets: the touch grid, the drawn chart, and the switches each way.
QList<ChartLayoutRules> walkRuleSets() {
    // Origin and unit differ between x and y, so positions taken along the wrong axis would show.
    // Whatever is not set here keeps its default.
    ChartLayoutRules drawn;
    drawn.originX = 3;
    drawn.originY = 5;
    drawn.unitX = 2.25;
    drawn.unitY = 1.75;
    drawn.firstCellX = 11;
    drawn.singlePrecision = true;
    drawn.markerHoldsRowAfterChord = false;
    // A grid with three of its switches turned off; the marker switch differs from the one the
    // drawn set turns off.
    ChartLayoutRules loose = ChartLayoutRules::grid(52);
    loose.markerHoldsRowAfterBlank = false;
    loose.cellSymbolsEndRows = false;
    loose.chordStartsNewRow = false;
    // The place in this list is the number in the "walk" headings, so a set added anywhere but at
    // the end renumbers the others.
    return {ChartLayoutRules::grid(38), drawn, loose};
}

}  // namespace

QString chartReadersTranscript(const QString& chart) {
    QString text;
    const QList<ChartLayoutRules> rules = walkRuleSets();
    for (qsizetype i = 0; i < rules.size(); ++i) {
        text += QStringLiteral("walk %1\n").arg(i) + walkTranscript(chart, rules[i]);
    }
    // One song serves all the parses; only its key changes between them.
    model::Song song;
    song.chordProgression = chart;
    // Parallel lists: labels[i] names the options that gave parses[i], so the two must grow
    // together.
    QStringList labels;
    QStringList parses;
    for (const char* key : {"C", "Eb-"}) {
        song.keySignature = QString::fromLatin1(key);
        for (const int diff : {0, 5, 12}) {
            for (const bool unfold : {false, true}) {
                model::ParseOptions options;
                options.keySignatureDiff = diff;
                options.unfoldingRepeats = unfold;
                options.forChordDiagrams = true;
                const QString label =
                    QStringLiteral("%1 %2 %3")
                        .arg(key)
                        .arg(diff)
                        .arg(unfold ? QStringLiteral("unfolded") : QStringLiteral("folded"));
                const QString parse =
                    parseTranscript(model::createChorusArray(song, options), chart);
                // indexOf finds the earliest equal text, and repeats are appended too, so "same
                // as" names the parse that is written out in full and not another reference. Equal
                // errors are shortened in the same way.
                const qsizetype same = parses.indexOf(parse);
                text += QStringLiteral("parse ") + label + u'\n' +
                        (same >= 0 ? QStringLiteral("same as ") + labels[same] + u'\n' : parse);
                labels.append(label);
                parses.append(parse);
            }
        }
    }
    struct Key {
        const char* name;
        int semitones;
    };
    // The shift of 0 is included, so the transcript also shows what transposing gives when no
    // semitones are asked for.
    for (const Key key : {Key{"C", 3}, Key{"Eb-", 7}, Key{"F#", 11}, Key{"Bb", 0}}) {
        text +=
            QStringLiteral("transpose %1 %2: ").arg(key.name).arg(key.semitones) +
            model::transposeChordProgression(chart, QString::fromLatin1(key.name), key.semitones) +
            u'\n';
    }
    return text;
}

}  // namespace chart_transcript
