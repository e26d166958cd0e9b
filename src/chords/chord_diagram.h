#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace chords {

// Text forms of a chord diagram:
// - position: decimal text of a whole number; "0" the open position (the diagram shows
//   the nut), any other number the fret of the diagram's first fret space, "" none.
// - FretCode: one character per string from the lowest, six for guitar (E A D G B E),
//   four for ukulele (G C E A): "x" not played, "0" open, "1".."9" the fret space
//   counted from the position.
// - DiagramChoice: position "=" FretCode, as the tables store a fingering ("3=x13331").
// - KeyPositionCode: piano keys, lowest first, in half-white-key units joined by "-"
//   (C 0, Db 1, D 2, ... B 12, plus 14 per octave of a 28-white-key keyboard from C).
inline const QString kBlankGuitarCode = QStringLiteral("xxxxxx");
inline const QString kBlankUkuleleCode = QStringLiteral("xxxx");

// Stored-choice types of the library's per-song diagram choices.
inline const QString kGuitarPersistenceType =
    QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR");
inline const QString kUkulelePersistenceType =
    QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_UKULELE");
inline const QString kPianoOneHandPersistenceType =
    QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_PIANO_ONE_HAND");
inline const QString kPianoTwoHandsPersistenceType =
    QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_PIANO_TWO_HANDS");

// One guitar or ukulele diagram.
struct GuitarChord {
    QString chordName;  // the label; null when the chart pass makes the record
    QString position = QStringLiteral("");
    QString chordCode = kBlankGuitarCode;
    quint32 chordPositionInBar = 0;  // index of the chord in its bar
    bool isUkulele = false;          // selects the ukulele table and store type

    static GuitarChord guitarChord() { return GuitarChord{}; }
    static GuitarChord ukuleleChord();

    // The chart diagram entry: position "=" code ("=xxxxxx" for a blank diagram).
    QString chartEntry() const { return position + QLatin1Char('=') + chordCode; }

    bool operator==(const GuitarChord&) const = default;
};

// One piano diagram.
struct PianoChord {
    QString chordName;                       // null after creation
    QString chordCode = QStringLiteral("");  // a KeyPositionCode, "" for none
    qint32 chordPositionInBar = 0;

    bool operator==(const PianoChord&) const = default;
};

// A DiagramChoice split at its first "=": the position text and the FretCode.
struct DiagramChoice {
    QString position;
    QString code;

    static DiagramChoice parse(const QString& choice);
};

// The fingering shown when the user chose none: the lowest position by magnitude wins;
// among equal positions above 0 the last one, among open positions the first one.
// -1 for an empty list.
int defaultFingeringIndex(const QStringList& choices);

// The stored choice when 0 <= stored < count (compared as unsigned, so a negative value
// never applies), else the default fingering.
int fingeringIndex(const QStringList& choices, std::optional<qint64> stored);

// Sets position ("%i" of the whole-number part before "=") and code from one choice.
void applyFingering(GuitarChord& record, const QString& choice);

// The piano alternatives ordered by their keys as numbers, the top key first, then the
// next one down ("9" before "10"; "0-4-8" before "1-4-8"); every distinct code stays,
// only repeats of the same text go. The piano stored-choice numbers index this order.
QStringList sortPianoChoices(const QStringList& codes);

// The stored index when 0 <= stored < count, else the middle choice (count / 2).
int pianoChoiceIndex(qsizetype count, std::optional<qint64> stored);

// The note at a key position, brought into 14..27 first: 14 "C", 15 "Db", ... 26 "B";
// "" for the no-key positions (19, 27) and positions two octave moves cannot reach.
QString nameOfNoteInPosition(int position);

// A KeyPositionCode from a start position (kept as written) and a form of semitone
// steps joined by "-": one semitone up from an E or a B (4, 12, 18, 26, 32, 40, 46)
// skips the missing black key.
QString expandPianoForm(const QString& start, const QString& form);

}  // namespace chords
