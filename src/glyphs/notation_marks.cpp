// Rehearsal marks, segno, coda, fermata and the editor's layout marks.
#include "glyphs/glyph_kit.h"
#include "glyphs/notation_artwork.h"
#include "glyphs/placement.h"

namespace glyphs {

namespace {

using notation::Family;

// The hand frame's canvas, which the rehearsal marks stretch over their frame.
constexpr double kHandFrameWidth = 64;
// The method list registers drawHandFrame with the same 64 x 72 canvas; the two must change
// together.
constexpr double kHandFrameHeight = 72;

// Finds the outline and fills it over the frame. If the artwork is missing nothing is drawn, and a
// frame that is not finite is turned away inside fillFrameOutline.
void drawFrameGlyph(gfx::Canvas& canvas, const gfx::Rect& frame, Family family, const char* name,
                    const gfx::Color& color, bool handwritten) {
    const notation::NotationOutline* outline =
        notation::findNotationOutline(family, name, handwritten);
    if (outline != nullptr) {
        notation::fillFrameOutline(canvas, frame, *outline, color);
    }
}

// Draws the letter first and the hand frame over it, both in the same colour. The check up front
// covers both steps, since fillFrameOutline guards the letter alone.
void drawRehearsal(gfx::Canvas& canvas, const gfx::Rect& frame, const char* name, bool white,
                   bool highlight, float font) {
    if (!frame.isFinite()) {
        return;
    }
    using K = GlyphKit;
    drawFrameGlyph(canvas, frame, Family::Rehearsal, name, K::glyphColor(white, highlight),
                   K::isHandwritten(font));
    // The hand frame follows the frame's rounded size; it draws only in the hand-written set.
    const Placement whole{0, 0, 1, 1, kHandFrameWidth, kHandFrameHeight};
    // The letter uses the exact frame but the hand frame the rounded one: for a frame of 10.666667
    // x 12 that is 11 x 12, so the 64-point canvas is scaled by 11/64 across and 12/72 down.
    // drawHandFrame works in canvas points and relies on this mapping.
    drawPlaced(canvas, frame, whole, [&] { K::drawHandFrame(canvas, white, highlight, font); });
}

void drawNavigation(gfx::Canvas& canvas, const gfx::Rect& frame, const char* name, bool white,
                    bool highlight, float font) {
    using K = GlyphKit;
    drawFrameGlyph(canvas, frame, Family::Navigation, name, K::glyphColor(white, highlight),
                   K::isHandwritten(font));
}

// Editor marks have one set and one colour, so no white, highlight or font reaches them. Passing
// true at the end would find the same outline, because the lookup drops the hand request for this
// family.
void drawEditorMark(gfx::Canvas& canvas, const gfx::Rect& frame, const char* name) {
    drawFrameGlyph(canvas, frame, Family::Editor, name, GlyphKit::editorColor(), false);
}

}  // namespace

// The name must match the rehearsal family's data file; an unknown one would leave the letter out
// but still draw the hand frame in the hand-written set.
void GlyphKit::drawRehearsalLetterA(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font) {
    drawRehearsal(canvas, frame, "rehearsal_A", white, highlight, font);
}

void GlyphKit::drawRehearsalLetterB(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font) {
    drawRehearsal(canvas, frame, "rehearsal_B", white, highlight, font);
}

void GlyphKit::drawRehearsalLetterC(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font) {
    drawRehearsal(canvas, frame, "rehearsal_C", white, highlight, font);
}

void GlyphKit::drawRehearsalLetterD(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font) {
    drawRehearsal(canvas, frame, "rehearsal_D", white, highlight, font);
}

void GlyphKit::drawRehearsalLetterV(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font) {
    drawRehearsal(canvas, frame, "rehearsal_V", white, highlight, font);
}

// "In" is one outline of its own, not two letters set side by side.
void GlyphKit::drawRehearsalLetterIn(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     bool highlight, float font) {
    drawRehearsal(canvas, frame, "rehearsal_In", white, highlight, font);
}

// Returns early for the standard set, which has no frame outline. The lookup can then ask for the
// hand set outright. Points are in the 64 x 72 canvas, so callers must map that canvas to their
// target first, as drawRehearsal does.
void GlyphKit::drawHandFrame(gfx::Canvas& canvas, bool white, bool highlight, float font) {
    const gfx::Color& color = glyphColor(white, highlight);
    if (!isHandwritten(font)) {
        return;
    }
    const notation::NotationOutline* outline =
        notation::findNotationOutline(Family::Rehearsal, "hand_frame", true);
    if (outline != nullptr) {
        notation::fillCanvasOutline(canvas, *outline, color);
    }
}

// Unlike the rehearsal marks, the navigation marks get no hand frame around them; the hand-written
// set changes just the outline itself.
void GlyphKit::drawSegno(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                         float font) {
    drawNavigation(canvas, frame, "segno", white, highlight, font);
}

void GlyphKit::drawCoda(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                        float font) {
    drawNavigation(canvas, frame, "coda", white, highlight, font);
}

void GlyphKit::drawFermata(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                           float font) {
    drawNavigation(canvas, frame, "fermata", white, highlight, font);
}

// The frame alone decides the result, as for the other editor marks below.
void GlyphKit::drawSizeNormal(gfx::Canvas& canvas, const gfx::Rect& frame) {
    drawEditorMark(canvas, frame, "size_normal");
}

void GlyphKit::drawSizeSmall(gfx::Canvas& canvas, const gfx::Rect& frame) {
    drawEditorMark(canvas, frame, "size_small");
}

void GlyphKit::drawVerticalSpace1(gfx::Canvas& canvas, const gfx::Rect& frame) {
    drawEditorMark(canvas, frame, "vertical_space_1");
}

void GlyphKit::drawVerticalSpace2(gfx::Canvas& canvas, const gfx::Rect& frame) {
    drawEditorMark(canvas, frame, "vertical_space_2");
}

void GlyphKit::drawVerticalSpace3(gfx::Canvas& canvas, const gfx::Rect& frame) {
    drawEditorMark(canvas, frame, "vertical_space_3");
}

// Stretches to the frame on both axes, so the caller's proportions decide whether the mark looks
// distorted.
void GlyphKit::drawEndSymbol(gfx::Canvas& canvas, const gfx::Rect& frame) {
    drawEditorMark(canvas, frame, "end_symbol");
}

}  // namespace glyphs
