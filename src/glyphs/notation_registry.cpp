// The notation symbols' entries of the kit's method list, with the proportions of the
// frames the chart gives them (points of a chart at unit scale).
#include "glyphs/glyph_kit.h"
#include "glyphs/kit_registry.h"
#include "glyphs/placement.h"

namespace glyphs {

namespace {

using K = GlyphKit;
using HighlightFn = void (*)(gfx::Canvas&, const gfx::Rect&, bool, bool, float);
using PlainFn = void (*)(gfx::Canvas&, const gfx::Rect&, bool, float);
using FrameOnlyFn = void (*)(gfx::Canvas&, const gfx::Rect&);
using ComponentFn = void (*)(gfx::Canvas&, bool, bool, float);

// Fills in what all entries share. The draw callback and, where it applies, takesHighlight are
// left for the caller to set. For frame-relative glyphs the size gives the proportions of a
// typical frame, while for components it is the canvas their points refer to.
KitMethod entry(const char* name, GlyphForm form, gfx::Size size) {
    KitMethod m;
    m.name = QString::fromLatin1(name);
    m.family = QStringLiteral("notation");
    m.form = form;
    m.canvas = size;
    return m;
}

// Adapts a function with the full set of flags. The two bools, white and highlight, stand side by
// side, so swapping them would still compile. The function pointer is captured by value, so the
// callback remains valid after this returns.
KitMethod highlightable(const char* name, GlyphForm form, gfx::Size size, HighlightFn fn) {
    KitMethod m = entry(name, form, size);
    m.takesHighlight = true;
    m.draw = [fn](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags& f) {
        fn(c, r, f.white, f.highlight, f.font);
    };
    return m;
}

// For glyphs without a highlighted form: takesHighlight stays unset and the highlight flag is not
// passed on.
KitMethod plain(const char* name, gfx::Size size, PlainFn fn) {
    KitMethod m = entry(name, GlyphForm::FrameRelative, size);
    m.draw = [fn](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags& f) {
        fn(c, r, f.white, f.font);
    };
    return m;
}

// The flags parameter is accepted to fit the callback's signature and then ignored.
KitMethod frameOnly(const char* name, gfx::Size size, FrameOnlyFn fn) {
    KitMethod m = entry(name, GlyphForm::FrameRelative, size);
    m.draw = [fn](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags&) { fn(c, r); };
    return m;
}

// Offers two ways to draw: drawOnCanvas fills in the current user space, and draw first maps the
// canvas onto a given frame.
KitMethod component(const char* name, gfx::Size size, ComponentFn fn) {
    KitMethod m = entry(name, GlyphForm::Component, size);
    m.takesHighlight = true;
    m.drawOnCanvas = [fn](gfx::Canvas& c, const GlyphFlags& f) {
        fn(c, f.white, f.highlight, f.font);
    };
    m.draw = [fn, size](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags& f) {
        // The fractions 0, 0, 1, 1 cover the whole frame: a 15 x 15 dot drawn into a 30 x 30 frame
        // is scaled by 2. The size is captured by value because the callback outlives this
        // function's arguments.
        const Placement whole{0, 0, 1, 1, size.width, size.height};
        drawPlaced(c, r, whole, [&] { fn(c, f.white, f.highlight, f.font); });
    };
    return m;
}

void addBarSymbols(std::vector<KitMethod>& out) {
    // Built by hand because drawBarLine takes white but no font, which fits none of the adapters
    // above.
    KitMethod bar = entry("drawBarLine", GlyphForm::FrameRelative, {1.4, 40});
    bar.draw = [](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags& f) {
        K::drawBarLine(c, r, f.white);
    };
    out.push_back(bar);
    KitMethod box = entry("drawMeasureHighlight", GlyphForm::FrameRelative, {40, 40});
    box.draw = [](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags&) {
        // The method needs a colour and draws nothing without one, so the list supplies the main
        // tint.
        K::drawMeasureHighlight(c, r, K::mainTintColor());
    };
    out.push_back(box);
    out.push_back(plain("drawSymbolSingleRepeat", {20, 16}, &K::drawSymbolSingleRepeat));
    out.push_back(plain("drawSymbolDoubleRepeat", {20, 16}, &K::drawSymbolDoubleRepeat));
    // 80.0 / 3 is about 26.67, which makes the frame 4 to 3. The decimal point matters: 80 / 3
    // would be cut to 26.
    out.push_back(plain("drawSymbolNoChord", {80.0 / 3, 20}, &K::drawSymbolNoChord));
    constexpr gfx::Size kRepeatBar{20.0 / 3, 40};
    out.push_back(highlightable("drawSymbolBarLineRepeatOpen", GlyphForm::FrameRelative, kRepeatBar,
                                &K::drawSymbolBarLineRepeatOpen));
    out.push_back(highlightable("drawSymbolBarLineRepeatClose", GlyphForm::FrameRelative,
                                kRepeatBar, &K::drawSymbolBarLineRepeatClose));
}

void addMarks(std::vector<KitMethod>& out) {
    // The ratio equals that of the 64 x 72 hand frame, as both are 8 to 9, so the frame is hardly
    // distorted around a letter.
    constexpr gfx::Size kRehearsal{10.666667, 12};
    const std::pair<const char*, HighlightFn> rehearsal[] = {
        {"drawRehearsalLetterA", &K::drawRehearsalLetterA},
        {"drawRehearsalLetterB", &K::drawRehearsalLetterB},
        {"drawRehearsalLetterC", &K::drawRehearsalLetterC},
        {"drawRehearsalLetterD", &K::drawRehearsalLetterD},
        {"drawRehearsalLetterV", &K::drawRehearsalLetterV},
        {"drawRehearsalLetterIn", &K::drawRehearsalLetterIn},
    };
    for (const auto& [name, fn] : rehearsal) {
        out.push_back(highlightable(name, GlyphForm::FrameRelative, kRehearsal, fn));
    }
    // Listed as a component because it takes no frame; the size must equal the canvas that
    // drawRehearsal maps from.
    out.push_back(component("drawHandFrame", {64, 72}, &K::drawHandFrame));
    out.push_back(highlightable("drawSegno", GlyphForm::FrameRelative, {14, 18}, &K::drawSegno));
    out.push_back(highlightable("drawCoda", GlyphForm::FrameRelative, {14, 18}, &K::drawCoda));
    out.push_back(
        highlightable("drawFermata", GlyphForm::FrameRelative, {20, 18}, &K::drawFermata));
}

void addComposites(std::vector<KitMethod>& out) {
    constexpr gfx::Size kTime{8.275862, 29.310345};
    // Nothing checks that a name belongs to its function, so a mismatched pair would list one
    // signature and draw another. The explicit pointer type makes a function with other parameters
    // fail to compile.
    const std::pair<const char*, HighlightFn> times[] = {
        {"drawTimeSignature44", &K::drawTimeSignature44},
        {"drawTimeSignature34", &K::drawTimeSignature34},
        {"drawTimeSignature24", &K::drawTimeSignature24},
        {"drawTimeSignature54", &K::drawTimeSignature54},
        {"drawTimeSignature64", &K::drawTimeSignature64},
        {"drawTimeSignature74", &K::drawTimeSignature74},
        {"drawTimeSignature38", &K::drawTimeSignature38},
        {"drawTimeSignature58", &K::drawTimeSignature58},
        {"drawTimeSignature68", &K::drawTimeSignature68},
        {"drawTimeSignature78", &K::drawTimeSignature78},
        {"drawTimeSignature98", &K::drawTimeSignature98},
        {"drawTimeSignature12", &K::drawTimeSignature12},
        {"drawTimeSignature22", &K::drawTimeSignature22},
        {"drawTimeSignature32", &K::drawTimeSignature32},
    };
    for (const auto& [name, fn] : times) {
        out.push_back(highlightable(name, GlyphForm::Composite, kTime, fn));
    }
    // These sizes repeat the component table of the composites and must stay equal to it.
    out.push_back(
        component("drawTimeSignatureFractionLine", {48, 9}, &K::drawTimeSignatureFractionLine));
    const std::pair<const char*, HighlightFn> endings[] = {
        {"drawEnding1", &K::drawEnding1},
        {"drawEnding2", &K::drawEnding2},
        {"drawEnding3", &K::drawEnding3},
        {"drawEnding0", &K::drawEnding0},
    };
    for (const auto& [name, fn] : endings) {
        // 50 x 10 has the 5 to 1 ratio of the 300 x 60 bracket canvas.
        out.push_back(highlightable(name, GlyphForm::Composite, {50, 10}, fn));
    }
    out.push_back(component("drawEndingTemplate", {300, 60}, &K::drawEndingTemplate));
    out.push_back(component("drawDot", {15, 15}, &K::drawDot));
}

// The three vertical-space marks share one frame size, and so do the two size marks, so marks
// within a group can be swapped without a change of layout.
void addEditorMarks(std::vector<KitMethod>& out) {
    out.push_back(frameOnly("drawSizeNormal", {8.461538, 10}, &K::drawSizeNormal));
    out.push_back(frameOnly("drawSizeSmall", {8.461538, 10}, &K::drawSizeSmall));
    out.push_back(frameOnly("drawVerticalSpace1", {10, 25.428571}, &K::drawVerticalSpace1));
    out.push_back(frameOnly("drawVerticalSpace2", {10, 25.428571}, &K::drawVerticalSpace2));
    out.push_back(frameOnly("drawVerticalSpace3", {10, 25.428571}, &K::drawVerticalSpace3));
    out.push_back(frameOnly("drawEndSymbol", {25.384615, 9.285714}, &K::drawEndSymbol));
}

}  // namespace

// Entries come out group by group in this order, and within a group in the order they are pushed.
// A new method must be added to one of the groups to appear in the list.
std::vector<KitMethod> notationKitMethods() {
    std::vector<KitMethod> out;
    addBarSymbols(out);
    addMarks(out);
    addComposites(out);
    addEditorMarks(out);
    return out;
}

}  // namespace glyphs
