#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace ui::chords {

// Staff positions count diatonic steps in the treble clef with middle C as 1 (2 is D,
// 3 the E on the bottom line, 11 the F on the top line, 0 the B and -1 the A below
// middle C); one position is half a staff space. The bass staff is drawn one space
// lower, so a position there is the same height on the card: 1 is its bottom line (G2).

// The built-in major-scale table: for each of the 18 roots C, C#, Db, D, D#, Eb, E, F,
// F#, Gb, G, G#, Ab, A, A#, Bb, B, Cb, the treble-clef position and accidental of
// degrees 1 to 7 as ScaleGrade tokens ("Db": "b2", "b3", "4", ...). Empty for any
// other root (E#, Fb, B#, "n").
QStringList majorScaleRow(const QString& root);
// The 18 roots of the table, in its order.
const QStringList& majorScaleRoots();

// One note set on the staff.
struct StaffNote {
    QString grade;  // the ScaleGrade it came from
    int index = 0;  // its place in the structure
    int position = 0;
    int accidental = 0;  // -2 .. +2 against the natural note on the position
};

// The chord's tones (a chordStructure: grades joined by "-", lowest first) over
// `root`: degrees past 7 sound an octave up. Tokens whose degree is below 1 are
// left out.
std::vector<StaffNote> chordTonesOnStaff(const QString& chordStructure, const QString& root,
                                         bool bassClef);
// A scale's notes (a scaleStructure, degrees 1 to 7) over `root`. Tokens whose degree
// lies outside 1..7 are left out.
std::vector<StaffNote> scaleNotesOnStaff(const QString& scaleStructure, const QString& root,
                                         bool bassClef);

// Whether a note at the position lies off the staff and needs ledger lines.
bool needsLedgerLines(int position, bool bassClef);

// The note's name and octave as an engraver reads it, "Bb4", "F##5", "E2".
QString spelledNote(int position, int accidental, bool bassClef);

}  // namespace ui::chords
