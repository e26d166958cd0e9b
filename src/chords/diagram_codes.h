#pragma once

#include <QList>
#include <QString>

namespace chords {

// One string of a FretCode (see chord_diagram.h), from the lowest string.
struct FretString {
    enum class Kind { NotPlayed, Open, Stopped };
    Kind kind = Kind::NotPlayed;
    int space = 0;  // Stopped: the fret space from the diagram's position, 0 for "1"
};

// The strings of a FretCode ("x13331"): "x" not played, "0" open, any other character
// stopped in the space it counts from "1". A code shorter than `strings` leaves the
// strings it lacks not played; a longer one is cut.
QList<FretString> fretStrings(const QString& code, int strings);

// The key positions of a KeyPositionCode ("14-18-21"), in the code's order: the whole
// number each element starts with, 0 for one without. Empty for the empty code.
QList<int> keyPositions(const QString& code);

// Odd positions are the black keys.
inline bool isBlackKey(int position) {
    return position % 2 != 0;
}

}  // namespace chords
