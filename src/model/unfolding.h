#pragma once

#include "model/measure.h"

#include <QList>
#include <QString>

namespace model {

// The generator refuses longer bar lists; unfolding stops there too, so a hostile
// chart (repeat counts of 100 with jumps) cannot grow without bound.
inline constexpr qsizetype kMaxUnfoldedBars = 1000;

// Positions the parser records while it reads, as bar-list indexes; 0 is "not set"
// for fine, stop, coda and the endings. fine and coda are 1 + the bar's index.
struct JumpPositions {
    qsizetype fine = 0;
    qsizetype stop = 0;
    qsizetype segno = 0;
    qsizetype coda = 0;
    qsizetype firstEnding = 0;
    qsizetype secondEnding = 0;
};

struct UnfoldOutcome {
    // "Done" after a jump to an ending or the fine, "DoneToCoda" after one to the
    // coda, null for any other jump text.
    QString jumpText;
    // Copying would have passed maxBars; nothing was appended.
    bool tooManyBars = false;
};

// The ten jump instructions in their standard capitalisation, in the order a staff
// text is tested for them.
const QStringList& jumpInstructions();

// Appends copies of the stretch a jump replays ("D.C. al Coda" ...) and moves the
// stop mark to its copy; may give fine its default.
UnfoldOutcome unfoldSongMeasures(QList<Measure>& bars, const QString& jump,
                                 JumpPositions& positions, qsizetype maxBars = kMaxUnfoldedBars);

// At a repeat end: appends the repeated bars, once up to the first ending when one is
// set after repeatStart, else (repeatCount - 1) times; repeatCount returns to 2 unless
// the first ending was used. False, with nothing appended, when the list would pass
// maxBars.
bool unfoldRepeat(QList<Measure>& bars, qsizetype repeatStart, qsizetype firstEnding,
                  int& repeatCount, qsizetype maxBars = kMaxUnfoldedBars);

}  // namespace model
