/*
 * Moves chords and bars to another key on copies: a bar has each chord respelled for the target
 * key, then its marked text rewritten by the same shift.
 */
#include "model/chord.h"
#include "model/keys.h"
#include "model/measure.h"

namespace model {

Chord Chord::transposedChordBy(int semitones, const QString& defaultKeySignature) const {
    const QString target = targetKeyName(defaultKeySignature, semitones);
    Chord copy = *this;
    copy.root = respelledNote(root, defaultKeySignature, target, false);
    if (!inversion.isEmpty()) {
        copy.inversion = respelledNote(inversion, defaultKeySignature, target, true);
    }
    return copy;
}

Measure Measure::transposedMeasureBy(int semitones, const QString& keySignature,
                                     bool numberNotation) const {
    // Whole octaves are dropped first: 14 becomes 2, while 12 becomes 0 and returns the bar
    // unchanged.
    while (semitones > 11) {
        semitones -= 12;
    }
    if (semitones == 0) {
        return *this;
    }
    Measure copy = *this;
    copy.chords.clear();
    for (const Chord& chord : chords) {
        copy.chords.append(chord.transposedChordBy(semitones, keySignature));
    }
    // Number notation keeps its marked text, though the chords above have still moved.
    if (!numberNotation) {
        copy.markedChordProgression = MarkedProgression(
            transposeChordProgression(markedChordProgression.text(), keySignature, semitones));
    }
    return copy;
}

}  // namespace model
