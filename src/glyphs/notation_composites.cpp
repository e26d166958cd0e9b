// Time signatures and ending brackets: composites of the numerals, the fraction line,
// the bracket and the dot.
#include "glyphs/notation_composites.h"

#include "glyphs/glyph_kit.h"
#include "glyphs/notation_artwork.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

namespace glyphs::notation {

namespace {

// Ties a token of the placement file to its component and to the canvas size that the component's
// outline is drawn on. The size is copied into each Placement, so it must agree with the artwork
// or the component comes out at the wrong scale.
struct ComponentInfo {
    const char* token;
    NotationComponent component;
    double width;
    double height;
};

// Digit1 has a narrower canvas than the other digits, 30 against 43. The sizes of the line,
// bracket and dot are repeated in the kit's method list and have to be changed in both places.
constexpr ComponentInfo kComponents[] = {
    {"digit1", NotationComponent::Digit1, 30, 68},
    {"digit2", NotationComponent::Digit2, 43, 68},
    {"digit3", NotationComponent::Digit3, 43, 68},
    {"digit4", NotationComponent::Digit4, 43, 68},
    {"digit5", NotationComponent::Digit5, 43, 68},
    {"digit6", NotationComponent::Digit6, 43, 68},
    {"digit7", NotationComponent::Digit7, 43, 68},
    {"digit8", NotationComponent::Digit8, 43, 68},
    {"digit9", NotationComponent::Digit9, 43, 68},
    {"line", NotationComponent::FractionLine, 48, 9},
    {"bracket", NotationComponent::Bracket, 300, 60},
    {"dot", NotationComponent::Dot, 15, 15},
};

using Table = QHash<QString, std::vector<PlacedComponent>>;

// A row has six cells: composite name, component token and four numbers. The table is touched
// last, after all checks have passed, so a rejected row leaves neither a partial placement nor an
// empty composite behind. A row "Ending1, dot, 0.1, 0.2, 0.3, 0.4" would append a Dot with
// Placement{0.1, 0.2, 0.3, 0.4, 15, 15} to "Ending1".
bool parseRow(const QStringList& cells, Table& table) {
    if (cells.size() != 6) {
        return false;
    }
    for (const ComponentInfo& info : kComponents) {
        if (cells[1] != QLatin1String(info.token)) {
            continue;
        }
        double v[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = cells[i + 2].toDouble(&ok);
            if (!ok) {
                return false;
            }
        }
        // Indexing creates the composite on its first row. Later rows append, so the order of rows
        // in the file becomes the drawing order, and a later component covers an earlier one where
        // they overlap.
        table[cells[0]].push_back(
            {info.component, Placement{v[0], v[1], v[2], v[3], info.width, info.height}});
        return true;
    }
    // No token matched, so the row counts as malformed.
    return false;
}

// The file is read on the first call and the result is kept for the life of the program. If the
// file can't be opened, the table stays empty and all composites draw nothing, without an error.
const Table& table() {
    static const Table loaded = [] {
        Table t;
        QFile file(QStringLiteral(":/glyphs/notation_placements.tsv"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            return t;
        }
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // Blank lines and comment lines are left out here, because parseRow would reject them
            // and trip the assertion below.
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
                continue;
            }
            // The call stands outside Q_ASSERT because the macro doesn't evaluate its argument in
            // release builds, and the rows would then never be loaded. With assertions off, a
            // malformed row is skipped and reading goes on.
            [[maybe_unused]] const bool parsed = parseRow(line.split(QLatin1Char('\t')), t);
            Q_ASSERT(parsed);
        }
        return t;
    }();
    return loaded;
}

// Passes a placed component on to the kit's own drawing method, which works in canvas points and
// takes no frame. drawPlaced must therefore have set up the mapping first. Digits 1 to 3 use the
// ending numbers and 4 to 9 the time-signature numbers.
void drawComponent(gfx::Canvas& canvas, NotationComponent component, bool white, bool highlight,
                   float font) {
    using K = GlyphKit;
    // Without a default case, compilers can warn when a new enumerator is not handled here.
    switch (component) {
        case NotationComponent::Digit1:
            return K::drawEndingNumber1(canvas, white, highlight, font);
        case NotationComponent::Digit2:
            return K::drawEndingNumber2(canvas, white, highlight, font);
        case NotationComponent::Digit3:
            return K::drawEndingNumber3(canvas, white, highlight, font);
        case NotationComponent::Digit4:
            return K::drawTimeSignture4(canvas, white, highlight, font);
        case NotationComponent::Digit5:
            return K::drawTimeSignature5(canvas, white, highlight, font);
        case NotationComponent::Digit6:
            return K::drawTimeSignture6(canvas, white, highlight, font);
        case NotationComponent::Digit7:
            return K::drawTimeSignature7(canvas, white, highlight, font);
        case NotationComponent::Digit8:
            return K::drawTimeSignature8(canvas, white, highlight, font);
        case NotationComponent::Digit9:
            return K::drawTimeSignture9(canvas, white, highlight, font);
        case NotationComponent::FractionLine:
            return K::drawTimeSignatureFractionLine(canvas, white, highlight, font);
        case NotationComponent::Bracket:
            return K::drawEndingTemplate(canvas, white, highlight, font);
        case NotationComponent::Dot:
            return K::drawDot(canvas, white, highlight, font);
    }
}

}  // namespace

// Looks up the placements and draws them in turn, each mapped from its component's canvas into the
// frame. The same frame goes to all of them, so the placements are relative to the whole composite
// and not to one another.
void drawComposite(gfx::Canvas& canvas, const gfx::Rect& frame, const char* member, bool white,
                   bool highlight, float font) {
    if (!frame.isFinite()) {
        return;
    }
    // The loop runs over a reference into the static table, so nothing is copied for a draw.
    for (const PlacedComponent& placed : compositePlacements(QString::fromLatin1(member))) {
        drawPlaced(canvas, frame, placed.placement,
                   [&] { drawComponent(canvas, placed.component, white, highlight, font); });
    }
}

// Resolves the colour and the set, then fills the outline in canvas points. Missing artwork leaves
// the canvas untouched.
void drawCanvasComponent(gfx::Canvas& canvas, const char* name, bool white, bool highlight,
                         float font) {
    const gfx::Color& color = GlyphKit::glyphColor(white, highlight);
    const NotationOutline* outline =
        findNotationOutline(Family::Components, name, GlyphKit::isHandwritten(font));
    if (outline != nullptr) {
        fillCanvasOutline(canvas, *outline, color);
    }
}

// Returns a reference in both cases: into the loaded table, or to one shared empty vector. Both
// are static, so callers may hold on to it. The lookup adds no entry for an unknown name.
const std::vector<PlacedComponent>& compositePlacements(const QString& member) {
    static const std::vector<PlacedComponent> none;
    const auto it = table().constFind(member);
    return it == table().constEnd() ? none : it.value();
}

}  // namespace glyphs::notation

namespace glyphs {

// The string is the key into the placement file and must match its first column exactly; a
// mismatch draws nothing and reports nothing. The other time signatures and the endings work the
// same way.
void GlyphKit::drawTimeSignature44(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature44", white, highlight, font);
}

void GlyphKit::drawTimeSignature34(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature34", white, highlight, font);
}

void GlyphKit::drawTimeSignature24(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature24", white, highlight, font);
}

void GlyphKit::drawTimeSignature54(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature54", white, highlight, font);
}

void GlyphKit::drawTimeSignature64(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature64", white, highlight, font);
}

void GlyphKit::drawTimeSignature74(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature74", white, highlight, font);
}

void GlyphKit::drawTimeSignature38(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature38", white, highlight, font);
}

void GlyphKit::drawTimeSignature58(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature58", white, highlight, font);
}

void GlyphKit::drawTimeSignature68(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature68", white, highlight, font);
}

void GlyphKit::drawTimeSignature78(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature78", white, highlight, font);
}

void GlyphKit::drawTimeSignature98(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature98", white, highlight, font);
}

// "TimeSignature12" is looked up whole. The digits in the name are not parsed, so what gets drawn
// depends on the rows under that key.
void GlyphKit::drawTimeSignature12(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature12", white, highlight, font);
}

void GlyphKit::drawTimeSignature22(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature22", white, highlight, font);
}

void GlyphKit::drawTimeSignature32(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   bool highlight, float font) {
    notation::drawComposite(canvas, frame, "TimeSignature32", white, highlight, font);
}

// Endings share the path of the time signatures; their bracket, number and dots come from the rows
// of the placement file.
void GlyphKit::drawEnding1(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                           float font) {
    notation::drawComposite(canvas, frame, "Ending1", white, highlight, font);
}

void GlyphKit::drawEnding2(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                           float font) {
    notation::drawComposite(canvas, frame, "Ending2", white, highlight, font);
}

void GlyphKit::drawEnding3(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                           float font) {
    notation::drawComposite(canvas, frame, "Ending3", white, highlight, font);
}

// The 0 has no special handling, and there is no digit-zero component that a row could place.
void GlyphKit::drawEnding0(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                           float font) {
    notation::drawComposite(canvas, frame, "Ending0", white, highlight, font);
}

// Reached from drawComponent inside a composite and also directly through the method list. It
// draws on a 48 x 9 canvas at the current origin, so the caller decides position and scale.
void GlyphKit::drawTimeSignatureFractionLine(gfx::Canvas& canvas, bool white, bool highlight,
                                             float font) {
    notation::drawCanvasComponent(canvas, "time_line", white, highlight, font);
}

// Uses a 300 x 60 canvas. Calling it without a fitting transform draws it at that full size.
void GlyphKit::drawEndingTemplate(gfx::Canvas& canvas, bool white, bool highlight, float font) {
    notation::drawCanvasComponent(canvas, "ending_bracket", white, highlight, font);
}

// Its canvas is square, 15 x 15, so the dot keeps its shape only if the placement scales both axes
// alike.
void GlyphKit::drawDot(gfx::Canvas& canvas, bool white, bool highlight, float font) {
    notation::drawCanvasComponent(canvas, "ending_dot", white, highlight, font);
}

}  // namespace glyphs
