/*
 * Builds empty chart strings for the new-song templates and wraps a chosen chart in a song with
 * default fields and the first numbered title that is still free.
 */
#include "ui/library/new_song_templates.h"

#include <QSet>

namespace ui::library {
namespace {

// n blanks: n empty cells.
QString blanks(int n) {
    return QString(n, u' ');
}

// `count` bars of `cells` empty cells, each closed by a bar line.
QString bars(int count, int cells) {
    return (blanks(cells) + u'|').repeated(count);
}

}  // namespace

QList<SongTemplate> newSongTemplates() {
    // The last bar of a section is written as bare blanks, because the ], } or Z behind it does
    // the closing: bars(47, 4) plus four blanks gives 48 bars. The 96-bar chart gives each bar two
    // cells instead of four.
    return {
        {QStringLiteral("__BLANK__"), u'[' + blanks(1)},
        {QStringLiteral("__32_BARS_AABA__"), "{T44*A" + bars(6, 4) + "N1" + bars(1, 4) + blanks(4) +
                                                 u'}' + blanks(8) + "|N2" + bars(1, 4) + blanks(4) +
                                                 "][*B" + bars(7, 4) + blanks(4) + "][*A" +
                                                 bars(7, 4) + blanks(4) + u'Z'},
        {QStringLiteral("__32_BARS_ABAC__"), "*AT44{" + bars(7, 4) + blanks(4) + "]*B[N1" +
                                                 bars(7, 4) + blanks(4) + "}*C[N2" + bars(7, 4) +
                                                 blanks(4) + u'Z'},
        {QStringLiteral("__48_BARS__"), "T44[" + bars(47, 4) + blanks(4) + u'Z'},
        {QStringLiteral("__96_BARS__"), "T44[" + bars(95, 2) + blanks(2) + u'Z'},
    };
}

QString freeNewSongTitle(const QStringList& titles) {
    const QSet<QString> taken(titles.cbegin(), titles.cend());
    // The loop must end by titles.size() + 1, since the list cannot hold that many different
    // names. With "New Song 1" and "New Song 3" taken, it stops at 2.
    for (qsizetype i = 1;; ++i) {
        QString title = QStringLiteral("New Song %1").arg(i);
        if (!taken.contains(title)) {
            return title;
        }
    }
}

model::Song newSongFromTemplate(const QStringList& libraryTitles, const QString& chart) {
    model::Song song;
    song.title = freeNewSongTitle(libraryTitles);
    song.composer = QStringLiteral("Composer Unknown");
    song.style = QStringLiteral("Medium Swing");
    song.keySignature = QStringLiteral("C");
    song.timeSignature = QStringLiteral("");
    song.chordProgression = chart;
    return song;
}

}  // namespace ui::library
