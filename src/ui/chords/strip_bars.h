#pragma once

#include "foundation/notification_center.h"
#include "model/measure.h"

#include <QList>
#include <QVariantMap>

#include <optional>

namespace ui::chords {

class StripHost;

// What the live strips share in reading the bar notifications.

// The bar list a "SONG_BARS_ARRAY_NOTIFICATION" carries; empty when it carries none.
QList<model::Measure> announcedBars(const foundation::Notification& notification);

// The bar's chords, each one dropped that repeats the chord kept just before it (the
// first is compared with an empty chord): by root and quality, or also by bass note.
enum class BassNotes { Compared, Ignored };
QList<model::Chord> keptChords(const model::Measure& bar, BassNotes bass);

// A held bar of the chart's outro mapped onto the outro at the end of the whole song
// of `barCount` bars.
qint64 barOnTheWholeSongsOutro(qint64 bar, qsizetype barCount, const StripHost& host);

// The index in a bar list of `barCount` bars of the bar a "ZVB_BAR_NUMBER" names; a
// held bar goes through the outro mapping. None when it is not a number or out of range.
std::optional<qint64> shownBarIndex(const QVariantMap& userInfo, qsizetype barCount, bool held,
                                    const StripHost& host);

}  // namespace ui::chords
