#pragma once

#include "gfx/canvas.h"
#include "model/chord.h"
#include "ui/chords/music_glyphs.h"

#include <QString>

#include <vector>

namespace ui::chords {

// What one chord-scale card shows.
struct ChordScaleDrawing {
    QString chordStructure;  // the chord's grades joined by "-"; null: no chord tones
    QString scaleStructure;  // the scale's grades joined by "-"; null: no scale
    QString scaleName;       // drawn as is; null: no name
    model::Chord chord;      // its root and quality are drawn; its root picks the row
    bool bassClef = false;
    bool useMForMinor = false;  // "USE_M_FOR_MINOR"
};

// Draws the card over (0, 0, size) in units of u = width / 110: the white card, the
// staff in the clef, the bar line at 33 u, the chord symbol above the staff, the
// scale's name in the lower right, the chord's tones stacked left of the bar line and
// the scale's notes spread to the right, with every accidental written out and the
// ledger lines the notes need. A root "n" draws no scale notes.
void drawChordScale(gfx::Canvas& canvas, gfx::Size size, const ChordScaleDrawing& card);

// One mark on the staff: a music glyph placed as text is (its line's top-left corner,
// drawn with the context scaled horizontally by `squeeze`, so the point is in the
// scaled space), or a ledger line.
struct StaffMark {
    enum class Kind { Glyph, LedgerLine };
    Kind kind = Kind::Glyph;
    MusicGlyph glyph = MusicGlyph::WholeNote;
    gfx::Point at;
    double squeeze = 1;
    gfx::Rect ledgerLine;
};

// The clef, then for each chord tone and each scale note in turn its head, its ledger
// lines and its accidental, in drawing order.
std::vector<StaffMark> chordScaleMarks(gfx::Size size, const ChordScaleDrawing& card);

// The ledger lines a note at `position` needs: `lineSize` rectangles at x, one staff
// space apart, from the first space beyond the staff outwards to the position.
std::vector<gfx::Rect> ledgerLinesForPosition(int position, gfx::Size cardSize, gfx::Size lineSize,
                                              double x, bool bassClef);

}  // namespace ui::chords
