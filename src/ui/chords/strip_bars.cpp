/*
 * Reduces a bar's chords to the changes worth drawing, and turns an announced bar number into an
 * index in the whole song's bar list. shownBarIndex checks the range and sends held bars through
 * barOnTheWholeSongsOutro.
 */
#include "ui/chords/strip_bars.h"

#include "ui/chords/strip_host.h"

namespace ui::chords {

QList<model::Chord> keptChords(const model::Measure& bar, BassNotes bass) {
    QList<model::Chord> kept;
    model::Chord previous;
    for (const model::Chord& chord : bar.chords) {
        const bool repeats = bass == BassNotes::Compared
                                 ? chord.isEqualToChord(previous)
                                 : chord.isEqualToChordIgnoreInversion(previous);
        if (!repeats) {
            kept.append(chord);
            previous = chord;
        }
    }
    return kept;
}

// Bars before the outro, or in a chart without one, come back unchanged. With an outro from 33, 40
// chorus bars and 104 in the song, bar 35 becomes 99, or 98 when the stop measure is 0.
qint64 barOnTheWholeSongsOutro(qint64 bar, qsizetype barCount, const StripHost& host) {
    const int outro = host.outroStartMeasureNumber();
    if (outro == 0 || static_cast<quint64>(bar) < static_cast<quint64>(outro))
        return bar;
    const qint64 lastOne = host.stopMeasureNumber() == 0 ? 1 : 0;
    return bar - host.chorusBarCount() + barCount - lastOne;
}

std::optional<qint64> shownBarIndex(std::optional<qint64> announced, qsizetype barCount, bool held,
                                    const StripHost& host) {
    // As unsigned, a negative bar becomes huge, so one comparison rejects both ends.
    const auto inRange = [barCount](qint64 b) {
        return static_cast<quint64>(b) < static_cast<quint64>(barCount);
    };
    if (!announced || !inRange(*announced))
        return std::nullopt;
    qint64 bar = *announced;
    if (held) {
        bar = barOnTheWholeSongsOutro(bar, barCount, host);
        // The mapping can move a valid bar out of the list, hence the second check.
        if (!inRange(bar))
            return std::nullopt;
    }
    return bar;
}

}  // namespace ui::chords
