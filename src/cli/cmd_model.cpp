// The song-model subcommands: parse, transpose, scramble, unscramble, height.
#include "cli/cli.h"

#include "foundation/localization.h"
#include "model/chart_geometry.h"
#include "model/chart_parser.h"
#include "model/error_sink.h"
#include "model/keys.h"
#include "model/zorvi_coder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace cli {
namespace {

// CHART as given, or standard input for "-" (one trailing line break dropped).
QString chartArgument(const QString& argument) {
    if (argument != QLatin1String("-")) {
        return argument;
    }
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        // The null string returned here is not reported as an error; callers go on with it as with
        // an empty chart.
        return {};
    }
    QString text = QString::fromUtf8(input.readAll());
    // The line feed goes first so that a "\r\n" ending is dropped as one break. Only one break is
    // cut: "A\n\n" keeps its first line feed.
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    if (text.endsWith(u'\r')) {
        text.chop(1);
    }
    return text;
}

// Keeps unset apart from empty: a null string becomes JSON null, while a string that is empty but
// not null stays "".
QJsonValue textValue(const QString& text) {
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// The bar's highlight without its text, which repeats the whole chart in every bar: the
// place in the document's "chordProgression" of the bar line the highlight's "M" follows.
// A highlight that is not at a bar line of that chart (none comes out of the parser
// today) keeps its text.
void addHighlight(QJsonObject& object, const model::MarkedProgression& marked,
                  const QString& chart) {
    const qsizetype at = marked.barLinePosition();
    // Bars of one parse share the chart's data: the pointer test keeps this linear.
    const bool shared = marked.chart().constData() == chart.constData() || marked.chart() == chart;
    if (at >= 0 && shared) {
        object.insert("markedBarLine", static_cast<qint64>(at));
    } else {
        // The key is written in this case too, as null, so a reader can test its value instead of
        // its presence. The full text follows only when there is a highlight to show.
        object.insert("markedBarLine", QJsonValue(QJsonValue::Null));
        if (!marked.isEmpty()) {
            object.insert("markedChordProgression", marked.text());
        }
    }
}

// `chart` must be the very chart the bar was parsed from, since the highlight is written as a
// position in it.
QJsonObject barObject(const model::Measure& bar, const QString& chart) {
    QJsonArray chords;
    for (const model::Chord& chord : bar.chords) {
        chords.append(QJsonObject{{"root", chord.root},
                                  {"quality", chord.quality},
                                  {"inversion", chord.inversion},
                                  {"cells", chord.cells}});
    }
    QJsonObject object{{"timeSignature", textValue(bar.timeSignature)},
                       {"kind", textValue(bar.kind)},
                       {"barLine", bar.barLine},
                       {"rehearsalMark", textValue(bar.rehearsalMark)},
                       {"symbol", textValue(bar.symbol)},
                       {"endingMark", textValue(bar.endingMark)},
                       {"text", textValue(bar.text)},
                       {"chords", chords}};
    addHighlight(object, bar.markedChordProgression, chart);
    return object;
}

int parseInteger(const QString& text, bool* ok) {
    return text.toInt(ok);
}

}  // namespace

int runParse(Context& context) {
    const Command& self = commandNamed("parse");
    QStringList args = context.args;
    model::ParseOptions options;
    QString chart;
    bool haveChart = false;
    // Words are consumed from the front. An option that needs a value but stands last fails its
    // own test, is no chart either because of its dash, and so ends in the usage error.
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--unfold")) {
            options.unfoldingRepeats = true;
        } else if (arg == QLatin1String("--key-diff") && !args.isEmpty()) {
            bool ok = false;
            options.keySignatureDiff = parseInteger(args.takeFirst(), &ok);
            // Both ends are allowed, so 0 and 12 pass while -1 and 13 are refused.
            if (!ok || options.keySignatureDiff < 0 || options.keySignatureDiff > 12) {
                return usageError(self, context);
            }
        } else if (!haveChart && (arg == QLatin1String("-") || !arg.startsWith(u'-'))) {
            // With "-" this reads standard input to its end at once, before the remaining words
            // are checked. A second chart word fails the haveChart test and is refused.
            chart = chartArgument(arg);
            haveChart = true;
        } else {
            return usageError(self, context);
        }
    }
    if (!haveChart) {
        return usageError(self, context);
    }
    model::Song song;
    song.keySignature = QStringLiteral("C");
    // The assignment shares the string's data with `chart` instead of copying it, as Qt strings do
    // until one is changed. That is what gives the pointer test in addHighlight its chance to
    // succeed without comparing whole charts.
    song.chordProgression = chart;
    const auto parse = model::createChorusArray(song, options);
    if (!parse.ok()) {
        return failure(context, parse.error().key, foundation::tr(parse.error().key));
    }
    QJsonArray bars;
    for (const model::Measure& bar : parse->bars) {
        bars.append(barObject(bar, chart));
    }
    const model::ParseResults& results = parse->results;
    // QJsonObject keeps its keys sorted, so the printed order follows the key names and not the
    // order written here.
    const QJsonObject document{
        {"chordProgression", chart},
        {"bars", bars},
        {"introEndMeasureNumber", static_cast<qint64>(results.introEndMeasureNumber)},
        {"outroStartMeasureNumber", static_cast<qint64>(results.outroStartMeasureNumber)},
        {"codaMeasureNumber", static_cast<qint64>(results.codaMeasureNumber)},
        {"stopMeasureNumber", static_cast<qint64>(results.stopMeasureNumber)}};
    // The compact form holds no line breaks of its own, so the whole document is one output line.
    // toJson gives UTF-8 bytes, which are decoded before they go to the text stream.
    context.out << QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact))
                << '\n';
    return kExitOk;
}

int runTranspose(Context& context) {
    const Command& self = commandNamed("transpose");
    QStringList args = context.args;
    QString key;
    int by = 0;
    bool haveBy = false;
    QString chart;
    bool haveChart = false;
    // The value after --by is taken without looking at its first character, so `--by -3` is read
    // as a number although a chart word may not start with a dash.
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--key") && !args.isEmpty()) {
            key = args.takeFirst();
        } else if (arg == QLatin1String("--by") && !args.isEmpty()) {
            by = parseInteger(args.takeFirst(), &haveBy);
            // haveBy serves as both the conversion result and the sign that --by was given.
            // Returning at once on a bad number keeps the two meanings from mixing.
            if (!haveBy) {
                return usageError(self, context);
            }
        } else if (!haveChart && (arg == QLatin1String("-") || !arg.startsWith(u'-'))) {
            chart = chartArgument(arg);
            haveChart = true;
        } else {
            return usageError(self, context);
        }
    }
    // An empty key counts as a missing one, so `--key ""` is a usage error. An empty chart is
    // accepted, because haveChart records that the word was given.
    if (key.isEmpty() || !haveBy || !haveChart) {
        return usageError(self, context);
    }
    // Down by n is up by 12 - n within the octave.
    const int up = ((by % 12) + 12) % 12;
    // A shift of -3 becomes 9 and one of 14 becomes 2. Whole octaves such as 12 or -24 reduce to 0
    // and are passed as 12, which keeps them apart from a requested shift of 0.
    context.out << model::transposeChordProgression(chart, key, up == 0 && by != 0 ? 12 : up)
                << '\n';
    return kExitOk;
}

// The single word is taken as it stands, with no option handling, so a chart that begins with a
// dash is accepted here, unlike in runParse and runTranspose.
int runScramble(Context& context) {
    if (context.args.size() != 1) {
        return usageError(commandNamed("scramble"), context);
    }
    context.out << model::ZorviCoder::nascondi(chartArgument(context.args.first())) << '\n';
    return kExitOk;
}

int runUnscramble(Context& context) {
    if (context.args.size() != 1) {
        return usageError(commandNamed("unscramble"), context);
    }
    context.out << model::ZorviCoder::sbroglia(chartArgument(context.args.first())) << '\n';
    return kExitOk;
}

int runHeight(Context& context) {
    if (context.args.size() != 1) {
        return usageError(commandNamed("height"), context);
    }
    // Fifteen significant digits keep binary rounding noise out of the output: a sum such as 0.1 +
    // 0.2 prints as 0.3.
    context.out << QString::number(model::visualHeight(chartArgument(context.args.first())), 'g',
                                   15)
                << '\n';
    return kExitOk;
}

}  // namespace cli
