/*
 * Paints two signs, the digits 1 2 3 and a C with a 7, each in a large form coloured by a selected
 * flag and a small form coloured by a dark flag. The digits and the C are built as Qt paths at the
 * large size; digits() then fits each digit to a box its caller gives, and the small C is a scaled
 * copy of letterC(). The 7 has its own corners at each size.
 */
#include <QPainterPath>
#include <QPolygonF>

#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/icons/instrument_icons.h"
#include "ui/kit/icons/qt_shapes.h"
#include "ui/kit/style_kit_ios.h"

namespace ui::kit {

using gfx::Path;
using gfx::Rect;
using namespace icon;

namespace {

// A thin upright sans: each digit is the outline of a pen skeleton, then fitted to its box.
constexpr double kDigitPen = 1.3;

// The flag starts inside the stem, and uniting them leaves one outline. Otherwise the small icon,
// which also strokes the outline, would trace the hidden edges.
QPainterPath digitOne() {
    QPainterPath stem;
    stem.addRect(QRectF(4.95, 8.3, kDigitPen, 14.7));
    QPainterPath flag(QPointF(5.4, 8.9));
    flag.lineTo(QPointF(1.7, 11.5));
    return simplify(unite(stem, strokeOutline(flag, 1.2, Qt::FlatCap)));
}

// Centre lines at y 8.82 and 22.65 plus half the pen, 0.65, give 8.17 to 23.3, the height of the
// large icon's box. The flat cap ends the foot at x 18.44, the box's right edge.
QPainterPath digitTwo() {
    QPainterPath p(QPointF(9.5, 12.4));
    p.cubicTo(QPointF(9.5, 9.9), QPointF(11.4, 8.82), QPointF(13.6, 8.82));
    p.cubicTo(QPointF(16.0, 8.82), QPointF(17.7, 10.3), QPointF(17.7, 12.5));
    p.cubicTo(QPointF(17.7, 14.6), QPointF(16.3, 16.0), QPointF(14.4, 17.6));
    p.lineTo(QPointF(9.6, 22.65));
    p.lineTo(QPointF(18.44, 22.65));
    return strokeOutline(p, kDigitPen, Qt::FlatCap);
}

QPainterPath digitThree() {
    QPainterPath p(QPointF(21.0, 11.6));
    p.cubicTo(QPointF(21.4, 9.8), QPointF(23.0, 8.82), QPointF(25.2, 8.82));
    p.cubicTo(QPointF(27.7, 8.82), QPointF(29.2, 10.2), QPointF(29.2, 12.0));
    p.cubicTo(QPointF(29.2, 14.3), QPointF(27.3, 15.45), QPointF(24.3, 15.45));
    // The pen turns straight back here, so both bowls share the middle bar.
    p.cubicTo(QPointF(27.9, 15.45), QPointF(29.8, 16.9), QPointF(29.8, 19.1));
    p.cubicTo(QPointF(29.8, 21.5), QPointF(27.8, 22.65), QPointF(25.2, 22.65));
    p.cubicTo(QPointF(23.0, 22.65), QPointF(21.3, 21.8), QPointF(21.0, 19.9));
    return strokeOutline(p, kDigitPen, Qt::FlatCap);
}

struct Digits {
    Path one;
    Path twoThree;
};

Digits digits(const Rect& one, const Rect& two, const Rect& three) {
    Digits d{fitted(digitOne(), one), fitted(digitTwo(), two)};
    // Until this line twoThree holds the 2 alone.
    append(d.twoThree, fitted(digitThree(), three));
    return d;
}

// The capital C: a ring heavier on its left, its opening cut by two short straight
// edges. Spans x 6.01..18, y 5.82..25.28.
Path letterC() {
    QPainterPath outer;
    outer.addEllipse(QPointF(14.54, 15.55), 8.53, 9.73);
    // Narrower and set 0.31 further left than the outer ellipse: the left wall is 8.4 - 6.01 =
    // 2.39 thick, the top about 1.38.
    QPainterPath inner;
    inner.addEllipse(QPointF(14.23, 15.55), 5.83, 8.35);
    QPainterPath keep;
    // (18, 6.66) lies on the outer ellipse and (17.51, 8.65) on the inner, so the edge between
    // them is the C's upper end; the lower pair works the same way. If an ellipse changes, these
    // corners must move too.
    keep.addPolygon(QPolygonF({QPointF(0, 0), QPointF(19.64, 0), QPointF(18, 6.66),
                               QPointF(17.51, 8.65), QPointF(16, 15.55), QPointF(17.55, 22.45),
                               QPointF(17.98, 24.38), QPointF(19.46, 31), QPointF(0, 31)}));
    keep.closeSubpath();
    return fromQt(simplify(intersect(subtract(outer, inner), keep)));
}

Path seven(std::initializer_list<gfx::Point> points) {
    return polygon(points);
}

}  // namespace

void InstrumentIcons::drawNumberSystemIcon(gfx::Canvas& canvas, bool selected) {
    const gfx::Color color = selectedColor(selected);
    const Digits d =
        digits({1.04, 8.3, 5.21, 14.7}, {8.76, 8.17, 9.68, 15.13}, {20.37, 8.17, 10.08, 15.13});
    fill(canvas, d.one, color);
    fill(canvas, d.twoThree, color);
}

void InstrumentIcons::drawNumberSystemIconSmall(gfx::Canvas& canvas, bool dark) {
    const gfx::Color color = darkColor(dark);
    // The 1 starts left of the canvas edge and is cut off there.
    const Digits d =
        digits({-0.14, 5.12, 3.47, 10.08}, {5, 5.12, 6.46, 10.08}, {12.75, 5.12, 6.72, 10.08});
    for (const Path* p : {&d.one, &d.twoThree}) {
        fill(canvas, *p, color);
        // Fitting shrinks the 1.3 pen to about 0.87; this stroke adds 0.25 on each side, for about
        // 1.37.
        stroke(canvas, *p, color, strokeStyle(0.5));
    }
}

void InstrumentIcons::drawClassicFontIcon(gfx::Canvas& canvas, bool selected) {
    const gfx::Color color = selectedColor(selected);
    fill(canvas, letterC(), color);
    fill(canvas,
         seven({{19.08, 15.65},
                {19.08, 17.04},
                {25.12, 17.04},
                {25.12, 17.08},
                {19.77, 28},
                {21.5, 28},
                {26.87, 16.75},
                {26.87, 15.65}}),
         color);
}

void InstrumentIcons::drawClassicFontIconSmall(gfx::Canvas& canvas, bool dark) {
    const gfx::Color color = darkColor(dark);
    // Takes x 6.01..18 to 3..11 and y 5.82..25.28 to 2.82..16.14. The numbers repeat the bounds of
    // letterC() and must follow any change there.
    fill(canvas,
         mapped(letterC(), {6.01, 5.82}, {3, 2.82}, 8 / 11.99, (16.14 - 2.82) / (25.28 - 5.82)),
         color);
    fill(canvas,
         seven({{11.86, 9.55},
                {11.86, 10.5},
                {16.13, 10.5},
                {16.13, 10.52},
                {12.34, 18},
                {13.57, 18},
                {17.36, 10.3},
                {17.36, 9.55}}),
         color);
}

}  // namespace ui::kit
