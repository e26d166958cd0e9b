/*
 * Draws the chord-root letters, the accidentals, the slash and the augmented mark, plus one
 * rounded bar that is built in code. The named glyphs go through drawRoot, which adds the "roots"
 * family and the glyph colour and hands detail::drawFrameGlyph an extent for the placeholder. The
 * bar goes its own way: it turns frame fractions into a path and fills it in the editor colour.
 */
#include "glyphs/detail/draw_outline.h"
#include "glyphs/glyph_kit.h"

namespace glyphs {

namespace {

// Where each frame-relative glyph lies in its frame (fractions), for its placeholder.
constexpr gfx::Rect kLetterExtent{0.027, 0.25, 0.621, 0.748};
// The values are x, y, width and height, so this spans x 0.607 to 0.966. The letter extent ends at
// 0.027 + 0.621 = 0.648, so the two boxes overlap slightly within one frame.
constexpr gfx::Rect kAccidentalExtent{0.607, 0.005, 0.359, 0.611};
constexpr gfx::Rect kSlashExtent{0.262, 0.283, 0.508, 0.69};
constexpr gfx::Rect kAugmentedExtent{0.02941, 0.24265, 0.375, 0.36764};

// The name must match an entry of the "roots" family, while the extent matters for the placeholder
// and has to be chosen to suit the name.
void drawRoot(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font, const char* name,
              const gfx::Rect& extent) {
    detail::drawFrameGlyph(canvas, frame, "roots", name, font, GlyphKit::glyphColor(white), extent);
}

}  // namespace

void GlyphKit::drawChordRootC(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawRoot(canvas, frame, white, font, "C", kLetterExtent);
}

void GlyphKit::drawChordRootD(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawRoot(canvas, frame, white, font, "D", kLetterExtent);
}

void GlyphKit::drawChordRootE(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawRoot(canvas, frame, white, font, "E", kLetterExtent);
}

void GlyphKit::drawChordRootF(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawRoot(canvas, frame, white, font, "F", kLetterExtent);
}

void GlyphKit::drawChordRootG(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawRoot(canvas, frame, white, font, "G", kLetterExtent);
}

void GlyphKit::drawChordRootA(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawRoot(canvas, frame, white, font, "A", kLetterExtent);
}

void GlyphKit::drawChordRootB(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawRoot(canvas, frame, white, font, "B", kLetterExtent);
}

void GlyphKit::drawChordRootSharp(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font) {
    drawRoot(canvas, frame, white, font, "Sharp", kAccidentalExtent);
}

void GlyphKit::drawChordRootFlat(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                 float font) {
    drawRoot(canvas, frame, white, font, "Flat", kAccidentalExtent);
}

void GlyphKit::drawChordRootSlash(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font) {
    drawRoot(canvas, frame, white, font, "Slash", kSlashExtent);
}

void GlyphKit::drawChordQualityAugmented(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                         float font) {
    drawRoot(canvas, frame, white, font, "Augmented", kAugmentedExtent);
}

void GlyphKit::drawChordRootInvisible(gfx::Canvas& canvas, const gfx::Rect& frame) {
    // Checked before any arithmetic, since an infinite or NaN edge would spread into every point
    // of the path.
    if (!frame.isFinite()) {
        return;
    }
    // A rounded bar: quarter-ellipse corners (radii 0.28906 x 0.22565), straight sides.
    const gfx::Rect f = frame.standardized();
    const auto p = [&f](double fx, double fy) { return detail::framePoint(f, fx, fy); };
    gfx::Path path;
    path.moveTo(p(0.0625, 0.77435));
    // Control points lie about 0.5523 of a radius from the corner's ends: 0.77435 + 0.5523 x
    // 0.22565 gives 0.89897.
    path.cubicTo(p(0.0625, 0.89897), p(0.19192, 1.0), p(0.35156, 1.0));
    path.cubicTo(p(0.51121, 1.0), p(0.64062, 0.89897), p(0.64062, 0.77435));
    path.lineTo(p(0.64062, 0.48161));
    path.cubicTo(p(0.64062, 0.35698), p(0.51121, 0.25595), p(0.35156, 0.25595));
    path.cubicTo(p(0.19192, 0.25595), p(0.0625, 0.35698), p(0.0625, 0.48161));
    // Back at the starting point, so close() adds no visible edge.
    path.lineTo(p(0.0625, 0.77435));
    path.close();
    canvas.setFillColor(editorColor());
    canvas.fillPath(path);
}

}  // namespace glyphs
