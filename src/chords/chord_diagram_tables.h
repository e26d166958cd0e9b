#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace chords {

// Guitar or ukulele table: quality key ("maj" for the major triad) -> chord key (diagram
// root, quality key unless "maj", optionally "/" and a bass: "Db", "Db^7", "F#-7/E")
// -> DiagramChoice texts in table order.
using FrettedChordTable = QMap<QString, QMap<QString, QStringList>>;

// Piano table, flat: chord key -> KeyPositionCode texts in table order.
using PianoChordTable = QMap<QString, QStringList>;

// The embedded chord table ":/chords/<name>.plist" as a property-list value; invalid
// (and logged) when it is missing or unreadable.
QVariant chordTableResource(const QString& name);

// The four chord-diagram tables, read from the embedded property lists
// ":/chords/GuitarChords.plist", "UkuleleChords", "PianoChordsOneHand" and
// "PianoChordsTwoHands" on first use and kept for the process. The first use is safe
// from several threads at once. A missing or unreadable resource gives an empty table,
// so every chord then has no diagram.
class ChordDiagramTables {
public:
    static const FrettedChordTable& guitarChords();
    static const FrettedChordTable& ukuleleChords();
    static const PianoChordTable& pianoOneHandChords();
    static const PianoChordTable& pianoTwoHandsChords();

    // The readers behind the accessors, for any property-list value. Entries of the
    // wrong type are skipped.
    static FrettedChordTable frettedTableFromPlist(const QVariant& plist);
    // The stored form: quality key -> {"forms": [steps...], root: [starts...]}. One
    // hand: the n-th start of a root plays the n-th form, under root + quality ("maj"
    // as ""). Two hands: the n-th text of a root holds starts joined by "-", each
    // playing the n-th form; a quality key "q/x" files under root + q + "/" + the note
    // of the first start of the last form, and a key beginning with "maj" loses
    // every "maj" ("maj/3" of C over E is "C/E").
    static PianoChordTable pianoTableFromPlist(const QVariant& plist, bool twoHands);
};

}  // namespace chords
