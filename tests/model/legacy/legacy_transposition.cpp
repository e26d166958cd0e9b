// The transposition as it read charts before the chart lexer (the reference).
#include "legacy/legacy_chart_readers.h"

#include "model/keys.h"
#include "model/song.h"

namespace legacy {
namespace {

using model::Song;

// Gives the length of the root note at i: two when the next character is an accidental this letter
// may take, otherwise one. "B#", "E#" and "Fb" are not read as roots, so "E#7" gives 1 and its "#"
// is later copied with the quality. i must lie inside text; on the last character the answer is 1.
qsizetype rootLength(const QString& text, qsizetype i) {
    if (i + 1 >= text.size()) {
        return 1;
    }
    const QChar letter = text.at(i);
    const QChar next = text.at(i + 1);
    if ((next == u'#' && letter != u'B' && letter != u'E') || (next == u'b' && letter != u'F')) {
        return 2;
    }
    return 1;
}

}  // namespace

QString transposeChordProgression(const QString& chart, const QString& sourceKey, int semitones) {
    const QString target = model::targetKeyName(sourceKey, semitones);
    const qsizetype n = chart.size();
    QString out;
    out.reserve(n + n / 4);
    qsizetype i = 0;
    while (i < n) {
        const QChar c = chart.at(i);
        // A star and the character after it are copied as a pair, so the "A" of "*A" is not
        // transposed as a chord. When the star ends the chart, mid() returns just the star, and i
        // passes n, which ends the loop.
        if (c == u'*') {
            out.append(QStringView(chart).mid(i, 2));
            i += 2;
            continue;
        }
        // Text in "<...>" goes through whole, since its letters could pass for chord roots.
        // Without a ">" the rest of the chart counts as text.
        if (c == u'<') {
            const qsizetype close = chart.indexOf(u'>', i + 1);
            const qsizetype end = close < 0 ? n : close + 1;
            out.append(QStringView(chart).mid(i, end - i));
            i = end;
            continue;
        }
        if (!Song::isChordRoot(c)) {
            out.append(c);
            ++i;
            continue;
        }
        // "W" has no pitch to respell, but its quality and bass note still go through the steps
        // below.
        if (c == u'W') {
            out.append(c);
            ++i;
        } else {
            const qsizetype length = rootLength(chart, i);
            out.append(model::respelledNote(chart.mid(i, length), sourceKey, target, false));
            i += length;
        }
        // The quality: a free quality between two "*", or up to the next edge symbol.
        if (i < n && chart.at(i) == u'*') {
            const qsizetype close = chart.indexOf(u'*', i + 1);
            const qsizetype end = close < 0 ? n : close + 1;
            out.append(QStringView(chart).mid(i, end - i));
            i = end;
        } else {
            const qsizetype start = i;
            while (i < n && !Song::isBarLineSpaceOrEdgeSymbol(chart.at(i))) {
                ++i;
            }
            out.append(QStringView(chart).mid(start, i - start));
        }
        // A "<" is left unread, so that the next round copies the whole text.
        if (i >= n || chart.at(i) == u'<') {
            continue;
        }
        const QChar end = chart.at(i);
        out.append(end);
        ++i;
        // Only a letter makes a bass note: "C7/|" keeps its bar line.
        if (end == u'/' && i < n && chart.at(i) >= u'A' && chart.at(i) <= u'G') {
            qsizetype length = 1;
            // Unlike rootLength, this takes an accidental after whichever bass letter comes, so
            // "C/E#" hands on "E#" whole.
            if (i + 1 < n && (chart.at(i + 1) == u'#' || chart.at(i + 1) == u'b')) {
                length = 2;
            }
            out.append(model::respelledNote(chart.mid(i, length), sourceKey, target, true));
            i += length;
        }
    }
    return out;
}

}  // namespace legacy
