#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "chords/chord_diagram.h"
#include "chords/chord_diagram_tables.h"
#include "model/chord.h"

namespace chords {

// How the diagram tables spell a chart chord: the chord-name helpers of the model
// (diagram root: "C#" -> "Db" ...; diagram quality: "^" -> "^7" ...). A missing
// function leaves the text as it is.
struct DiagramSpelling {
    std::function<QString(const QString&)> root;
    std::function<QString(const QString&)> quality;

    QString rootOf(const QString& text) const { return root ? root(text) : text; }
    QString qualityOf(const QString& text) const { return quality ? quality(text) : text; }

    // The chart's own spelling rules (chordDiagramNormalizedRoot and
    // chordDiagramNormalizedQuality of the model).
    static DiagramSpelling chart();
};

// The per-song stored choice: (store type, chord text, song title) -> the index the
// user chose, or nothing. The library's chord-diagram persistence answers it.
using StoredDiagramChoice = std::function<std::optional<qint64>(
    const QString& type, const QString& chordText, const QString& songTitle)>;

// What a diagram set-up needs besides the chord.
struct DiagramContext {
    const FrettedChordTable* guitar = nullptr;   // nullptr: the shared table
    const FrettedChordTable* ukulele = nullptr;  // nullptr: the shared table
    const PianoChordTable* pianoOneHand = nullptr;
    const PianoChordTable* pianoTwoHands = nullptr;
    DiagramSpelling spelling;
    StoredDiagramChoice storedChoice;  // empty: nothing stored
    QString songTitle;
};

// The table key of a chart chord: diagram root, then the diagram quality unless the
// quality is empty ("Db", "Db^7").
QString diagramChordKey(const model::Chord& chord, const DiagramSpelling& spelling);

// The guitar or ukulele choice list of a chord: the inner table of the quality key
// ("maj" for the empty quality), the slash form key + "/" + bass when the table has it,
// else the plain chord key. Nothing when the quality has no inner table; an empty list
// when the chord is missing.
std::optional<QStringList> frettedChoices(const FrettedChordTable& table, const model::Chord& chord,
                                          const DiagramSpelling& spelling);

// The piano choice list (not yet sorted): one hand by the plain key; two hands by the
// slash form when the table has it, else the plain key.
QStringList pianoChoices(const PianoChordTable& table, const model::Chord& chord, bool twoHands,
                         const DiagramSpelling& spelling);

// Fills position and code of a guitar or ukulele record from the tables and the
// song's stored choice. A chord with the empty free quality "**" becomes a major triad
// (the chord itself changes). false when the quality has no table entry; the record
// then keeps its blank diagram.
bool setupGuitarChord(GuitarChord& record, model::Chord& chord, const DiagramContext& context);

// Fills the code of a piano record: the choices sorted by sortPianoChoices, then the
// stored index or the middle choice. Always true.
bool setupPianoChord(PianoChord& record, const model::Chord& chord, bool twoHands,
                     const DiagramContext& context);

}  // namespace chords
