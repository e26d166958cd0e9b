// Stand-ins for the notation symbols until their own files replace this one: the bar
// line and the measure highlight draw for real, the others show a hollow box.
#include "glyphs/detail/draw_outline.h"
#include "glyphs/glyph_kit.h"
#include "glyphs/kit_registry.h"

namespace glyphs {

namespace {

// All five placeholder symbols share this one box, so changing it alters each of them at once.
constexpr gfx::Rect kWholeFrame{0.1, 0.1, 0.8, 0.8};

// Callers resolve the white and highlight flags to a colour first, so this helper needs only the
// final colour and the frame.
void placeholder(gfx::Canvas& canvas, const gfx::Rect& frame, const gfx::Color& color) {
    detail::drawFrameGlyph(canvas, frame, "notation", "missing", 0, color, kWholeFrame);
}

}  // namespace

void RedaDaruvUroDOD::drawBarLine(gfx::Canvas& canvas, const gfx::Rect& frame, bool white) {
    // A frame with a NaN or infinite value draws nothing, and returning here also leaves the
    // canvas fill colour as it was.
    if (!frame.isFinite()) {
        return;
    }
    // The fill colour is canvas state that fillRect reads, so it has to be set first; it stays set
    // after the return.
    canvas.setFillColor(glyphColor(white));
    // Standardizing turns a frame with negative width or height into the same area with positive
    // sizes.
    canvas.fillRect(frame.standardized());
}

// This method has no entry in notationKitMethods: its colour is an optional value, and GlyphFlags
// carries no colour to pass on.
void RedaDaruvUroDOD::drawMeasureHighlight(gfx::Canvas& canvas, const gfx::Rect& frame,
                                           const std::optional<gfx::Color>& color) {
    // Without a colour the fill would take whatever colour the last glyph left.
    if (!color || !frame.isFinite()) {
        return;
    }
    canvas.setFillColor(*color);
    canvas.fillRect(frame.standardized());
}

// The unnamed float is ignored, but it must stay in the signature for the method to fit the
// PlainFn table below.
void RedaDaruvUroDOD::drawSymbolSingleRepeat(gfx::Canvas& canvas, const gfx::Rect& frame,
                                             bool white, float) {
    placeholder(canvas, frame, glyphColor(white));
}

void RedaDaruvUroDOD::drawSymbolDoubleRepeat(gfx::Canvas& canvas, const gfx::Rect& frame,
                                             bool white, float) {
    placeholder(canvas, frame, glyphColor(white));
}

void RedaDaruvUroDOD::drawSymbolNoChord(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                        float) {
    placeholder(canvas, frame, glyphColor(white));
}

// Unlike the plain symbols, the two repeat bar lines pass highlight on to glyphColor, which is why
// they need the wider Fn signature.
void RedaDaruvUroDOD::drawSymbolBarLineRepeatOpen(gfx::Canvas& canvas, const gfx::Rect& frame,
                                                  bool white, bool highlight, float) {
    placeholder(canvas, frame, glyphColor(white, highlight));
}

void RedaDaruvUroDOD::drawSymbolBarLineRepeatClose(gfx::Canvas& canvas, const gfx::Rect& frame,
                                                   bool white, bool highlight, float) {
    placeholder(canvas, frame, glyphColor(white, highlight));
}

// Builds six entries in display order: two repeat bar lines, three plain symbols, then the bar
// line. None sets drawOnCanvas, so that callback stays empty and calling it would throw
// std::bad_function_call.
std::vector<KitMethod> notationKitMethods() {
    using K = RedaDaruvUroDOD;
    using Fn = void (*)(gfx::Canvas&, const gfx::Rect&, bool, bool, float);
    std::vector<KitMethod> out;
    const std::pair<const char*, Fn> highlightable[] = {
        {"drawSymbolBarLineRepeatOpen", &K::drawSymbolBarLineRepeatOpen},
        {"drawSymbolBarLineRepeatClose", &K::drawSymbolBarLineRepeatClose},
    };
    for (const auto& [name, fn] : highlightable) {
        KitMethod m;
        m.name = QString::fromLatin1(name);
        m.family = QStringLiteral("notation");
        m.canvas = {40, 136};
        m.takesHighlight = true;
        // The function pointer is captured by value because the local table is gone by the time
        // the callback runs.
        m.draw = [fn](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags& f) {
            fn(c, r, f.white, f.highlight, f.font);
        };
        out.push_back(m);
    }
    using PlainFn = void (*)(gfx::Canvas&, const gfx::Rect&, bool, float);
    const std::pair<const char*, PlainFn> plain[] = {
        {"drawSymbolSingleRepeat", &K::drawSymbolSingleRepeat},
        {"drawSymbolDoubleRepeat", &K::drawSymbolDoubleRepeat},
        {"drawSymbolNoChord", &K::drawSymbolNoChord},
    };
    // takesHighlight keeps its false default here, and the callback drops f.highlight because
    // PlainFn has no parameter for it.
    for (const auto& [name, fn] : plain) {
        KitMethod m;
        m.name = QString::fromLatin1(name);
        m.family = QStringLiteral("notation");
        m.canvas = {136, 136};
        m.draw = [fn](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags& f) {
            fn(c, r, f.white, f.font);
        };
        out.push_back(m);
    }
    // The bar line is built by hand, since drawBarLine takes no font and so fits neither table.
    KitMethod bar;
    bar.name = QStringLiteral("drawBarLine");
    bar.family = QStringLiteral("notation");
    bar.canvas = {4, 136};
    bar.draw = [](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags& f) {
        K::drawBarLine(c, r, f.white);
    };
    out.push_back(bar);
    return out;
}

}  // namespace glyphs
