#pragma once

#include "gfx/canvas.h"
#include "glyphs/detail/outline_store.h"

namespace glyphs::detail {

// Fills every path of a frame-relative outline, each point at
// (minX + width fx, minY + height fy) of the standardized frame, taken to single precision.
void fillFrameOutline(gfx::Canvas& canvas, const gfx::Rect& frame, const Outline& outline,
                      const gfx::Color& color);
// Fills every path of a canvas outline in the current user space.
void fillCanvasOutline(gfx::Canvas& canvas, const Outline& outline, const gfx::Color& color);

// Draws a frame-relative glyph of a family in the set `font` selects; a glyph whose
// artwork is missing draws a hollow box over `extent` (fractions) so it shows.
void drawFrameGlyph(gfx::Canvas& canvas, const gfx::Rect& frame, const char* family,
                    const char* name, float font, const gfx::Color& color, const gfx::Rect& extent);
// The same for a canvas component of width x height points.
void drawCanvasGlyph(gfx::Canvas& canvas, const char* name, float font, const gfx::Color& color,
                     double width, double height);

// A frame-relative point, computed in double precision and taken to single precision.
gfx::Point framePoint(const gfx::Rect& standardizedFrame, double fx, double fy);

}  // namespace glyphs::detail
