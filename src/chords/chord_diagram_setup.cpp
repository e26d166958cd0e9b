/*
 * Finds the diagram of one chord: it spells the chord as a table key, fetches the list of choices
 * under that key, picks one and writes it into the record. The fretted tables are nested, quality
 * first and chord key second, while the piano tables are flat. DiagramContext supplies the tables,
 * the spelling and the user's stored choices, and whatever it leaves out falls back to the shared
 * tables or the default choice.
 */
#include "chords/chord_diagram_setup.h"

#include "model/chord_spelling.h"
#include "model/text_helpers.h"

namespace chords {

namespace {

const QString kMajorKey = QStringLiteral("maj");

std::optional<qint64> storedChoice(const DiagramContext& context, const QString& type,
                                   const QString& chordText) {
    // Calling an empty std::function throws, so a context without a store is answered here.
    if (!context.storedChoice) {
        return std::nullopt;
    }
    return context.storedChoice(type, chordText, context.songTitle);
}

QString slashKey(const QString& key, const model::Chord& chord, const DiagramSpelling& spelling) {
    return key + QLatin1Char('/') + spelling.rootOf(chord.inversion);
}

// A quality as musicians spell it ("m7b5", "maj7") is looked up as the chart's own; a
// free quality keeps the diagram key of its text.
QString chartDiagramQuality(const QString& quality) {
    return model::chordDiagramNormalizedQuality(model::chartQualityOf(quality).value_or(quality));
}

}  // namespace

DiagramSpelling DiagramSpelling::chart() {
    return {&model::chordDiagramNormalizedRoot, &chartDiagramQuality};
}

QString diagramChordKey(const model::Chord& chord, const DiagramSpelling& spelling) {
    QString key = spelling.rootOf(chord.root);
    if (!chord.quality.isEmpty()) {
        key += spelling.qualityOf(chord.quality);
    }
    return key;
}

std::optional<QStringList> frettedChoices(const FrettedChordTable& table, const model::Chord& chord,
                                          const DiagramSpelling& spelling) {
    // The two levels spell a major triad differently: the outer key is "maj", but the inner key is
    // the root alone, such as "Db".
    const QString qualityKey =
        chord.quality.isEmpty() ? kMajorKey : spelling.qualityOf(chord.quality);
    const auto inner = table.constFind(qualityKey);
    if (inner == table.cend()) {
        return std::nullopt;
    }
    QString key = diagramChordKey(chord, spelling);
    if (!chord.inversion.isEmpty()) {
        const QString withBass = slashKey(key, chord, spelling);
        if (inner->contains(withBass)) {
            key = withBass;
        }
    }
    // A chord absent from the inner table yields an empty list, which setupGuitarChord treats as
    // success, unlike the missing quality above.
    return inner->value(key);
}

QStringList pianoChoices(const PianoChordTable& table, const model::Chord& chord, bool twoHands,
                         const DiagramSpelling& spelling) {
    const QString key = diagramChordKey(chord, spelling);
    if (twoHands && !chord.inversion.isEmpty()) {
        const auto withBass = table.constFind(slashKey(key, chord, spelling));
        if (withBass != table.cend()) {
            return *withBass;
        }
    }
    return table.value(key);
}

bool setupGuitarChord(GuitarChord& record, model::Chord& chord, const DiagramContext& context) {
    // Must come before both the table lookup and the stored choice, since each builds its key from
    // the chord's current quality.
    if (chord.quality == QLatin1String("**")) {
        chord.quality.clear();
    }
    // Binds a reference to the chosen table without copying it; a shared table is loaded only when
    // the context has none of its own.
    const FrettedChordTable& table =
        record.isUkulele
            ? (context.ukulele ? *context.ukulele : ChordDiagramTables::ukuleleChords())
            : (context.guitar ? *context.guitar : ChordDiagramTables::guitarChords());
    const std::optional<QStringList> choices = frettedChoices(table, chord, context.spelling);
    if (!choices) {
        return false;
    }
    const std::optional<qint64> stored =
        record.isUkulele
            ? storedChoice(context, kUkulelePersistenceType, chord.descriptionNoInversion())
            : storedChoice(context, kGuitarPersistenceType, chord.description());
    const int index = fingeringIndex(*choices, stored);
    // The index is -1 when the list is empty or every position is above 100 in magnitude; the
    // record then stays blank, though the result is still true.
    if (index >= 0) {
        applyFingering(record, choices->at(index));
    }
    return true;
}

bool setupPianoChord(PianoChord& record, const model::Chord& chord, bool twoHands,
                     const DiagramContext& context) {
    const PianoChordTable& table =
        twoHands ? (context.pianoTwoHands ? *context.pianoTwoHands
                                          : ChordDiagramTables::pianoTwoHandsChords())
                 : (context.pianoOneHand ? *context.pianoOneHand
                                         : ChordDiagramTables::pianoOneHandChords());
    // Sorting has to precede the choice, because both the stored index and the middle one count in
    // sorted order.
    const QStringList choices =
        sortPianoChoices(pianoChoices(table, chord, twoHands, context.spelling));
    const std::optional<qint64> stored =
        twoHands
            ? storedChoice(context, kPianoTwoHandsPersistenceType, chord.description())
            : storedChoice(context, kPianoOneHandPersistenceType, chord.descriptionNoInversion());
    const int index = pianoChoiceIndex(choices.size(), stored);
    // With no choices the middle index is 0, which this test rejects, so the code stays as it was.
    // Three choices give index 1, four give index 2.
    if (index < choices.size()) {
        record.chordCode = choices[index];
    }
    return true;
}

}  // namespace chords
