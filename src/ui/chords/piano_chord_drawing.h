#pragma once

#include "gfx/canvas.h"

#include <QString>

namespace ui::chords {

// What one piano diagram shows.
struct PianoChordDrawing {
    QString chordName;                       // turned into the label; null: no label
    QString chordCode = QStringLiteral("");  // KeyPositionCode, "" for the bare keyboard
    bool useMForMinor = false;               // "USE_M_FOR_MINOR"
};

// The 28 white keys start on a C; white key i sits at position 2 i, the black key
// left of it at 2 i - 1.
inline constexpr int kPianoWhiteKeys = 28;
inline constexpr int kTintedWhiteKey = 14;  // the C that begins the third octave

// Draws the diagram over (0, 0, size) in units of u = width / 200: the panel (rounded
// top corners, square bottom ones), the label, 28 white keys (key 14 tinted), the
// black keys over them, and a dot on every key of the code: a black dot on a white key,
// a white ring on a black one. A part of the code that is no number counts as 0.
void drawPianoChord(gfx::Canvas& canvas, gfx::Size size, const PianoChordDrawing& chord);

}  // namespace ui::chords
