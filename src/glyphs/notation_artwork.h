#pragma once

// Outlines of the notation symbols, read once from the embedded data files
// (":/glyphs/notation_<family>.json", written by data/notation_artwork.py) and then only read.
#include "gfx/canvas.h"
#include "gfx/path.h"

#include <QStringList>

#include <vector>

namespace glyphs::notation {

// One glyph in one set: its separately filled paths in drawing order and their fill rule.
// Points are fractions of the frame for frame-relative glyphs, canvas points for components.
struct NotationOutline {
    std::vector<gfx::Path> paths;
    gfx::FillRule rule = gfx::FillRule::NonZero;
};

// The artwork families (data files) and their glyphs.
enum class Family { Symbols, Components, Editor, Rehearsal, Navigation };

// The outline of `name` in the hand-written or the standard set; glyphs drawn the same in
// both sets (the editor marks) have a standard set only and return it for both. Null when
// the artwork is missing.
const NotationOutline* findNotationOutline(Family family, const char* name, bool handwritten);

// Every outline a notation symbol needs that the data files lack, as "family/name/set".
QStringList missingNotationArtwork();

// Fills each path of a frame-relative outline in `color`, every point at
// (minX + width fx, minY + height fy) of the standardized frame. A frame that is not
// finite draws nothing.
void fillFrameOutline(gfx::Canvas& canvas, const gfx::Rect& frame, const NotationOutline& outline,
                      const gfx::Color& color);
// Fills each path of a canvas outline in `color`, in the current user space.
void fillCanvasOutline(gfx::Canvas& canvas, const NotationOutline& outline,
                       const gfx::Color& color);

}  // namespace glyphs::notation
