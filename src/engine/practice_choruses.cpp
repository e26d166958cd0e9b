#include "engine/practice_choruses.h"

#include "engine/generation_ranges.h"
#include "model/keys.h"

#include <algorithm>

namespace engine {

int practiceChorusTempo(int tempo, int bpmPerChorus, int index) {
    return std::min(tempo + index * bpmPerChorus, kTempoRange.high);
}

namespace {

// The key chorus `index` plays in: the song's key, moved by the key difference and by
// `semitones` a chorus.
QString keyAtChorus(const QString& songKey, int keyDiff, int index, int semitones) {
    int value = model::integerValueOfKeySignature(songKey) + keyDiff + index * semitones;
    value = ((value % 12) + 12) % 12;
    return model::nameOfKeySignatureValue(value, model::isMinorKey(songKey));
}

}  // namespace

QList<PracticeChorus> practiceChoruses(const GenerationRequest& request, int tempo, int choruses) {
    QList<PracticeChorus> list;
    list.reserve(std::max(choruses, 0));
    for (int index = 0; index < choruses; ++index) {
        PracticeChorus chorus;
        if (request.practiceTempo > 0)
            chorus.tempo = practiceChorusTempo(tempo, request.practiceTempo, index);
        if (request.practiceKeys >= 1) {
            chorus.key = keyAtChorus(request.song.keySignature, request.keySignatureDiff, index,
                                     request.practiceKeys);
            // Counted up to an octave: the twelfth step is 12, the thirteenth 1.
            int difference = request.practiceKeys * index;
            while (difference > 12)
                difference -= 12;
            chorus.keyDifference = difference;
        }
        list.append(chorus);
    }
    return list;
}

}  // namespace engine
