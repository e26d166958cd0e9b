#pragma once

#include <QString>
#include <QVarLengthArray>

#include <iosfwd>

namespace model {

// One chord of a bar as the chart writes it.
struct Chord {
    // "A" to "G" with an optional "#" or "b"; "C" for a no-chord.
    QString root;
    // As written after the root ("-7", "^7", "sus"); "*text*" for a free quality with
    // both stars; "n" for a no-chord; empty for a plain major triad.
    QString quality;
    // Bass note written after "/", empty when none.
    QString inversion;
    // After parsing: the chord's width in chart cells (1 for the symbol, +1 for each
    // following blank or "p"). The generator's bar check later rewrites it in place
    // with a beat code. 0 while unset.
    int cells = 0;

    // The chord symbol as written: root, quality, then "/" and the bass when there is one.
    // The chord-diagram choices of a song are stored under this name.
    QString description() const;
    // Root followed by quality.
    QString descriptionNoInversion() const;

    // Root, quality and bass all equal.
    bool isEqualToChord(const Chord& other) const;
    bool isEqualToChordIgnoreInversion(const Chord& other) const;

    // A copy moved up by semitones (not negative) from the song's key (spelled as in keys.h).
    Chord transposedChordBy(int semitones, const QString& defaultKeySignature) const;

    bool operator==(const Chord&) const = default;
};

// The chords of one bar. Nearly every bar holds one or two, which then live inside the
// bar itself: a parse allocates nothing per bar for them.
using ChordList = QVarLengthArray<Chord, 2>;

// Prints the chord's description, so a failing test shows "Cm7/Bb".
void PrintTo(const Chord& chord, std::ostream* os);
std::ostream& operator<<(std::ostream& os, const Chord& chord);

}  // namespace model

// Three texts and a count: moving one by memcpy is sound, and it lets a bar's chord
// list move without a move constructor per chord.
Q_DECLARE_TYPEINFO(model::Chord, Q_RELOCATABLE_TYPE);
