// Bar lines, the measure highlight box and the repeat bar lines.
#include "glyphs/glyph_kit.h"
#include "glyphs/notation_artwork.h"
#include "glyphs/placement.h"

namespace glyphs {

namespace {

// The frame with its size rounded half up to whole points and its origin kept: the
// placement rule with the fractions 0, 0, 1, 1 and nothing else of it.
gfx::Rect roundedBox(const gfx::Rect& frame) {
    return placementRect(frame, Placement{});
}

void drawRepeatBarLine(gfx::Canvas& canvas, const gfx::Rect& frame, const char* name, bool white,
                       bool highlight, float font) {
    const gfx::Color& color = GlyphKit::glyphColor(white, highlight);
    const notation::NotationOutline* outline = notation::findNotationOutline(
        notation::Family::Symbols, name, GlyphKit::isHandwritten(font));
    if (outline != nullptr) {
        // The set's wings and dots first, then the bar, each path filled on its own.
        notation::fillFrameOutline(canvas, frame, *outline, color);
    }
}

}  // namespace

void GlyphKit::drawBarLine(gfx::Canvas& canvas, const gfx::Rect& frame, bool white) {
    if (!frame.isFinite()) {
        return;
    }
    canvas.setFillColor(glyphColor(white));
    canvas.fillRect(roundedBox(frame));
}

void GlyphKit::drawMeasureHighlight(gfx::Canvas& canvas, const gfx::Rect& frame,
                                    const std::optional<gfx::Color>& highlightMeasureColor) {
    // Without a colour the box would take whatever fill colour the last glyph left.
    if (!highlightMeasureColor || !frame.isFinite()) {
        return;
    }
    canvas.setFillColor(*highlightMeasureColor);
    canvas.fillRect(roundedBox(frame));
}

void GlyphKit::drawSymbolBarLineRepeatOpen(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                           bool highlight, float font) {
    drawRepeatBarLine(canvas, frame, "repeat_bar_open", white, highlight, font);
}

void GlyphKit::drawSymbolBarLineRepeatClose(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                            bool highlight, float font) {
    drawRepeatBarLine(canvas, frame, "repeat_bar_close", white, highlight, font);
}

}  // namespace glyphs
