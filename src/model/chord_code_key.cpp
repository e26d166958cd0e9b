#include "model/chord_code_key.h"

#include "model/text_helpers.h"

namespace model {

ChordCodeKey ChordCodeKey::of(const Song& song, int font, bool twoHands, int transposition) {
    // The playing bar and a loop selection are marked in the shown chart; they change no
    // chord, so the codes of the unmarked chart stay in use while a song plays.
    return {song.title,
            stringByRemovingPositionMarkers(song.chordProgression),
            song.keySignature,
            transposition,
            font,
            font == 3 && twoHands};
}

}  // namespace model
