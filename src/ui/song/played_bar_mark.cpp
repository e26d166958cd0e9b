#include "ui/song/played_bar_mark.h"

#include <QList>
#include <QStringView>

#include "model/chart_lexer.h"
#include "model/keys.h"

namespace ui::song {
namespace {

// The bar lines a bar's marker may follow: every one but the final "Z", which opens
// no bar.
bool opensABar(const QString& chart, const model::ChartToken& token) {
    return token.kind == model::ChartTokenKind::BarLine && chart.at(token.span.offset) != u'Z';
}

// The offsets just after each bar line that may open a bar, read as the chart's tokens:
// a "|" inside a staff text or a free quality is no bar line.
QList<qsizetype> barLineEnds(const QString& chart) {
    QList<qsizetype> ends;
    model::ChartLexer lexer(chart);
    while (!lexer.atEnd()) {
        const model::ChartToken token = lexer.next();
        if (opensABar(chart, token)) {
            ends.append(token.span.end());
        }
    }
    return ends;
}

}  // namespace

QString chartWithoutPlayedBarMark(const QString& marked) {
    QString result;
    result.reserve(marked.size());
    model::ChartLexer lexer(marked);
    bool afterBarLine = false;
    while (!lexer.atEnd()) {
        const model::ChartToken token = lexer.next();
        if (!(token.kind == model::ChartTokenKind::Marker && afterBarLine)) {
            result.append(lexer.text(token.span));
        }
        afterBarLine = opensABar(marked, token);
    }
    return result;
}

std::optional<QString> markOnOwnChart(const QString& marked, const model::Song& song,
                                      int semitones) {
    const QString plain = chartWithoutPlayedBarMark(marked);
    if (plain == song.chordProgression) {
        return marked;
    }
    if (semitones == 0 || plain != model::transposeChordProgression(song.chordProgression,
                                                                    song.keySignature, semitones)) {
        return std::nullopt;
    }
    QList<int> markedLines;  // the bar lines (counted from 0) a marker follows
    const QList<qsizetype> markedEnds = barLineEnds(marked);
    for (int line = 0; line < markedEnds.size(); ++line) {
        if (markedEnds[line] < marked.size() && marked.at(markedEnds[line]) == u'M') {
            markedLines.append(line);
        }
    }
    const QString& chart = song.chordProgression;
    const QList<qsizetype> ends = barLineEnds(chart);
    QString own;
    own.reserve(chart.size() + markedLines.size());
    qsizetype copied = 0;
    for (const int line : markedLines) {
        if (line >= ends.size()) {
            return std::nullopt;
        }
        own.append(QStringView(chart).sliced(copied, ends[line] - copied));
        own.append(u'M');
        copied = ends[line];
    }
    own.append(QStringView(chart).sliced(copied));
    return own;
}

}  // namespace ui::song
