/*
 * Draws one fretboard diagram from measures that all derive from the given size, so it scales with
 * its view. drawGuitarChord builds one GuitarGrid and hands it to four passes that paint from back
 * to front: panel, grid, marks and dots, texts. The passes share the canvas state: the white fill
 * set for the grid is still in force when the dots are filled, so the grid has to come before
 * them.
 */
#include "ui/chords/guitar_chord_drawing.h"

#include "chords/diagram_codes.h"
#include "ui/chords/diagram_label.h"
#include "ui/chords/panel_shapes.h"
#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/style_kit_ios.h"

namespace ui::chords {
namespace {

const gfx::Color& white() {
    static const gfx::Color c = gfx::Color::rgba(1, 1, 1, 1);
    return c;
}

// The units of one diagram (all in points).
struct GuitarGrid {
    double width, height;
    double f;       // a hundredth of the height
    double fret;    // fret spacing
    double string;  // string spacing
    double left;    // the grid's left edge
    double top;     // the grid's top edge
    double gridWidth;
    int strings;

    // The width is cut into 8 string units for guitar and 6 for ukulele, with 1.5 units as the
    // margin on each side. That leaves 5 or 3 gaps, one fewer than the strings. At 260 x 260 a
    // guitar has string = 32.5, left = 48.75 and f = 2.6, so gridWidth = 260 - 97.5 + 2.6 = 165.1;
    // the added f covers the thickness of the last string.
    GuitarGrid(gfx::Size size, bool ukulele)
        : width(size.width),
          height(size.height),
          f(size.height / 100),
          fret(size.height / 7),
          string(size.width / (ukulele ? 6 : 8)),
          left(1.5 * string),
          top((ukulele ? 1.2 : 1.5) * fret),
          gridWidth(size.width - 3 * string + f),
          strings(ukulele ? 4 : 6) {}

    // The left edge the marks, dots and names are measured from.
    double markLeft() const { return left - 3.5 * f; }
};

void drawPanel(gfx::Canvas& canvas, const GuitarGrid& g) {
    canvas.setFillColor(ui::kit::StyleKitIOS::chordDiagramsBackgroundColor());
    canvas.setStrokeColor(ui::kit::StyleKitIOS::chordDiagramsBackgroundColor());
    // Half the stroke width, so the outer edge of the 1.5 f border falls on the edge of the
    // diagram and is not cut off.
    const double inset = 0.75 * g.f;
    const gfx::Path panel = ui::kit::icon::roundedRect(
        {inset, inset, g.width - 2 * inset, g.height - 2 * inset}, 3 * g.f);
    canvas.fillPath(panel);
    gfx::StrokeStyle stroke;
    stroke.width = 1.5 * g.f;
    stroke.join = gfx::LineJoin::Round;
    canvas.strokePath(panel, stroke);
}

void drawGrid(gfx::Canvas& canvas, const GuitarGrid& g, const QString& position) {
    canvas.setFillColor(white());
    for (int i = 0; i < g.strings; ++i) {
        canvas.fillRect({g.left + g.string * i, g.top, g.f, 5 * g.fret + 0.5 * g.f});
    }
    for (int j = 0; j < 6; ++j) {
        canvas.fillRect({g.left, g.top + g.fret * j, g.gridWidth, g.f});
    }
    // The nut is a bar 3 f thick laid over the top fret line, reaching f above it and f below it.
    if (position == QStringLiteral("0")) {
        canvas.fillRect({g.left, g.top - g.f, g.gridWidth, 3 * g.f});
    }
}

void drawMarksAndDots(gfx::Canvas& canvas, const GuitarGrid& g, const GuitarChordDrawing& chord) {
    const gfx::Font markFont = boldSystemFont(8 * g.f);
    const double markTop = 0.8 * g.fret;
    const double e = g.markLeft();
    const QList<::chords::FretString> strings = ::chords::fretStrings(chord.chordCode, g.strings);
    for (int i = 0; i < g.strings; ++i) {
        const ::chords::FretString& string = strings.at(i);
        if (string.kind != ::chords::FretString::Kind::Stopped) {
            const bool open = string.kind == ::chords::FretString::Kind::Open;
            // An open ukulele string gets neither a mark nor a dot.
            if (open && chord.ukulele) {
                continue;
            }
            const double x = chord.leftHanded ? g.width - e - g.string * i - 6 * g.f
                                              : e + g.string * i + 0.5 * g.f;
            canvas.drawText(open ? QStringLiteral("O") : QStringLiteral("X"), {x, markTop},
                            markFont);
            continue;
        }
        // The 7 f is the 8 f dot less the f thickness of a string line. With it the mirrored dot
        // is centred on its string, just as markLeft() centres the right-handed one.
        const double x = chord.leftHanded ? g.width - e - g.string * i - 7 * g.f : e + g.string * i;
        // Space 0 lies just under the top line. A fret is about 14.3 f high, so a quarter of it
        // above an 8 f dot puts the dot near the middle of its space.
        const double y = g.top + 0.25 * g.fret + g.fret * string.space;
        canvas.fillPath(gfx::Path::ellipse({x, y, 8 * g.f, 8 * g.f}));
    }
}

void drawTexts(gfx::Canvas& canvas, const GuitarGrid& g, const GuitarChordDrawing& chord) {
    const gfx::Font font = systemFont(12 * g.f);
    const QString label = diagramLabel(chord.chordName, chord.useMForMinor);
    if (!label.isEmpty()) {
        const double width = canvas.measureText(label, font).width;
        canvas.drawText(label, {g.width / 2 - width / 2, -g.f}, font);
    }
    if (!chord.position.isEmpty() && chord.position != QStringLiteral("0")) {
        // The number is right-aligned to end at 1.2 string units, just clear of a dot on the
        // leftmost string, however many digits it has. It stays on the left for left-handed
        // diagrams too.
        const double width = canvas.measureText(chord.position, font).width;
        canvas.drawText(chord.position, {1.2 * g.string - width, g.top + 0.1 * g.fret}, font);
    }
    const QStringList names = guitarStringNames(chord.ukulele, chord.leftHanded);
    const gfx::Font nameFont = systemFont(7 * g.f);
    // One name's height serves for the whole row, so the names share one line.
    const double t = canvas.measureText(names.at(1), nameFont).height();
    const double a = chord.ukulele ? 0.1 * g.fret : 0;
    // The names already come in left to right order for either hand, so unlike the marks they need
    // no mirrored x.
    for (qsizetype k = 0; k < names.size(); ++k) {
        canvas.drawText(
            names.at(k),
            {g.markLeft() + 2 * g.f + g.string * static_cast<double>(k), g.height + g.f - t - a},
            nameFont);
    }
}

}  // namespace

QStringList guitarStringNames(bool ukulele, bool leftHanded) {
    if (ukulele) {
        return leftHanded ? QStringList{"A", "E", "C", "G"} : QStringList{"G", "C", "E", "A"};
    }
    return leftHanded ? QStringList{"E", "B", "G", "D", "A", "E"}
                      : QStringList{"E", "A", "D", "G", "B", "E"};
}

void drawGuitarChord(gfx::Canvas& canvas, gfx::Size size, const GuitarChordDrawing& chord) {
    const GuitarGrid g(size, chord.ukulele);
    canvas.save();
    drawPanel(canvas, g);
    drawGrid(canvas, g, chord.position);
    drawMarksAndDots(canvas, g, chord);
    drawTexts(canvas, g, chord);
    canvas.restore();
}

}  // namespace ui::chords
