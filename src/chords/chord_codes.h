#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "chords/chord_diagram_setup.h"
#include "model/measure.h"

namespace chords {

// The chart displays that draw chord diagrams (values of "SONG_VIEW_FONT").
enum class DiagramDisplay { Guitar = 2, Piano = 3, Ukulele = 7 };

// The display of a "SONG_VIEW_FONT" value: 2 guitar, 3 piano, anything else ukulele
// (as the chart pass treats every display that is not guitar or piano).
DiagramDisplay diagramDisplayForFont(int font);

// The single entry of a pass that yields none: "=xxxxxx" for guitar, "=xxxx" for
// ukulele, "" for piano.
QString placeholderChordCode(DiagramDisplay display);

// Whether an entry stands for no diagram: a chord the tables have none for (a free
// quality), or the placeholder. An all-muted grid or a keyboard with no key marked
// would read as a chord not to play, so no display draws one.
bool isBlankChordCode(const QString& entry);

// Printed bar numbers: each bar of the unfolded song maps to the first bar counter
// that stood at the same place of the chart.
class PrintedBarNumbers {
public:
    // chartPositions: the chart position of each chord-font bar mark, in order ("" when
    // the mark has none); only the first min(songBarCount, marks) counters count.
    void calculate(const QStringList& chartPositions, qsizetype songBarCount);
    void clear();

    // The printed number of a bar counter from 0: the counter (plus loopStart - 1
    // while a loop starts above 0), or the first counter at its chart position.
    int primitiveMeasureNumberForBarCounter(int barCounter, int loopStartMeasure = 0) const;

    // chart position -> first counter, and counter -> first counter for repeats,
    // as "%i" texts.
    const QHash<QString, QString>& measureMarkPoints() const { return m_markPoints; }
    const QHash<QString, QString>& primitiveMeasureNumbers() const { return m_primitive; }

private:
    QHash<QString, QString> m_markPoints;
    QHash<QString, QString> m_primitive;
};

// What the chart pass reads of one run of the chord-font pipeline.
struct ChordCodesInput {
    QList<model::Measure> wholeSongBars;  // the whole played song's bars
    qsizetype songBarCount = 0;           // bars of one chorus (songMeasuresArray)
    int outroStartMeasure = 0;            // 0: no outro
    int stopMeasure = 0;                  // 0: no stop bar
    qsizetype chordFontMarkCount = 0;     // entries of the chord-font bar marks
    bool pianoTwoHands = false;           // "PLAYER_PIANO_CHORDS_TWO_HANDS"
};

// One entry per drawn chord, in performance order: a bar contributes when it lies
// outside the outro window, is not past the chord-font marks (without an outro) and
// is the first visit of its chart position; within a bar a chord equal to the previous
// one (root, quality and bass) adds nothing. Guitar and ukulele entries are position
// "=" code, piano entries the bare key positions. No entry at all gives the single
// placeholder of the display.
QStringList chordCodes(DiagramDisplay display, const ChordCodesInput& input,
                       const PrintedBarNumbers& numbers, const DiagramContext& context);

}  // namespace chords
