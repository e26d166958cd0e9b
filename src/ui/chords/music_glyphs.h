#pragma once

#include "gfx/canvas.h"

#include <QString>

namespace ui::chords {

// The music face of the chord-scale cards: clefs, the whole note and the accidentals,
// drawn from our own outlines where a text of the face's character would draw. Each
// glyph is placed as text is: `topLeft` is the top-left corner of its line, and the
// em is `sizePt`, four staff spaces. Filled in the current fill colour.
enum class MusicGlyph {
    TrebleClef,   // U+1D11E
    BassClef,     // U+1D122
    WholeNote,    // U+1D15D
    Flat,         // U+266D
    Natural,      // U+266E
    Sharp,        // U+266F
    DoubleFlat,   // U+1D12B
    DoubleSharp,  // U+1D12A
};

// The character the glyph stands for.
QString musicGlyphCharacter(MusicGlyph glyph);

// How far below the line's top, in ems, the staff line the glyph is set on lies: the
// centre of the note head and of an accidental, the G line of the treble clef, the F
// line of the bass clef.
double musicGlyphStaffLine(MusicGlyph glyph);

// The glyph's advance width in ems.
double musicGlyphWidth(MusicGlyph glyph);

void drawMusicGlyph(gfx::Canvas& canvas, MusicGlyph glyph, gfx::Point topLeft, double sizePt);

}  // namespace ui::chords
