#pragma once

#include "model/measure.h"

#include <QList>

#include <optional>

namespace ui::chords {

class StripHost;

// What the live strips share in reading the bar notifications.

// The bar's chords, each one dropped that repeats the chord kept just before it (the
// first is compared with an empty chord): by root and quality, or also by bass note.
enum class BassNotes { Compared, Ignored };
QList<model::Chord> keptChords(const model::Measure& bar, BassNotes bass);

// A held bar of the chart's outro mapped onto the outro at the end of the whole song
// of `barCount` bars.
qint64 barOnTheWholeSongsOutro(qint64 bar, qsizetype barCount, const StripHost& host);

// The index in a bar list of `barCount` bars of an announced bar; a held bar goes
// through the outro mapping. None when there is no bar or it is out of range.
std::optional<qint64> shownBarIndex(std::optional<qint64> announced, qsizetype barCount, bool held,
                                    const StripHost& host);

}  // namespace ui::chords
