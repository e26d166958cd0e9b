/*
 * Builds two filled marks, a lettered video plate and a compass, from pen strokes, rings and
 * polygons. Letters are drafted as centre lines, outlined by pen, ring or letterU, then scaled as
 * a group into a target box by letters. Both marks end as one path filled even-odd, so a contour
 * inside a filled area cuts a hole and a contour inside that hole is filled again.
 */
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/icons/instrument_icons.h"
#include "ui/kit/icons/qt_shapes.h"
#include "ui/kit/style_kit_ios.h"

namespace ui::kit {

using gfx::Path;
using namespace icon;

namespace {

// Bold letters as pen outlines; a letter with a counter gives two contours.
constexpr double kLetterPen = 2.6;

// Flat caps end a stroke exactly at its first and last point, so pieces that should join must
// overlap, as the stem of the y does by starting at 10, above the joint at 11.
QPainterPath pen(std::initializer_list<QPointF> points) {
    QPainterPath p;
    bool first = true;
    for (const QPointF& point : points) {
        if (first) {
            p.moveTo(point);
            first = false;
        } else {
            p.lineTo(point);
        }
    }
    return strokeOutline(p, kLetterPen, Qt::FlatCap);
}

QPainterPath ring(QPointF centre, double rx, double ry) {
    QPainterPath skeleton;
    skeleton.addEllipse(centre, rx, ry);
    return strokeOutline(skeleton, kLetterPen * 0.9, Qt::FlatCap);
}

// A "u": two stems joined by a round bottom, the right stem running on to the baseline.
QPainterPath letterU(double left, double top, double bottom) {
    const double right = left + 6;
    QPainterPath u(QPointF(left, top));
    u.lineTo(QPointF(left, bottom - 3));
    u.cubicTo(QPointF(left, bottom - 0.6), QPointF(left + 1.4, bottom), QPointF(left + 3, bottom));
    u.cubicTo(QPointF(left + 4.6, bottom), QPointF(right, bottom - 0.6),
              QPointF(right, bottom - 3));
    QPainterPath out = strokeOutline(u, kLetterPen, Qt::FlatCap);
    // The curve's outer edge lies half a pen below bottom, so the stem is taken down as far: with
    // bottom 18.1 both end at 19.4.
    return simplify(
        unite(out, pen({QPointF(right, top), QPointF(right, bottom + kLetterPen / 2)})));
}

Path letters(std::initializer_list<QPainterPath> shapes, const gfx::Rect& box) {
    QPainterPath all;
    for (const QPainterPath& shape : shapes) {
        all.addPath(shape);
    }
    return fitted(all, box);
}

Path videoMark() {
    const QPainterPath y =
        simplify(unite(pen({QPointF(9.5, 4), QPointF(13.2, 11), QPointF(16.9, 4)}),
                       pen({QPointF(13.2, 10), QPointF(13.2, 19)})));
    Path out =
        letters({y, ring({22.6, 14.4}, 3.3, 3.9), letterU(28.5, 9.6, 18.1)}, {9, 3.24, 28, 16});
    append(out, roundedRect({7.76, 23.36, 34, 23.72}, 6));
    const QPainterPath t = simplify(unite(pen({QPointF(10.5, 27.5), QPointF(18.5, 27.5)}),
                                          pen({QPointF(14.5, 27.5), QPointF(14.5, 43.5)})));
    const QPainterPath b = simplify(
        unite(pen({QPointF(27.5, 26.5), QPointF(27.5, 43.5)}), ring({31.0, 38.6}, 3.0, 3.9)));
    // Starts with the crossbar from left to right, then goes over the top and round to an open end
    // at lower right, so one stroke makes the letter.
    QPainterPath e(QPointF(35.4, 38.6));
    e.lineTo(QPointF(40.8, 38.6));
    e.cubicTo(QPointF(40.8, 36.3), QPointF(39.6, 34.7), QPointF(38.1, 34.7));
    e.cubicTo(QPointF(36.5, 34.7), QPointF(35.4, 36.4), QPointF(35.4, 38.6));
    e.cubicTo(QPointF(35.4, 40.9), QPointF(36.6, 42.5), QPointF(38.3, 42.5));
    e.cubicTo(QPointF(39.4, 42.5), QPointF(40.3, 41.9), QPointF(40.7, 41.0));
    // Inside the plate the letters become holes, and the closed counters of b and e show the plate
    // again.
    append(out,
           letters({t, letterU(19.5, 33, 43.5), b, strokeOutline(e, kLetterPen * 0.9, Qt::FlatCap)},
                   {10.8, 26.4, 28.6, 17.6}));
    return out;
}

// The compass: ring, four ticks with holes, the needle with its centre hole.
Path compassMark() {
    const QPointF c(25.14, 24.03);
    QPainterPath silhouette;
    silhouette.addEllipse(c, 12.8, 12.8);
    QPainterPath holes;
    for (int i = 0; i < 4; ++i) {
        const double a = i * std::numbers::pi / 2;
        // Quarter turns give up, right, down and left in that order, with side at right angles to
        // each.
        const QPointF out(std::sin(a), -std::cos(a));
        const QPointF side(std::cos(a), std::sin(a));
        silhouette = unite(silhouette, [&] {
            QPainterPath tick;
            // The tick's base corners lie about 12.5 from the centre, inside the disc's 12.8, so
            // the union leaves no gap. The hole starts at 13.3, beyond the disc.
            tick.addPolygon(QPolygonF(
                {c + out * 17.17, c + out * 12.3 + side * 2.3, c + out * 12.3 - side * 2.3}));
            tick.closeSubpath();
            return tick;
        }());
        QPainterPath hole;
        hole.addPolygon(
            QPolygonF({c + out * 15.6, c + out * 13.3 + side * 0.9, c + out * 13.3 - side * 0.9}));
        hole.closeSubpath();
        holes.addPath(hole);
    }
    const QPointF tipA(5.3, 44.04), tipB(45, 4);
    const QPointF along = (tipB - tipA) / std::hypot(tipB.x() - tipA.x(), tipB.y() - tipA.y());
    const QPointF across(-along.y(), along.x());
    QPainterPath needle;
    needle.addPolygon(QPolygonF({tipA, c + across * 2.2, tipB, c - across * 2.2}));
    needle.closeSubpath();
    silhouette = simplify(unite(silhouette, needle));
    QPainterPath inside;
    inside.addEllipse(c, 11.4, 11.4);
    Path out = fromQt(silhouette);
    append(out, fromQt(holes));
    // Cutting the needle out of the inner disc leaves openings on either side of it, a ring 12.8 -
    // 11.4 = 1.4 wide, and the needle itself filled, so the small ellipse added next becomes its
    // centre hole.
    append(out, fromQt(simplify(subtract(inside, needle))));
    append(out, Path::ellipse({c.x() - 0.8, c.y() - 0.8, 1.6, 1.6}));
    return out;
}

}  // namespace

void InstrumentIcons::drawYouTubeIcon(gfx::Canvas& canvas) {
    fill(canvas, videoMark(), StyleKitIOS::foregroundColor(), gfx::FillRule::EvenOdd);
}

void InstrumentIcons::drawSafariIcon(gfx::Canvas& canvas) {
    fill(canvas, compassMark(), StyleKitIOS::foregroundColor(), gfx::FillRule::EvenOdd);
}

}  // namespace ui::kit
