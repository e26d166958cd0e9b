/*
 * Builds the diagnostic text of a bar and gives it to a stream.
 */
#include "model/measure.h"

#include <ostream>

namespace model {

QString Measure::description() const {
    QString chordList;
    for (const Chord& chord : chords) {
        chordList += QStringLiteral("\n\t") + chord.description();
    }
    // The nine texts are filled in by one arg() call, so a "%1" inside a staff text is printed as
    // it is, not replaced by a later value.
    return QStringLiteral(
               "(BAR:\n\tTime Signature:\t%1\n\tKind:\t\t%2\n\tBar Line:\t%3\n"
               "\tRehearsal Mark:\t%4\n\tSymbol:\t\t%5\n\tEnding Mark:\t%6\n"
               "\ttext:\t\t%7\n\tMarked Chord Progression:\t%8\n\tChords:%9\n)")
        .arg(timeSignature, kind, barLine, rehearsalMark, symbol, endingMark, text,
             markedChordProgression.text(), chordList);
}

void PrintTo(const Measure& measure, std::ostream* os) {
    *os << measure.description().toStdString();
}

}  // namespace model
