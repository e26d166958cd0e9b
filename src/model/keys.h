#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace model {

// Key names and key values. A key value is 0 to 11, the semitones from C up to the
// tonic of the major key; a minor key ("A-") takes its relative major's value. 12
// stands for the number-notation display, named "123".

// Key value of a key name ("Gb" and "F#" 6, "A-" 0); unknown or empty names give 0.
int integerValueOfKeySignature(const QString& keyName);

// Written key name of a value 0 to 12: "C" ... "B" or "A-" ... "G#-"; 12 is "123".
QString nameOfKeySignatureValue(int value, bool isMinor);

// Minor when the name ends with "-".
bool isMinorKey(const QString& keyName);

// Pitch value (C = 0) of a note name: "C" and "B#" 0 ... "B" and "Cb" 11; any other
// text ("E#" too) 0.
int pitchValueOfNoteName(const QString& note);

// The note within a key: its pitch value for a major key, counted from A for a minor
// key. Minus the key's value (mod 12) it is the note's degree above the tonic.
int integerValueOfNoteName(const QString& note, const QString& keyName);

// A row of the spelling table: 12 note names, element d the note d semitones above
// the tonic of the row's key. Root rows are keyed by written key names ("C", "Eb-"),
// bass-note rows by the name with "i" appended ("Ci", "Eb-i"). Unknown names give an
// empty list.
const QStringList& transpositionRow(const QString& rowName);

// Every row name of the spelling table (48).
QStringList transpositionRowNames();

// Sharps (positive) or flats (negative) of a key's signature ("Bb" -2, "F#-" 3); none
// for any other name.
std::optional<int> fifthsForKeySignature(const QString& keyName);

// The written name of the key `semitones` above `keyName`, keeping its mode.
QString targetKeyName(const QString& keyName, int semitones);

// A note moved from sourceKey into the rows of targetKey: a root from its root row,
// a bass note from its bass-note row.
QString respelledNote(const QString& note, const QString& sourceKey, const QString& targetKey,
                      bool isBass);

// A chart token string moved up by semitones from sourceKey, every root and bass
// respelled; staff texts, rehearsal marks and everything else copied unchanged.
QString transposeChordProgression(const QString& chart, const QString& sourceKey, int semitones);

}  // namespace model
