// The measure-repeat signs and the no-chord symbol.
#include "glyphs/glyph_kit.h"
#include "glyphs/notation_artwork.h"

namespace glyphs {

namespace {

// Shared body of the three symbol methods below: finds the outline by name in the Symbols family,
// in the handwritten form or the other as the font decides, and fills it into the frame.
void drawSymbol(gfx::Canvas& canvas, const gfx::Rect& frame, const char* name, bool white,
                float font) {
    const gfx::Color& color = GlyphKit::glyphColor(white);
    const notation::NotationOutline* outline = notation::findNotationOutline(
        notation::Family::Symbols, name, GlyphKit::isHandwritten(font));
    // A name without an outline draws nothing and the caller is not told, so the names passed
    // below must match the artwork's entries exactly.
    if (outline != nullptr) {
        notation::fillFrameOutline(canvas, frame, *outline, color);
    }
}

}  // namespace

void GlyphKit::drawSymbolSingleRepeat(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                      float font) {
    drawSymbol(canvas, frame, "single_repeat", white, font);
}

void GlyphKit::drawSymbolDoubleRepeat(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                      float font) {
    drawSymbol(canvas, frame, "double_repeat", white, font);
}

void GlyphKit::drawSymbolNoChord(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                 float font) {
    drawSymbol(canvas, frame, "no_chord", white, font);
}

}  // namespace glyphs
