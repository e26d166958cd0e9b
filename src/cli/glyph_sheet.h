#pragma once

#include "gfx/canvas.h"

namespace cli {

enum class SheetInk { Black, White, Highlight };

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
