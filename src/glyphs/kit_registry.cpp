/*
 * Builds the single list through which every kit method can be called in the same way, whatever
 * its own signature. Each add function walks a table, an enum range or the quality codes and wraps
 * the matching drawing call in a lambda that picks the flags it needs out of GlyphFlags.
 * Frame-based glyphs get only a draw callback, while components and numerals also get
 * drawOnCanvas, and their draw goes through drawPlaced to map the fixed canvas onto a frame.
 * kitMethods joins the groups once and hands out the same vector from then on.
 */
#include "glyphs/kit_registry.h"

#include "glyphs/components.h"
#include "glyphs/composites.h"
#include "glyphs/glyph_kit.h"
#include "glyphs/placement.h"

namespace glyphs {

namespace {

using K = GlyphKit;
using FrameFn = void (*)(gfx::Canvas&, const gfx::Rect&, bool, float);

// Letter roots and accidentals share a root frame of about 128 x 84.
constexpr gfx::Size kRootFrame{128, 84};
constexpr gfx::Size kQualityFrame{136, 136};

// Wraps a function of the common frame signature. Only white and font are forwarded, so
// takesHighlight and takesMinorM keep their false defaults, and drawOnCanvas stays empty.
KitMethod frameMethod(const char* name, const char* family, GlyphForm form, gfx::Size size,
                      FrameFn fn) {
    KitMethod m;
    m.name = QString::fromLatin1(name);
    m.family = QString::fromLatin1(family);
    m.form = form;
    m.canvas = size;
    m.draw = [fn](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags& f) {
        fn(c, r, f.white, f.font);
    };
    return m;
}

// Appends 24 entries: ten letters and accidentals, the invisible root, then thirteen number roots.
void addRoots(std::vector<KitMethod>& out) {
    const std::pair<const char*, FrameFn> letters[] = {
        {"drawChordRootC", &K::drawChordRootC},
        {"drawChordRootD", &K::drawChordRootD},
        {"drawChordRootE", &K::drawChordRootE},
        {"drawChordRootF", &K::drawChordRootF},
        {"drawChordRootG", &K::drawChordRootG},
        {"drawChordRootA", &K::drawChordRootA},
        {"drawChordRootB", &K::drawChordRootB},
        {"drawChordRootSharp", &K::drawChordRootSharp},
        {"drawChordRootFlat", &K::drawChordRootFlat},
        {"drawChordRootSlash", &K::drawChordRootSlash},
    };
    for (const auto& [name, fn] : letters) {
        out.push_back(frameMethod(name, "roots", GlyphForm::FrameRelative, kRootFrame, fn));
    }
    // drawChordRootInvisible takes neither colour nor font, so it does not match FrameFn and needs
    // its own lambda that ignores the flags.
    KitMethod invisible;
    invisible.name = QStringLiteral("drawChordRootInvisible");
    invisible.family = QStringLiteral("roots");
    invisible.canvas = kRootFrame;
    invisible.draw = [](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags&) {
        K::drawChordRootInvisible(c, r);
    };
    out.push_back(invisible);
    const std::pair<const char*, FrameFn> numbers[] = {
        {"drawChordRoot1", &K::drawChordRoot1},
        {"drawChordRoot2", &K::drawChordRoot2},
        {"drawChordRoot3", &K::drawChordRoot3},
        {"drawChordRoot4", &K::drawChordRoot4},
        {"drawChordRoot5", &K::drawChordRoot5},
        {"drawChordRoot6", &K::drawChordRoot6},
        {"drawChordRoot7", &K::drawChordRoot7},
        {"drawChordRootFlat2", &K::drawChordRootFlat2},
        {"drawChordRootFlat3", &K::drawChordRootFlat3},
        {"drawChordRootFlat5", &K::drawChordRootFlat5},
        {"drawChordRootFlat6", &K::drawChordRootFlat6},
        {"drawChordRootFlat7", &K::drawChordRootFlat7},
        {"drawChordRootSharp4", &K::drawChordRootSharp4},
    };
    for (const auto& [name, fn] : numbers) {
        out.push_back(frameMethod(name, "number roots", GlyphForm::Composite, kRootFrame, fn));
    }
}

void addComponents(std::vector<KitMethod>& out) {
    // The cast relies on the Component values running from 0 to kComponentCount - 1 without gaps.
    for (int i = 0; i < kComponentCount; ++i) {
        const auto c = static_cast<Component>(i);
        KitMethod m;
        m.name = QStringLiteral("draw") + QString::fromLatin1(componentName(c));
        m.family = QStringLiteral("components");
        m.form = GlyphForm::Component;
        m.canvas = componentCanvas(c);
        // Only the minor dash advertises minorM, although both callbacks pass the flag to
        // drawComponent for every component.
        m.takesMinorM = c == Component::MinorDash;
        // This path applies no placement, so the two flipped components appear here in their
        // stored orientation.
        m.drawOnCanvas = [c](gfx::Canvas& canvas, const GlyphFlags& f) {
            drawComponent(canvas, c, f.white, f.font, f.minorM);
        };
        // These two have outlines stored upside down; the flag makes draw turn them upright. A new
        // component stored that way must be added here.
        const bool flipped = c == Component::Sharp || c == Component::SixNine;
        // The canvas size is copied into the lambda because m is local to this loop pass.
        m.draw = [c, flipped, size = m.canvas](gfx::Canvas& canvas, const gfx::Rect& r,
                                               const GlyphFlags& f) {
            const Placement p{0, 0, 1, 1, size.width, size.height, flipped, false};
            drawPlaced(canvas, r, p, [&] { drawComponent(canvas, c, f.white, f.font, f.minorM); });
        };
        out.push_back(m);
    }
}

using NumeralFn = void (*)(gfx::Canvas&, bool, bool, float);

// Numerals share a height of 68 and differ in width: 30 for the ending number 1 and 43 for the
// rest.
void addNumerals(std::vector<KitMethod>& out) {
    const std::tuple<const char*, NumeralFn, double> numerals[] = {
        {"drawEndingNumber1", &K::drawEndingNumber1, 30},
        {"drawEndingNumber2", &K::drawEndingNumber2, 43},
        {"drawEndingNumber3", &K::drawEndingNumber3, 43},
        {"drawTimeSignture4", &K::drawTimeSignture4, 43},
        {"drawTimeSignature5", &K::drawTimeSignature5, 43},
        {"drawTimeSignture6", &K::drawTimeSignture6, 43},
        {"drawTimeSignature7", &K::drawTimeSignature7, 43},
        {"drawTimeSignature8", &K::drawTimeSignature8, 43},
        {"drawTimeSignture9", &K::drawTimeSignture9, 43},
    };
    for (const auto& [name, fn, width] : numerals) {
        KitMethod m;
        m.name = QString::fromLatin1(name);
        m.family = QStringLiteral("numerals");
        m.form = GlyphForm::Component;
        m.canvas = {width, 68};
        m.takesHighlight = true;
        m.drawOnCanvas = [fn](gfx::Canvas& c, const GlyphFlags& f) {
            fn(c, f.white, f.highlight, f.font);
        };
        m.draw = [fn, w = width](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags& f) {
            // The 68 must match the canvas height set above, or the numeral would be scaled
            // differently from its advertised proportions.
            drawPlaced(c, r, Placement{0, 0, 1, 1, w, 68, false, false},
                       [&] { fn(c, f.white, f.highlight, f.font); });
        };
        out.push_back(m);
    }
}

// Adds one entry per code, in the order qualityCodes returns them. The name holds the code in
// quotes, not a method name, because all the codes share drawChordQualityForCode.
void addQualities(std::vector<KitMethod>& out) {
    for (const QString& code : K::qualityCodes()) {
        KitMethod m;
        m.name = QStringLiteral("quality \"%1\"").arg(code);
        m.family = QStringLiteral("qualities");
        m.form = code == QLatin1String("+") ? GlyphForm::FrameRelative : GlyphForm::Composite;
        m.canvas = kQualityFrame;
        // Codes with a leading minus offer the minorM choice: "-7" would set this to true, while
        // "+" leaves it false.
        m.takesMinorM = code.startsWith(QLatin1Char('-'));
        m.draw = [code](gfx::Canvas& c, const gfx::Rect& r, const GlyphFlags& f) {
            K::drawChordQualityForCode(c, code, r, f.white, f.font, f.minorM);
        };
        out.push_back(m);
    }
}

}  // namespace

// The list is built on the first call, and C++ guarantees that this happens once even if threads
// race. The returned reference stays valid until static objects are destroyed at exit.
const std::vector<KitMethod>& kitMethods() {
    static const std::vector<KitMethod> methods = [] {
        std::vector<KitMethod> out;
        // The order of these calls is the order of the list, with the notation entries last.
        addRoots(out);
        addQualities(out);
        addComponents(out);
        addNumerals(out);
        // The temporary vector lives until the loop ends and nobody else holds it, so its entries
        // can be moved out.
        for (KitMethod& m : notationKitMethods()) {
            out.push_back(std::move(m));
        }
        return out;
    }();
    return methods;
}

}  // namespace glyphs
