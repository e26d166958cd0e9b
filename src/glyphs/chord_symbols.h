#pragma once

#include "gfx/canvas.h"
#include "gfx/geometry.h"

#include <QString>

namespace glyphs {

// The sharp or flat a note ends with ("F#", "Bb"; nothing for "C"), into rect.
void drawChordAccidentalImage(gfx::Canvas& canvas, const QString& note, const gfx::Rect& rect,
                              bool white, float font);
// The letter or degree a note starts with ("C" ... "B", "1" ... "7", "b2", "#4" ...);
// false (nothing drawn) for any other text.
bool drawChordNoteImage(gfx::Canvas& canvas, const QString& note, const gfx::Rect& rect, bool white,
                        float font);

// Draws a root ("C", "Bb", "b7", "#4", "n" no chord, "W" invisible) into rect in the
// chord font `font` (the chart's display mode), white or black; "W" draws only in the
// editor. False when the text is none of them (nothing drawn but a trailing accidental).
bool drawChordRootImage(gfx::Canvas& canvas, int font, bool white, const gfx::Rect& rect,
                        const QString& root, bool editMode);

// Draws one of the 61 qualities into rect, "-" as "m" when minorM; false (nothing drawn)
// for any other text.
bool drawChordQualityImage(gfx::Canvas& canvas, const QString& quality, int font, bool white,
                           const gfx::Rect& rect, bool minorM);

}  // namespace glyphs
