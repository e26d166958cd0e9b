#pragma once

#include "model/chord.h"
#include "model/marked_progression.h"

#include <QString>

#include <iosfwd>

namespace model {

// One bar of a parsed chart. A null QString is an unset field (the bar never got
// one); an empty, non-null QString is set and empty. Unset fields read as empty.
struct Measure {
    // Two characters of a time-signature token: "44", "34", "68", "12" ...
    QString timeSignature;
    // "first", "middle" or "last": the bar's place in its section.
    QString kind;
    // The chords in order; a parsed bar holds at least one (none only when the parse
    // kept the empty bars).
    ChordList chords;
    // Section, repeat and final bar lines seen for the bar, in order ("[", "{", "]",
    // "}", "Z"). Set (empty) from the start.
    QString barLine = QStringLiteral("");
    // The character written after "*": "A" ... "D", "i" intro, "v" verse, any other.
    QString rehearsalMark;
    // "Q" coda, "S" segno or "f" fermata.
    QString symbol;
    // The character written after "N": "1", "2", "3", "0".
    QString endingMark;
    // Staff text, lower-cased, or the standard form of a jump ("D.C. al Coda" ...).
    QString text;
    // The bar's highlight in the chart text.
    MarkedProgression markedChordProgression;

    // A copy moved up by semitones (not negative) from the song's key; with
    // numberNotation the highlight text is kept as it is. 0 (mod 12) returns *this.
    Measure transposedMeasureBy(int semitones, const QString& keySignature,
                                bool numberNotation) const;

    // Diagnostic block "(BAR: ...)" with one line per field and the chord list.
    QString description() const;

    bool operator==(const Measure&) const = default;
};

void PrintTo(const Measure& measure, std::ostream* os);

}  // namespace model
