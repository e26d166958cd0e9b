/*
 * Draws whole chord roots and chord qualities by placing several components inside a caller's
 * frame. The layouts are data: two tab-separated resources, one for roots and one for qualities,
 * are each parsed on first use and kept for the life of the process. A named method or
 * drawChordQualityForCode turns a chord into a short code, the code selects a list of placements,
 * and drawComposite draws that list in order through drawComponent. A code without placements
 * yields an empty list and draws nothing. The augmented quality, "+", is the exception in the code
 * dispatch, as it is drawn by its own method and not from the table.
 */
#include "glyphs/composites.h"

#include "glyphs/glyph_kit.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

namespace glyphs {

namespace {

using Table = QHash<QString, std::vector<CompositePlacement>>;

// Reads "code<TAB>component<TAB>l<TAB>t<TAB>r<TAB>b<TAB>flags" lines; '#' starts a comment.
Table loadTable(const QString& resource) {
    Table table;
    QFile file(resource);
    // A resource that can't be opened gives an empty table, not an error. As the callers keep the
    // result in a static, there is no second attempt: every code then looks up to an empty list.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return table;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // A comment needs the space after '#'. Codes may themselves begin with '#', as the root
        // "#4" does, and a test for '#' alone would discard their placements.
        if (line.isEmpty() || line.startsWith(QLatin1String("# "))) {
            continue;
        }
        const QStringList f = line.split(QLatin1Char('\t'));
        // The flags column may be empty, but its tab must be there: split keeps empty fields, so a
        // line ending in a tab after the sixth value still counts seven. Any other count drops
        // just this line and loading goes on.
        if (f.size() != 7) {
            continue;
        }
        // Held in a local because constData points into this array, which must outlive the call
        // below.
        const QByteArray name = f[1].toLatin1();
        const std::optional<Component> component = componentFromName(name.constData());
        if (!component) {
            continue;
        }
        // The canvas size comes from the component table, not from the resource, so a size changed
        // in kComponents reaches every placement of that component when the table is loaded.
        const gfx::Size canvas = componentCanvas(*component);
        Placement p{f[2].toDouble(),
                    f[3].toDouble(),
                    f[4].toDouble(),
                    f[5].toDouble(),
                    canvas.width,
                    canvas.height,
                    f[6].contains(QLatin1Char('f')),
                    f[6].contains(QLatin1Char('h'))};
        // The first line of a code creates its list and later ones append to it. File order is
        // therefore drawing order, with later components painted over earlier ones, and a repeated
        // line is drawn twice.
        table[f[0]].push_back({*component, p});
    }
    return table;
}

// Returns a reference and copies nothing, so the table must outlive the result; both callers pass
// a function-local static. A missing code gets the shared empty list, and constFind leaves the
// table without a new entry for it.
const std::vector<CompositePlacement>& lookup(const Table& table, const QString& code) {
    static const std::vector<CompositePlacement> none;
    const auto it = table.constFind(code);
    return it == table.constEnd() ? none : it.value();
}

// minor says whether the caller's minorM choice applies to the code. It is true for the codes that
// begin with '-', the same ones whose named methods take a minorM argument, so a new minor code
// needs both.
struct QualityCode {
    const char* code;
    const char* method;
    bool minor;
};

// The chart codes in the order the chart tests them; "+" last, drawn frame-relative.
constexpr QualityCode kQualityCodes[] = {
    {"-7", "drawChordQualityMin7", true},
    {"7", "drawChordQuality7", false},
    {"^7", "drawChordQualityMaj7", false},
    {"-^7", "drawChordQualityMinMaj7", true},
    {"-", "drawChordQualityMin", true},
    {"h7", "drawChordQualityHalfDiminished7", false},
    {"o7", "drawChordQualityDiminished7", false},
    {"7sus", "drawChordQuality7Sus", false},
    {"-7b5", "drawChordQualityMin7b5", true},
    {"9", "drawChordQuality9", false},
    {"6", "drawChordQuality6", false},
    {"7b9", "drawChordQuality7b9", false},
    {"7#9", "drawChordQuality7Sharp9", false},
    {"^9", "drawChordQualityMaj9", false},
    {"9sus", "drawChordQuality9Sus", false},
    {"-9", "drawChordQualityMin9", true},
    {"-6", "drawChordQualityMin6", true},
    {"7b5", "drawChordQuality7b5", false},
    {"7#5", "drawChordQuality7Sharp5", false},
    {"9b5", "drawChordQuality9b5", false},
    {"9#5", "drawChordQuality9Sharp5", false},
    {"-^9", "drawChordQualityMinMaj9", true},
    {"o", "drawChordQualityDiminished", false},
    {"h", "drawChordQualityHalfDiminished", false},
    {"h9", "drawChordQualityHalfDiminished9", false},
    {"^", "drawChordQualityMaj", false},
    {"sus", "drawChordQualitySus", false},
    {"5", "drawChordQuality5", false},
    {"7alt", "drawChordQuality7alt", false},
    {"^7#11", "drawChordQualityMaj7Sharp11", false},
    {"^9#11", "drawChordQualityMaj9Sharp11", false},
    {"7#11", "drawChordQuality7Sharp11", false},
    {"9#11", "drawChordQuality9Sharp11", false},
    {"^7#5", "drawChordQualityMaj7Sharp5", false},
    {"-11", "drawChordQualityMin11", true},
    {"69", "drawChordQuality69", false},
    {"-69", "drawChordQualityMin69", true},
    {"-b6", "drawChordQualityMinB6", true},
    {"-#5", "drawChordQualityMinSharp5", true},
    {"11", "drawChordQuality11", false},
    {"13", "drawChordQuality13", false},
    {"^13", "drawChordQualityMaj13", false},
    {"7b13", "drawChordQuality7b13", false},
    {"7b9b13", "drawChordQuality7b9b13", false},
    {"13#11", "drawChordQuality13Sharp11", false},
    {"13#9", "drawChordQuality13Sharp9", false},
    {"13b9", "drawChordQuality13b9", false},
    {"7#9#5", "drawChordQuality7Sharp9Sharp5", false},
    {"7b9#5", "drawChordQuality7b9Sharp5", false},
    {"7#9b5", "drawChordQuality7Sharp9b5", false},
    {"7b9b5", "drawChordQuality7b9b5", false},
    {"7b9#9", "drawChordQuality7b9Sharp9", false},
    {"7b9#11", "drawChordQuality7b9Sharp11", false},
    {"7#9#11", "drawChordQuality7Sharp9Sharp11", false},
    {"13sus", "drawChordQuality13Sus", false},
    {"add9", "drawChordQualityAdd9", false},
    {"2", "drawChordQuality2", false},
    {"7b9sus", "drawChordQuality7b9sus", false},
    {"7b13sus", "drawChordQuality7b13sus", false},
    {"7susadd3", "drawChordQuality7susadd3", false},
    {"+", "drawChordQualityAugmented", false},
};

}  // namespace

// The table is loaded by the first call and then only read. Initialisation of a local static is
// thread-safe in C++11 and later, and the returned reference stays valid until the program shuts
// down.
const std::vector<CompositePlacement>& qualityPlacements(const QString& code) {
    static const Table table = loadTable(QStringLiteral(":/glyphs/quality_placements.tsv"));
    return lookup(table, code);
}

// Roots have a table of their own because the codes overlap: "7" is the seventh degree here but a
// chord quality in qualityPlacements. Swapping the two lookups would still compile and draw the
// wrong layout.
const std::vector<CompositePlacement>& rootPlacements(const QString& code) {
    static const Table table = loadTable(QStringLiteral(":/glyphs/root_placements.tsv"));
    return lookup(table, code);
}

// Each component is drawn by a callback in the coordinates of its own canvas; drawPlaced receives
// the frame and the placement that relate this canvas to the target. The same colour, font and
// minorM go to all components, and minorM changes just those that are a minor dash. An empty list
// draws nothing, which is how unknown codes end.
void drawComposite(gfx::Canvas& canvas, const gfx::Rect& frame,
                   const std::vector<CompositePlacement>& placements, bool white, float font,
                   bool minorM) {
    // Infinite or NaN coordinates would carry over into every position derived from the frame, so
    // such a frame draws nothing at all.
    if (!frame.isFinite()) {
        return;
    }
    for (const CompositePlacement& p : placements) {
        drawPlaced(canvas, frame, p.placement,
                   [&] { drawComponent(canvas, p.component, white, font, minorM); });
    }
}

// Lists the codes that drawChordQualityForCode accepts, in table order and with "+" included. The
// list is built once, and callers share it by reference.
const std::vector<QString>& GlyphKit::qualityCodes() {
    static const std::vector<QString> codes = [] {
        std::vector<QString> out;
        for (const QualityCode& q : kQualityCodes) {
            out.push_back(QString::fromUtf8(q.code));
        }
        return out;
    }();
    return codes;
}

// Compares the code with each row as a whole, case included, so "-" does not catch "-7" and the
// order of rows does not affect the result. The return value says that the code is known, not that
// something was painted: it is also true when the frame is not finite or the code has no
// placements. An unknown code returns false and leaves the canvas untouched.
bool GlyphKit::drawChordQualityForCode(gfx::Canvas& canvas, const QString& code,
                                       const gfx::Rect& frame, bool white, float font,
                                       bool minorM) {
    for (const QualityCode& q : kQualityCodes) {
        if (code == QLatin1String(q.code)) {
            // The augmented sign skips the placement table, so an entry for "+" in the resource
            // would have no effect on this path. minorM is not passed on either.
            if (code == QLatin1String("+")) {
                drawChordQualityAugmented(canvas, frame, white, font);
            } else {
                // Callers may pass their minorM setting for any chord; the mask limits it to minor
                // codes. With minorM true, "-7" is drawn with the M, while "h7" gets false and
                // would keep a dash if its layout had one.
                drawComposite(canvas, frame, qualityPlacements(code), white, font,
                              q.minor && minorM);
            }
            return true;
        }
    }
    return false;
}

// Shared by the named quality methods below. It goes straight to the placement table without
// consulting kQualityCodes, so a mistyped code draws nothing and reports nothing, and minorM is
// used exactly as given. That is why the methods for qualities that are not minor pass false
// themselves.
void GlyphKit::drawQuality(gfx::Canvas& canvas, const char* code, const gfx::Rect& frame,
                           bool white, float font, bool minorM) {
    drawComposite(canvas, frame, qualityPlacements(QString::fromLatin1(code)), white, font, minorM);
}

// The root methods differ only in the code they look up. They pass false for minorM, since that
// choice belongs to the quality drawn beside the root.
void GlyphKit::drawChordRoot1(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("1")), white, font, false);
}

void GlyphKit::drawChordRoot2(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("2")), white, font, false);
}

void GlyphKit::drawChordRoot3(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("3")), white, font, false);
}

void GlyphKit::drawChordRoot4(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("4")), white, font, false);
}

void GlyphKit::drawChordRoot5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("5")), white, font, false);
}

void GlyphKit::drawChordRoot6(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("6")), white, font, false);
}

void GlyphKit::drawChordRoot7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("7")), white, font, false);
}

// Altered roots have layouts of their own under a prefixed code: "b2" is looked up as one key, not
// put together from a flat and the layout of "2".
void GlyphKit::drawChordRootFlat2(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("b2")), white, font, false);
}

void GlyphKit::drawChordRootFlat3(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("b3")), white, font, false);
}

void GlyphKit::drawChordRootFlat5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("b5")), white, font, false);
}

void GlyphKit::drawChordRootFlat6(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("b6")), white, font, false);
}

void GlyphKit::drawChordRootFlat7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("b7")), white, font, false);
}

// This code is the reason why loadTable wants "# " and not just '#' for a comment line.
void GlyphKit::drawChordRootSharp4(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font) {
    drawComposite(canvas, frame, rootPlacements(QStringLiteral("#4")), white, font, false);
}

// Takes minorM from the caller, unlike the qualities that are not minor. The result matches
// drawChordQualityForCode with "-7", whose row has minor set.
void GlyphKit::drawChordQualityMin7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font, bool minorM) {
    drawQuality(canvas, "-7", frame, white, font, minorM);
}

void GlyphKit::drawChordQuality7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                 float font) {
    drawQuality(canvas, "7", frame, white, font, false);
}

// In the codes '^' stands for major, so "^7" and the plain "7" are separate layouts.
void GlyphKit::drawChordQualityMaj7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font) {
    drawQuality(canvas, "^7", frame, white, font, false);
}

// Both marks appear in the code, '-' first and then '^'; since the key must match exactly, "^-7"
// is not in the code list.
void GlyphKit::drawChordQualityMinMaj7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                       float font, bool minorM) {
    drawQuality(canvas, "-^7", frame, white, font, minorM);
}

void GlyphKit::drawChordQualityMin(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font, bool minorM) {
    drawQuality(canvas, "-", frame, white, font, minorM);
}

// 'h' marks half-diminished and 'o' diminished. Neither counts as minor, so minorM is fixed to
// false.
void GlyphKit::drawChordQualityHalfDiminished7(gfx::Canvas& canvas, const gfx::Rect& frame,
                                               bool white, float font) {
    drawQuality(canvas, "h7", frame, white, font, false);
}

void GlyphKit::drawChordQualityDiminished7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                           float font) {
    drawQuality(canvas, "o7", frame, white, font, false);
}

void GlyphKit::drawChordQuality7Sus(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font) {
    drawQuality(canvas, "7sus", frame, white, font, false);
}

// Also a minor code, with its own key and layout: it is not redirected to the half-diminished
// "h7".
void GlyphKit::drawChordQualityMin7b5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                      float font, bool minorM) {
    drawQuality(canvas, "-7b5", frame, white, font, minorM);
}

void GlyphKit::drawChordQuality9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                 float font) {
    drawQuality(canvas, "9", frame, white, font, false);
}

void GlyphKit::drawChordQuality6(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                 float font) {
    drawQuality(canvas, "6", frame, white, font, false);
}

void GlyphKit::drawChordQuality7b9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font) {
    drawQuality(canvas, "7b9", frame, white, font, false);
}

void GlyphKit::drawChordQuality7Sharp9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                       float font) {
    drawQuality(canvas, "7#9", frame, white, font, false);
}

void GlyphKit::drawChordQualityMaj9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font) {
    drawQuality(canvas, "^9", frame, white, font, false);
}

void GlyphKit::drawChordQuality9Sus(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font) {
    drawQuality(canvas, "9sus", frame, white, font, false);
}

void GlyphKit::drawChordQualityMin9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font, bool minorM) {
    drawQuality(canvas, "-9", frame, white, font, minorM);
}

// The leading '-' is a minor mark and not a separator: "-6" is the minor sixth chord, "6" the
// plain one, and "-b6" below is a third layout.
void GlyphKit::drawChordQualityMin6(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font, bool minorM) {
    drawQuality(canvas, "-6", frame, white, font, minorM);
}

void GlyphKit::drawChordQuality7b5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font) {
    drawQuality(canvas, "7b5", frame, white, font, false);
}

void GlyphKit::drawChordQuality7Sharp5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                       float font) {
    drawQuality(canvas, "7#5", frame, white, font, false);
}

void GlyphKit::drawChordQuality9b5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font) {
    drawQuality(canvas, "9b5", frame, white, font, false);
}

void GlyphKit::drawChordQuality9Sharp5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                       float font) {
    drawQuality(canvas, "9#5", frame, white, font, false);
}

void GlyphKit::drawChordQualityMinMaj9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                       float font, bool minorM) {
    drawQuality(canvas, "-^9", frame, white, font, minorM);
}

void GlyphKit::drawChordQualityDiminished(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                          float font) {
    drawQuality(canvas, "o", frame, white, font, false);
}

void GlyphKit::drawChordQualityHalfDiminished(gfx::Canvas& canvas, const gfx::Rect& frame,
                                              bool white, float font) {
    drawQuality(canvas, "h", frame, white, font, false);
}

void GlyphKit::drawChordQualityHalfDiminished9(gfx::Canvas& canvas, const gfx::Rect& frame,
                                               bool white, float font) {
    drawQuality(canvas, "h9", frame, white, font, false);
}

// The bare "^" is a complete code; the longer ones that start with it have separate entries and
// don't fall back to it.
void GlyphKit::drawChordQualityMaj(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font) {
    drawQuality(canvas, "^", frame, white, font, false);
}

void GlyphKit::drawChordQualitySus(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font) {
    drawQuality(canvas, "sus", frame, white, font, false);
}

void GlyphKit::drawChordQuality5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                 float font) {
    drawQuality(canvas, "5", frame, white, font, false);
}

void GlyphKit::drawChordQuality7alt(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font) {
    drawQuality(canvas, "7alt", frame, white, font, false);
}

// Alterations follow the base quality, so the key is "^7" and then "#11". The '#' inside a code is
// harmless to the loader, which looks for comments at the start of a line.
void GlyphKit::drawChordQualityMaj7Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                           float font) {
    drawQuality(canvas, "^7#11", frame, white, font, false);
}

void GlyphKit::drawChordQualityMaj9Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                           float font) {
    drawQuality(canvas, "^9#11", frame, white, font, false);
}

void GlyphKit::drawChordQuality7Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                        float font) {
    drawQuality(canvas, "7#11", frame, white, font, false);
}

void GlyphKit::drawChordQuality9Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                        float font) {
    drawQuality(canvas, "9#11", frame, white, font, false);
}

void GlyphKit::drawChordQualityMaj7Sharp5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                          float font) {
    drawQuality(canvas, "^7#5", frame, white, font, false);
}

void GlyphKit::drawChordQualityMin11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font, bool minorM) {
    drawQuality(canvas, "-11", frame, white, font, minorM);
}

// "69" is a key of its own, not the layouts of "6" and "9" drawn together. Whether it shows the
// combined six-nine component or separate digits is decided by its lines in the resource.
void GlyphKit::drawChordQuality69(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font) {
    drawQuality(canvas, "69", frame, white, font, false);
}

void GlyphKit::drawChordQualityMin69(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font, bool minorM) {
    drawQuality(canvas, "-69", frame, white, font, minorM);
}

void GlyphKit::drawChordQualityMinB6(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font, bool minorM) {
    drawQuality(canvas, "-b6", frame, white, font, minorM);
}

// Sharpened fifth on a minor chord; it stays apart from "+", which is drawn without the placement
// table.
void GlyphKit::drawChordQualityMinSharp5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                         float font, bool minorM) {
    drawQuality(canvas, "-#5", frame, white, font, minorM);
}

void GlyphKit::drawChordQuality11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font) {
    drawQuality(canvas, "11", frame, white, font, false);
}

void GlyphKit::drawChordQuality13(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font) {
    drawQuality(canvas, "13", frame, white, font, false);
}

void GlyphKit::drawChordQualityMaj13(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font) {
    drawQuality(canvas, "^13", frame, white, font, false);
}

void GlyphKit::drawChordQuality7b13(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font) {
    drawQuality(canvas, "7b13", frame, white, font, false);
}

// With two alterations the ninth comes first in the key, here "b9" before "b13".
void GlyphKit::drawChordQuality7b9b13(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                      float font) {
    drawQuality(canvas, "7b9b13", frame, white, font, false);
}

void GlyphKit::drawChordQuality13Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                         float font) {
    drawQuality(canvas, "13#11", frame, white, font, false);
}

void GlyphKit::drawChordQuality13Sharp9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                        float font) {
    drawQuality(canvas, "13#9", frame, white, font, false);
}

void GlyphKit::drawChordQuality13b9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font) {
    drawQuality(canvas, "13b9", frame, white, font, false);
}

// The order in the key is fixed: the ninth's alteration precedes the fifth's. The same chord
// written as "7#5#9" matches no row in kQualityCodes, so callers must use this spelling.
void GlyphKit::drawChordQuality7Sharp9Sharp5(gfx::Canvas& canvas, const gfx::Rect& frame,
                                             bool white, float font) {
    drawQuality(canvas, "7#9#5", frame, white, font, false);
}

void GlyphKit::drawChordQuality7b9Sharp5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                         float font) {
    drawQuality(canvas, "7b9#5", frame, white, font, false);
}

void GlyphKit::drawChordQuality7Sharp9b5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                         float font) {
    drawQuality(canvas, "7#9b5", frame, white, font, false);
}

void GlyphKit::drawChordQuality7b9b5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font) {
    drawQuality(canvas, "7b9b5", frame, white, font, false);
}

// Both alterations concern the ninth, and the flat one is written first.
void GlyphKit::drawChordQuality7b9Sharp9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                         float font) {
    drawQuality(canvas, "7b9#9", frame, white, font, false);
}

void GlyphKit::drawChordQuality7b9Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                          float font) {
    drawQuality(canvas, "7b9#11", frame, white, font, false);
}

void GlyphKit::drawChordQuality7Sharp9Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame,
                                              bool white, float font) {
    drawQuality(canvas, "7#9#11", frame, white, font, false);
}

void GlyphKit::drawChordQuality13Sus(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font) {
    drawQuality(canvas, "13sus", frame, white, font, false);
}

void GlyphKit::drawChordQualityAdd9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font) {
    drawQuality(canvas, "add9", frame, white, font, false);
}

void GlyphKit::drawChordQuality2(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                 float font) {
    drawQuality(canvas, "2", frame, white, font, false);
}

// "sus" closes the key after the alteration, as in "7b13sus"; "7susb9" is not a known code.
void GlyphKit::drawChordQuality7b9sus(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                      float font) {
    drawQuality(canvas, "7b9sus", frame, white, font, false);
}

void GlyphKit::drawChordQuality7b13sus(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                       float font) {
    drawQuality(canvas, "7b13sus", frame, white, font, false);
}

// Here the addition follows "sus", so this key begins with the whole of "7sus". Exact matching
// keeps the two apart.
void GlyphKit::drawChordQuality7susadd3(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                        float font) {
    drawQuality(canvas, "7susadd3", frame, white, font, false);
}
}  // namespace glyphs
