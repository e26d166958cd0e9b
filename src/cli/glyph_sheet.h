#pragma once

#include "gfx/canvas.h"
#include "gfx/geometry.h"

namespace cli {

enum class SheetInk { Black, White, Highlight };

// Points a design unit of the chart in the sheet's chord samples.
inline constexpr double kSampleUnit = 1.25;

// Where the sheet sets a chord's parts, from the top left of its root's frame: in the
// chart's own proportions (the root's frame, its quality 14 units in and down, the slash
// and the bass under it).
struct ChordSampleFrames {
    gfx::Rect root;
    gfx::Rect quality;
    gfx::Rect slash;
    gfx::Rect bass;
};
ChordSampleFrames chordSampleFrames(double x, double y);

// The contact sheet of the glyph kit: every kit method in a labelled cell, then a page
// of chord symbols as a chart sets them (every quality after a root, the number roots,
// slash chords) and the notation symbols in bar-sized frames.
struct GlyphSheet {
    bool handwritten = false;
    SheetInk ink = SheetInk::Black;

    gfx::Size size() const;
    void draw(gfx::Canvas& canvas) const;
};

}  // namespace cli
