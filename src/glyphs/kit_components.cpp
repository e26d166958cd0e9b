/*
 * Draws the single parts of a chord symbol, such as digits, accidentals and quality marks, each on
 * a fixed-size canvas of its own. One table, indexed by enum value, supplies the outline name and
 * canvas size for drawing, size queries and name lookup. drawComponent is the general entry: it
 * sends the minor dash and the six-nine to their own methods, which can build the shape from plain
 * geometry, and everything else straight to the outline artwork. The methods for single digits and
 * symbols skip that dispatch and name their component directly.
 */
#include "glyphs/components.h"

#include "glyphs/detail/draw_outline.h"
#include "glyphs/glyph_kit.h"
#include "glyphs/placement.h"

#include <cstring>

namespace glyphs {

namespace {

struct ComponentInfo {
    const char* name;
    double width;
    double height;
};

// Rows are found by enum value, so their order must follow the Component enumerators; two swapped
// rows would draw the wrong outline without any error. A missing row would leave a null name at
// the end, which componentFromName would hand to strcmp. The spelling counts too, since the name
// both selects the outline and is matched against the placement tables.
constexpr ComponentInfo kComponents[kComponentCount] = {
    {"MinorDash", 42, 38}, {"First", 30, 68},          {"Second", 43, 68},
    {"Third", 43, 68},     {"Fourth", 43, 68},         {"Fifth", 43, 68},
    {"Sixth", 43, 68},     {"Seventh", 43, 68},        {"Eigth", 43, 68},
    {"Ninth", 43, 68},     {"Eleventh", 62, 68},       {"Thirteenth", 72, 68},
    {"SixNine", 79, 88},   {"Sharp", 25, 69},          {"Flat", 29, 74},
    {"Major", 50, 60},     {"HalfDiminished", 50, 59}, {"Dimished", 50, 52},
    {"Sus", 84, 45},       {"Altered", 70, 64},        {"Add", 70, 50},
};

// The enum value is the index and is not range-checked, so c must be a real component.
const ComponentInfo& info(Component c) {
    return kComponents[static_cast<int>(c)];
}

void drawArtwork(gfx::Canvas& canvas, Component c, bool white, bool highlight, float font) {
    const ComponentInfo& i = info(c);
    detail::drawCanvasGlyph(canvas, i.name, font, GlyphKit::glyphColor(white, highlight), i.width,
                            i.height);
}

// One inner digit of the standard six-nine on fixed rectangles of its canvas, flipped.
void drawSixNineDigit(gfx::Canvas& canvas, Component digit, const gfx::Rect& r, bool white) {
    canvas.save();
    // The clip is set before the transforms, so r is still in six-nine coordinates here; after the
    // scaling it would cover a different area.
    canvas.clipToRect(r);
    canvas.translate(r.x, r.y);
    // Moving to the far edge and then negating y turns the digit over inside r. For the six, r is
    // {0, 34, 34, 54}: its canvas corner (0, 0) lands on (0, 88) and (43, 68) lands on (34, 34).
    // The divisors 43 and 68 are the digit's canvas size from kComponents and must change with it.
    canvas.translate(0, r.height);
    canvas.scale(1, -1);
    canvas.scale(static_cast<float>(r.width) / 43.0f, static_cast<float>(r.height) / 68.0f);
    drawArtwork(canvas, digit, white, false, 0.0f);
    canvas.restore();
}

}  // namespace

gfx::Size componentCanvas(Component c) {
    return {info(c).width, info(c).height};
}

const char* componentName(Component c) {
    return info(c).name;
}

// Matches the whole name, case included; an unknown name gives nullopt, which the table loader
// uses to drop the line.
std::optional<Component> componentFromName(const char* name) {
    for (int i = 0; i < kComponentCount; ++i) {
        if (std::strcmp(kComponents[i].name, name) == 0) {
            return static_cast<Component>(i);
        }
    }
    return std::nullopt;
}

void drawComponent(gfx::Canvas& canvas, Component c, bool white, float font, bool minorM) {
    using K = GlyphKit;
    // minorM matters to the minor dash alone; the other cases ignore it.
    switch (c) {
        case Component::MinorDash:
            return K::drawMinorDash(canvas, white, font, minorM);
        case Component::SixNine:
            return K::drawSixNine(canvas, white, font);
        default:
            return drawArtwork(canvas, c, white, false, font);
    }
}

void GlyphKit::drawMinorDash(gfx::Canvas& canvas, bool white, float font, bool minorM) {
    const gfx::Color& color = glyphColor(white);
    // Tested before the font, so the M replaces the dash in both the handwritten and the standard
    // style. "MinorM" has no row in kComponents; it borrows the dash's 42 x 38 canvas, so
    // placements made for the dash fit it unchanged.
    if (minorM) {
        detail::drawCanvasGlyph(canvas, "MinorM", font, color, 42, 38);
        return;
    }
    if (isHandwritten(font)) {
        detail::drawCanvasGlyph(canvas, "MinorDash", font, color, 42, 38);
        return;
    }
    // The dash is the 42 x 9 rectangle centred on (21, 10.5).
    canvas.save();
    canvas.translate(21, 10.5);
    canvas.setFillColor(color);
    canvas.fillPath(gfx::Path::rect({-21, -4.5, 42, 9}));
    canvas.restore();
}

void GlyphKit::drawSixNine(gfx::Canvas& canvas, bool white, float font) {
    if (isHandwritten(font)) {
        return drawArtwork(canvas, Component::SixNine, white, false, font);
    }
    // The standard six-nine places the standard digits upside down, like its own storage.
    drawSixNineDigit(canvas, Component::Sixth, {0, 34, 34, 54}, white);
    drawSixNineDigit(canvas, Component::Ninth, {45, 0, 32, 52}, white);
    gfx::Path slash;
    // A slanted bar with parallel long sides, both running (52, 78): from (12, 7.5) to (64, 85.5)
    // and from (17, 4) to (69, 82). It is given in six-nine coordinates without a flip, and is
    // filled last so that it lies over both digits.
    slash.moveTo({12, 7.5});
    slash.lineTo({64, 85.5});
    slash.lineTo({69, 82});
    slash.lineTo({17, 4});
    slash.lineTo({12, 7.5});
    slash.close();
    canvas.setFillColor(glyphColor(white));
    canvas.fillPath(slash);
}

void GlyphKit::drawFirst(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::First, w, false, f);
}
void GlyphKit::drawSecond(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Second, w, false, f);
}
void GlyphKit::drawThird(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Third, w, false, f);
}
void GlyphKit::drawFourth(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Fourth, w, false, f);
}
void GlyphKit::drawFifth(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Fifth, w, false, f);
}
void GlyphKit::drawSixth(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Sixth, w, false, f);
}
void GlyphKit::drawSeventh(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Seventh, w, false, f);
}
void GlyphKit::drawEigth(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Eigth, w, false, f);
}
void GlyphKit::drawNinth(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Ninth, w, false, f);
}
void GlyphKit::drawEleventh(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Eleventh, w, false, f);
}
void GlyphKit::drawThirteenth(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Thirteenth, w, false, f);
}
void GlyphKit::drawSharp(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Sharp, w, false, f);
}
void GlyphKit::drawFlat(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Flat, w, false, f);
}
void GlyphKit::drawMajor(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Major, w, false, f);
}
void GlyphKit::drawHalfDiminished(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::HalfDiminished, w, false, f);
}
void GlyphKit::drawDimished(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Dimished, w, false, f);
}
void GlyphKit::drawSus(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Sus, w, false, f);
}
void GlyphKit::drawAltered(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Altered, w, false, f);
}
void GlyphKit::drawAdd(gfx::Canvas& c, bool w, float f) {
    drawArtwork(c, Component::Add, w, false, f);
}

// The numerals draw the degree digits' outlines; highlight wins over white.
void GlyphKit::drawEndingNumber1(gfx::Canvas& c, bool w, bool h, float f) {
    // The 1 has a 30 wide canvas while the 2 and 3 have 43, so callers that line up ending numbers
    // can't assume one width.
    drawArtwork(c, Component::First, w, h, f);
}
void GlyphKit::drawEndingNumber2(gfx::Canvas& c, bool w, bool h, float f) {
    drawArtwork(c, Component::Second, w, h, f);
}
void GlyphKit::drawEndingNumber3(gfx::Canvas& c, bool w, bool h, float f) {
    drawArtwork(c, Component::Third, w, h, f);
}
void GlyphKit::drawTimeSignture4(gfx::Canvas& c, bool w, bool h, float f) {
    drawArtwork(c, Component::Fourth, w, h, f);
}
void GlyphKit::drawTimeSignature5(gfx::Canvas& c, bool w, bool h, float f) {
    drawArtwork(c, Component::Fifth, w, h, f);
}
void GlyphKit::drawTimeSignture6(gfx::Canvas& c, bool w, bool h, float f) {
    drawArtwork(c, Component::Sixth, w, h, f);
}
void GlyphKit::drawTimeSignature7(gfx::Canvas& c, bool w, bool h, float f) {
    drawArtwork(c, Component::Seventh, w, h, f);
}
void GlyphKit::drawTimeSignature8(gfx::Canvas& c, bool w, bool h, float f) {
    drawArtwork(c, Component::Eigth, w, h, f);
}
void GlyphKit::drawTimeSignture9(gfx::Canvas& c, bool w, bool h, float f) {
    drawArtwork(c, Component::Ninth, w, h, f);
}

}  // namespace glyphs
