/*
 * Draws a contact sheet in four titled sections: framed glyphs, chord qualities, number roots with
 * slash chords, and notation symbols. One routine, layout, serves both size and draw: without a
 * canvas it adds up section heights, with one it hands a running y from each section to the next.
 * The sections share the colours and glyph flags chosen from the sheet's ink and handwriting
 * settings. The first three are grids of eight columns, so their height follows from an item count
 * alone.
 */
#include "cli/glyph_sheet.h"

#include "glyphs/chord_symbols.h"
#include "glyphs/glyph_kit.h"
#include "glyphs/kit_registry.h"

#include <algorithm>
#include <cmath>

namespace cli {

namespace {

using K = glyphs::ZuzaDazazIzi;

// Two margins of 20 and eight cells of 120 make exactly 1000, so the page width, margin, cell
// widths and column count must change together.
constexpr double kPageWidth = 1000;
constexpr double kMargin = 20;
constexpr double kCellWidth = 120;
constexpr double kCellHeight = 118;
constexpr double kGlyphBox = 88;
constexpr double kTitleHeight = 34;
constexpr int kColumns = 8;
constexpr double kChordWidth = 120;
constexpr double kChordHeight = 76;

const gfx::Font kLabelFont{QStringLiteral("DejaVu Sans"), 7};
const gfx::Font kTitleFont{QStringLiteral("DejaVu Sans"), 14, true};

struct Colors {
    gfx::Color paper;
    gfx::Color text;
    gfx::Color frame;
    glyphs::GlyphFlags flags;
};

// White ink gets near-black paper so that the glyphs show; Black and Highlight share white paper
// and differ only in the second flag.
Colors colorsFor(const GlyphSheet& sheet) {
    const float font = sheet.handwritten ? 6.0f : 0.0f;
    if (sheet.ink == SheetInk::White) {
        return {gfx::Color::rgba(0.13, 0.13, 0.15),
                gfx::Color::rgba(0.8, 0.8, 0.8),
                gfx::Color::rgba(0.35, 0.35, 0.4),
                {true, false, font, false}};
    }
    return {gfx::Color::rgba(1, 1, 1),
            gfx::Color::rgba(0.3, 0.3, 0.3),
            gfx::Color::rgba(0.82, 0.86, 0.92),
            {false, sheet.ink == SheetInk::Highlight, font, false}};
}

// Rounds up in whole numbers: 8 items in 8 columns give (8 + 7) / 8 = 1 row, 9 give 2 and none
// gives 0. The column count must not be zero.
int rowsFor(size_t count, int columns) {
    return static_cast<int>((count + static_cast<size_t>(columns) - 1) /
                            static_cast<size_t>(columns));
}

// The frame of a glyph: its typical proportions fitted into the cell's glyph box.
gfx::Rect fitFrame(const gfx::Size& proportions, double x, double y) {
    // The longer side becomes 88 and the other follows: proportions of 100 by 50 give k = 0.88 and
    // a frame of 88 by 44, set 16 points in from the cell's left. The longer side must be above
    // zero, as it is the divisor.
    const double k = kGlyphBox / std::max(proportions.width, proportions.height);
    const double w = proportions.width * k, h = proportions.height * k;
    return {x + (kCellWidth - w) / 2, y + 4 + (kGlyphBox - h) / 2, w, h};
}

void strokeFrame(gfx::Canvas& canvas, const gfx::Rect& r, const gfx::Color& color) {
    canvas.setStrokeColor(color);
    canvas.strokePath(gfx::Path::rect(r), {0.5, gfx::LineCap::Butt, gfx::LineJoin::Miter, 10});
}

double drawTitle(gfx::Canvas& canvas, const QString& title, double y, const Colors& colors) {
    canvas.setFillColor(colors.text);
    canvas.drawText(title, {kMargin, y + 8}, kTitleFont);
    return y + kTitleHeight;
}

double drawMethods(gfx::Canvas& canvas, double y, const Colors& colors) {
    const auto& methods = glyphs::kitMethods();
    for (size_t i = 0; i < methods.size(); ++i) {
        const glyphs::KitMethod& m = methods[i];
        // Column and row come from the index: item 10 lands in column 2 of row 1, counted from
        // zero, at x = 260 and 118 points below y.
        const double x = kMargin + static_cast<double>(i % kColumns) * kCellWidth;
        const double top = y + static_cast<double>(i / kColumns) * kCellHeight;
        const gfx::Rect frame = fitFrame(m.canvas, x, top);
        strokeFrame(canvas, frame, colors.frame);
        glyphs::GlyphFlags flags = colors.flags;
        m.draw(canvas, frame, flags);
        canvas.setFillColor(colors.text);
        canvas.drawText(m.name, {x + 4, top + kGlyphBox + 10}, kLabelFont);
    }
    return y + rowsFor(methods.size(), kColumns) * kCellHeight;
}

// A chord as the chart sets it, in its frames (chordSampleFrames); an empty quality or
// bass draws none.
void drawChord(gfx::Canvas& canvas, const QString& root, const QString& quality, double x, double y,
               const glyphs::GlyphFlags& f, const QString& bass = QString()) {
    const ChordSampleFrames frames = chordSampleFrames(x, y);
    const int font = static_cast<int>(f.font);
    glyphs::drawChordRootImage(canvas, font, f.white, frames.root, root, false);
    if (!quality.isEmpty()) {
        K::drawChordQualityForCode(canvas, quality, frames.quality, f.white, f.font, f.minorM);
    }
    if (!bass.isEmpty()) {
        K::drawChordRootSlash(canvas, frames.slash, f.white, f.font);
        // The same bass text goes to two calls, one for its accidental and one for its note; the
        // accidental's frame sits 3 design units (3.75 points) lower.
        const gfx::Rect& b = frames.bass;
        glyphs::drawChordAccidentalImage(
            canvas, bass, {b.x, b.y + 3 * kSampleUnit, b.width, b.height}, f.white, f.font);
        glyphs::drawChordNoteImage(canvas, bass, b, f.white, f.font);
    }
}

double drawChords(gfx::Canvas& canvas, double y, const Colors& colors) {
    const auto& codes = K::qualityCodes();
    int i = 0;
    for (const QString& code : codes) {
        const double x = kMargin + (i % kColumns) * kChordWidth;
        const double top = y + (i / kColumns) * kChordHeight;
        drawChord(canvas, QStringLiteral("C"), code, x + 10, top + 6, colors.flags);
        canvas.setFillColor(colors.text);
        // The label shows the raw code under the drawn symbol. The quality's frame ends about 52
        // points below the cell's top, so a label at 54 starts below it.
        canvas.drawText(QStringLiteral("C") + code, {x + 10, top + 54}, kLabelFont);
        ++i;
    }
    return y + rowsFor(codes.size(), kColumns) * kChordHeight;
}

double drawNumberRootsAndSlashes(gfx::Canvas& canvas, double y, const Colors& colors) {
    const QString roots[] = {"1", "2", "3", "4", "5", "6", "7", "b2", "b3", "b5", "b6", "b7", "#4"};
    int i = 0;
    for (const QString& r : roots) {
        const double x = kMargin + (i % kColumns) * kChordWidth;
        const double top = y + (i / kColumns) * kChordHeight;
        drawChord(canvas, r, i % 2 ? QStringLiteral("-7") : QStringLiteral("7"), x + 10, top + 6,
                  colors.flags);
        ++i;
    }
    const std::pair<QString, QString> slashes[] = {{"C", "E"},  {"F#", "A#"}, {"Bb", "D"},
                                                   {"Eb", "G"}, {"Ab", "C"},  {"D", "F#"}};
    // The counter runs on from the roots, so the first slash chord, at index 13, continues their
    // second row in column 5 instead of opening a new grid.
    for (const auto& [root, bass] : slashes) {
        const double x = kMargin + (i % kColumns) * kChordWidth;
        const double top = y + (i / kColumns) * kChordHeight;
        drawChord(canvas, root, QStringLiteral("^7"), x + 10, top + 6, colors.flags, bass);
        ++i;
    }
    return y + rowsFor(static_cast<size_t>(i), kColumns) * kChordHeight;
}

// Notation symbols at the height of a chart bar (44 points).
double drawNotation(gfx::Canvas& canvas, double y, const Colors& colors) {
    double x = kMargin;
    double top = y;
    for (const glyphs::KitMethod& m : glyphs::kitMethods()) {
        if (m.family != QLatin1String("notation")) {
            continue;
        }
        const double h = 44;
        // The width follows the symbol's proportions at a height of 44, within limits: a 100 by 20
        // canvas would need 220 points and is held to 110, and a very narrow one still gets 4.
        const double w = std::clamp(m.canvas.width / m.canvas.height * h, 4.0, 110.0);
        // Widths vary here, so rows break when a symbol would cross the right margin at 980, not
        // after a fixed count. Each row takes 64 points, 44 for the symbol and 20 of space.
        if (x + w > kPageWidth - kMargin) {
            x = kMargin;
            top += 64;
        }
        m.draw(canvas, {x, top, w, h}, colors.flags);
        x += w + 14;
    }
    return top + 64;
}

double layout(gfx::Canvas* canvas, const GlyphSheet& sheet) {
    const Colors colors = colorsFor(sheet);
    const QString set =
        sheet.handwritten ? QStringLiteral("hand-written") : QStringLiteral("standard");
    double y = kMargin;
    // When drawing, the body's return value moves y on and the height argument is not read; when
    // measuring, only that argument counts. A change to a section's grid must therefore be made in
    // its body and in the height passed here.
    auto section = [&](const QString& title, double (*body)(gfx::Canvas&, double, const Colors&),
                       double height) {
        if (canvas != nullptr) {
            y = drawTitle(*canvas, title, y, colors);
            y = body(*canvas, y, colors);
        } else {
            y += kTitleHeight + height;
        }
    };
    const auto& methods = glyphs::kitMethods();
    section(QStringLiteral("Glyph kit, %1 set: every method").arg(set), &drawMethods,
            rowsFor(methods.size(), kColumns) * kCellHeight);
    section(QStringLiteral("The 61 qualities after a root"), &drawChords,
            rowsFor(K::qualityCodes().size(), kColumns) * kChordHeight);
    // The 19 is the 13 number roots plus the 6 slash chords listed in the body, which makes 3 rows
    // or 228 points; it has to follow those lists.
    section(QStringLiteral("Number-notation roots and slash chords"), &drawNumberRootsAndSlashes,
            rowsFor(19, kColumns) * kChordHeight);
    double notationHeight = 0;
    // Measuring sets aside six rows of 64, 384 points, for the symbols; the drawing pass finds its
    // own rows by width.
    if (canvas == nullptr) {
        notationHeight = 64 * 6;
    }
    section(QStringLiteral("Notation symbols"), &drawNotation, notationHeight);
    return y + kMargin;
}

}  // namespace

ChordSampleFrames chordSampleFrames(double x, double y) {
    // Design units become points here: for an origin of 0, 0 the quality starts at 17.5, 17.5 and
    // the root's frame is 35 points high.
    constexpr double k = kSampleUnit;
    return {{x, y, 21.333333 * k, 28 * k},
            {x + 14 * k, y + 14 * k, 22.666667 * k, 22.666667 * k},
            {x + k, y + 24 * k, 17.8 * k, 13.8 * k},
            {x + 12 * k, y + 26 * k, 12.8 * k, 16.8 * k}};
}

gfx::Size GlyphSheet::size() const {
    return {kPageWidth, layout(nullptr, *this)};
}

void GlyphSheet::draw(gfx::Canvas& canvas) const {
    const Colors colors = colorsFor(*this);
    // The measuring pass has to come first, because the paper must cover the full height before
    // anything is drawn on it.
    const gfx::Size s = size();
    canvas.setFillColor(colors.paper);
    canvas.fillRect({0, 0, s.width, s.height});
    layout(&canvas, *this);
}

}  // namespace cli
