#pragma once

#include "model/song.h"

#include <QString>

namespace model {

// What a list of chord-diagram codes is made for: a song's chart drawn in one diagram
// mode. The chart view keys its codes by it and the generator's code pass makes them.
struct ChordCodeKey {
    QString title;
    QString chart;  // without the position markers of a playing bar or a selection
    QString keySignature;
    int transposition = 0;  // semitones up, 0 to 11, as the chords are shown
    int font = 0;           // 2 guitar, 3 piano, 7 ukulele
    bool twoHands = false;

    bool operator==(const ChordCodeKey&) const = default;
    static ChordCodeKey of(const Song& song, int font, bool twoHands, int transposition);
};

}  // namespace model
