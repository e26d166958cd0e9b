/*
 * Paints one piano diagram in layers: panel, label, white keys, black keys, dots. The order
 * matters, since each layer covers part of what lies below it. The helpers share no state but the
 * canvas; they get the same width, height and unit u, and drawKeys and drawDots each work out the
 * same key step, which must stay equal for the dots to meet their keys.
 */
#include "ui/chords/piano_chord_drawing.h"

#include "chords/diagram_codes.h"
#include "ui/chords/diagram_label.h"
#include "ui/chords/panel_shapes.h"
#include "ui/kit/style_kit_ios.h"

#include <QStringList>

namespace ui::chords {
namespace {

const gfx::Color& white() {
    static const gfx::Color c = gfx::Color::rgba(1, 1, 1, 1);
    return c;
}
const gfx::Color& black() {
    static const gfx::Color c = gfx::Color::rgba(0, 0, 0, 1);
    return c;
}
const gfx::Color& tintedKey() {
    static const gfx::Color c = gfx::Color::rgba(194 / 255.0, 220 / 255.0, 236 / 255.0, 1);
    return c;
}

void drawPanel(gfx::Canvas& canvas, double w, double h, double u) {
    canvas.setFillColor(ui::kit::StyleKitIOS::chordDiagramsBackgroundColor());
    canvas.setStrokeColor(ui::kit::StyleKitIOS::chordDiagramsBackgroundColor());
    gfx::Path panel;
    // The path runs u inside the edges and the stroke is 2 u wide in the fill's colour, so the
    // panel reaches the full size. The rounded joins soften the bottom corners by u.
    panel.moveTo({u, 3 * u});
    panel.lineTo({u, h - u});
    panel.lineTo({w - u, h - u});
    panel.lineTo({w - u, 3 * u});
    appendQuarterArc(panel, {w - 3 * u, 3 * u}, 2 * u, 0, -90);
    panel.lineTo({3 * u, u});
    appendQuarterArc(panel, {3 * u, 3 * u}, 2 * u, -90, -180);
    panel.close();
    canvas.fillPath(panel);
    gfx::StrokeStyle stroke;
    stroke.width = 2 * u;
    stroke.join = gfx::LineJoin::Round;
    canvas.strokePath(panel, stroke);
}

void drawKeys(gfx::Canvas& canvas, double w, double h, double u) {
    // The step from key to key. At width 200, u is 1 and s is 199 / 28, about 7.1: each key is s -
    // u wide, leaving a gap of u, and the last one ends at w - u.
    const double s = (w - u) / kPianoWhiteKeys;
    for (int i = 0; i < kPianoWhiteKeys; ++i) {
        canvas.setFillColor(i == kTintedWhiteKey ? tintedKey() : white());
        canvas.fillRect({u + s * i, h / 3, s - u, 0.66 * h - u});
    }
    canvas.setFillColor(black());
    for (int i = 0; i < kPianoWhiteKeys; ++i) {
        if (i % 7 == 0 || i % 7 == 3) {
            continue;  // no black key left of a C or an F
        }
        // Centred on the gap between white keys i - 1 and i, whose middle is at s i + u / 2. It
        // starts u higher than the white keys.
        canvas.fillRect({u + s * i - s / 2, h / 3 - u, s - u, 0.4 * h});
    }
}

void drawDots(gfx::Canvas& canvas, const QString& code, double w, double h, double u) {
    if (code.isEmpty()) {
        return;
    }
    const double s = (w - u) / kPianoWhiteKeys;
    for (const int position : ::chords::keyPositions(code)) {
        // The offset of the key's left edge less u, in drawKeys' terms: position 2 i gives s i, a
        // white key, and 2 i - 1 gives s i - s / 2, the black key left of it.
        const double x = s * position / 2;
        if (::chords::isBlackKey(position)) {
            canvas.setFillColor(white());
            // A white disc 6 u across with a black one of 4 u set u inside it leaves a ring u
            // wide.
            canvas.fillPath(gfx::Path::ellipse({u + x, 0.5 * h, 6 * u, 6 * u}));
            canvas.setFillColor(black());
            canvas.fillPath(gfx::Path::ellipse({2 * u + x, 0.5 * h + u, 4 * u, 4 * u}));
        } else {
            canvas.setFillColor(black());
            canvas.fillPath(gfx::Path::ellipse({1.5 * u + x, 0.8 * h, 5 * u, 5 * u}));
        }
    }
}

}  // namespace

void drawPianoChord(gfx::Canvas& canvas, gfx::Size size, const PianoChordDrawing& chord) {
    const double w = size.width;
    const double h = size.height;
    const double u = w / 200;
    // The helpers change the fill and stroke colours; the restore at the end gives the caller's
    // back.
    canvas.save();
    drawPanel(canvas, w, h, u);
    const QString label = diagramLabel(chord.chordName, chord.useMForMinor);
    if (!label.isEmpty()) {
        canvas.setFillColor(white());
        const gfx::Font font = systemFont(14 * u);
        const double width = canvas.measureText(label, font).width;
        canvas.drawText(label, {w / 2 - width / 2, -u}, font);
    }
    drawKeys(canvas, w, h, u);
    drawDots(canvas, chord.chordCode, w, h, u);
    canvas.restore();
}

}  // namespace ui::chords
