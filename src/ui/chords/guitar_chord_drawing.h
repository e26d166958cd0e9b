#pragma once

#include "gfx/canvas.h"

#include <QString>
#include <QStringList>

namespace ui::chords {

// What one guitar or ukulele diagram shows.
struct GuitarChordDrawing {
    QString chordName;                             // turned into the label; null: no label
    QString position = QStringLiteral("");         // "0": the nut; "5": "5" by the first space
    QString chordCode = QStringLiteral("xxxxxx");  // FretCode, one character a string
    bool ukulele = false;
    bool leftHanded = false;
    bool useMForMinor = false;  // "USE_M_FOR_MINOR"
};

// The string names left to right: guitar E A D G B E, ukulele G C E A; reversed for
// left-handed players.
QStringList guitarStringNames(bool ukulele, bool leftHanded);

// Draws the diagram over (0, 0, size): the panel in the diagram colour, six (four)
// strings and six frets in white, the nut or the position number, the label on top,
// an "X" over every string not played, an "O" over every open guitar string (none on
// ukulele), a dot in the fret space of every stopped string, and the string names
// below. A code shorter than the strings counts the strings it lacks as not played.
// Left-handed drawing mirrors the right-handed diagram.
void drawGuitarChord(gfx::Canvas& canvas, gfx::Size size, const GuitarChordDrawing& chord);

}  // namespace ui::chords
