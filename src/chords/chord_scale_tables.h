#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "model/chord.h"

namespace chords {

// A ScaleGrade is one note relative to a root: an optional "bb", "b", "##" or "#" and
// a degree (1 the root, 2..7 the major scale above it, 9, 11, 13 an octave higher).

// The number of a grade with every "b" and "#" removed ("b13" 13, "##4" 4, "b-1" -1).
int indexOfGrade(const QString& grade);
// -2 for "bb...", -1 for "b...", +2 for "##...", +1 for "#...", else 0.
int accidentalsForGrade(const QString& grade);

// One scale offered for a chord.
struct OfferedScale {
    QString name;        // as the tables spell it ("Dorian", "Altered")
    QStringList grades;  // ScaleGrade tokens in ascending order ("1", "2", "b3", ...)

    bool operator==(const OfferedScale&) const = default;
};

// What the chord-scale tables hold for one chord.
struct ChordScales {
    QString qualityKey;          // the tables' key: "maj", "-7", "7alt" ...
    QStringList chordGrades;     // the chord's tones as ScaleGrade tokens, lowest first
    QList<OfferedScale> scales;  // in the order offered; the first is the default
};

// The three chord-scale tables: "ChordStructures" (quality key -> grades joined by
// "-"), "ScaleStructures" (scale name -> grades joined by "-") and "ScalesForChord"
// (quality key -> scale names in the order offered).
class ChordScaleTables {
public:
    // The embedded tables (":/chords/<name>.plist"), read on first use and kept for the
    // process; safe to call from several threads. A missing or unreadable resource
    // gives an empty table, so no chord then has scales.
    static const ChordScaleTables& shared();
    // Tables from property-list values; entries of the wrong type are skipped.
    static ChordScaleTables fromPlists(const QVariant& chordStructures,
                                       const QVariant& scaleStructures,
                                       const QVariant& scalesForChord);

    // The tables' key of a chart chord: the quality through the chord-scale normaliser,
    // "maj" for the major triad; empty for a no-chord (quality "n").
    static QString qualityKey(const model::Chord& chord);

    // The chord's structure and its offered scales with their grades. None for a
    // no-chord and for a key with no scales. A name missing from "ScaleStructures"
    // is offered with no grades, so indexes keep counting the table's list.
    std::optional<ChordScales> scalesForChord(const model::Chord& chord) const;

    // Raw lookups by key or name; empty when absent.
    QString chordStructure(const QString& qualityKey) const;
    QString scaleStructure(const QString& scaleName) const;
    QStringList scaleNamesForChord(const QString& qualityKey) const;
    QStringList scaleNames() const;          // every key of "ScaleStructures"
    QStringList chordQualityKeys() const;    // every key of "ChordStructures"
    QStringList offeredQualityKeys() const;  // every key of "ScalesForChord"

private:
    QMap<QString, QString> m_chordStructures;
    QMap<QString, QString> m_scaleStructures;
    QMap<QString, QStringList> m_scalesForChord;
};

// The scale shown for a chord with `count` scales: the stored index when
// 0 <= stored < count, else the default (0).
int scaleChoiceIndex(qsizetype count, std::optional<qint64> stored);

}  // namespace chords
