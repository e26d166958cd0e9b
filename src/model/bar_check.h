#pragma once

#include "foundation/result.h"
#include "model/beats_table.h"
#include "model/measure.h"

#include <QList>
#include <QString>

namespace model {

// Checks every bar against its meter and turns each chord's width in cells into
// its beat code, in place: 1..7 beats, 15 one and a half beats (3/4 halves), 152
// one and a half beats of the eighth-note meters. Rewrites 2/2 to 4/4 and 3/2 to
// 6/4 (and, for swing, 6/8, 9/8, 12/8 to 2/4, 3/4, 4/4); may add copies of chords
// so that one chart chord sounds as two entries (5/4 as 3 + 2 ...). Stops at the
// first failing bar (earlier bars keep their codes); the error's key is the
// localisation key and its detail the finished message.
foundation::Status checkBarsAndSetBeatCodes(QList<model::Measure>& bars, bool swing,
                                            const QString& styleDisplayName,
                                            const BeatsTable& beats);

// The chord-spacing message for a bar: "PLAYER_CHORD_SPACING_ERROR" with the bar
// number (from 1) and a picture of the bar ("|C7    F  |").
foundation::Error chordSpacingError(const model::Measure& bar, int barNumber);

// Length of a beat code in tenths of a beat (4 -> 40, 15 -> 15, 152 -> 15).
int beatCodeTenths(int code);

}  // namespace model
