#pragma once

#include "chords/chord_diagram_tables.h"
#include "chords/chord_scale_tables.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace ui::chords {

// What the chord browsers list, apart from their screens.

// The roots the diagram browsers offer: "C", "C#", "Db" ... "Bb", "B" (17).
const QStringList& diagramBrowserRoots();
// The chord-scale browser's: the same and "Cb" (18).
const QStringList& chordScaleBrowserRoots();
// "maj" and the chart's 61 qualities in the editor's order.
const QStringList& browserQualities();
// A picker row's title for a quality: "h" shown as "ø", "^" as "∆", "69" as "6/9".
QString qualityRowTitle(const QString& quality);

// The diagram table's keys of a picker choice: the quality key ("maj" for row 0) and the
// chord key (the diagram root, then the quality key unless row 0).
QString browserQualityKey(int qualityRow);
QString browserChordKey(int rootRow, int qualityRow);

// Every stored alternative of `chordKey` in `source` (chord key -> choices): first the
// plain chord's in table order, then each slash form's, each followed by "/" and its
// bass ("3=x13331/E").
QStringList chordAlternatives(const QMap<QString, QStringList>& source, const QString& chordKey);

// The guitar or ukulele browser's list for a picker choice.
QStringList frettedBrowserChoices(const ::chords::FrettedChordTable& table, int rootRow,
                                  int qualityRow);
// The piano browser's: octave duplicates dropped; one hand sorted by the keys.
QStringList pianoBrowserChoices(const ::chords::PianoChordTable& table, int rootRow, int qualityRow,
                                bool twoHands);

// True when `choices` holds `candidate` in another octave: as many keys, each equal
// modulo 14 (a "/" bass suffix counts by its leading digits).
bool chordChoicesArrayContainsOctavedChord(const QStringList& choices, const QString& candidate);

// The name a browser diagram shows: the root as listed, the quality (none for "maj"),
// "^" as "∆" and "h" as "ø"; then "/" and the bass respelled for the root when the
// choice is a slash form.
QString browserDiagramName(const QString& root, const QString& quality, const QString& bass);

// The inverse of "ScalesForChord": every scale name of "ScaleStructures" with the
// quality keys that offer it, in the table's order.
QMap<QString, QStringList> chordsForScale(const ::chords::ChordScaleTables& tables);

}  // namespace ui::chords
