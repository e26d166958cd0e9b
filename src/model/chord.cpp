/*
 * Builds a chord's text and compares chords by their text fields; neither comparison looks at
 * cells, which the defaulted operator== does.
 */
#include "model/chord.h"

#include <ostream>

namespace model {

QString Chord::description() const {
    // Without a bass the slash goes too: "C" and "-7" give "C-7", with bass "Bb" "C-7/Bb".
    if (inversion.isEmpty()) {
        return root + quality;
    }
    return root + quality + u'/' + inversion;
}

QString Chord::descriptionNoInversion() const {
    return root + quality;
}

bool Chord::isEqualToChord(const Chord& other) const {
    return root == other.root && quality == other.quality && inversion == other.inversion;
}

bool Chord::isEqualToChordIgnoreInversion(const Chord& other) const {
    return root == other.root && quality == other.quality;
}

// The width follows in parentheses, as in "C-7/Bb (4)", so chords differing only in cells print
// differently.
void PrintTo(const Chord& chord, std::ostream* os) {
    *os << chord.description().toStdString() << " (" << chord.cells << ")";
}

std::ostream& operator<<(std::ostream& os, const Chord& chord) {
    PrintTo(chord, &os);
    return os;
}

}  // namespace model
