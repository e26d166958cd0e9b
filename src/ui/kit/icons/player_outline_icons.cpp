/*
 * Builds the mortarboard and trumpet icons as filled outlines that look like line drawings. Each
 * builder merges overlapping pieces into one silhouette with the Qt path helpers, converts it with
 * fromQt, then appends the holes as further contours. The drawers must fill with the even-odd
 * rule: holes are added without regard to their direction, so it is the count of enclosing
 * contours that empties them.
 */
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/icons/player_icons.h"
#include "ui/kit/icons/qt_shapes.h"
#include "ui/kit/style_kit_ios.h"

namespace ui::kit {

using gfx::Path;
using gfx::Point;
using namespace icon;

namespace {

QPainterPath qtPolygon(std::initializer_list<QPointF> points) {
    QPainterPath p;
    p.addPolygon(QPolygonF(points));
    p.closeSubpath();
    return p;
}

// The mortarboard as 1-wide outlines: the silhouette of board, crown and tassel, then
// the holes of the board, the crown and the tassel's ring.
Path mortarboard() {
    QPainterPath silhouette =
        qtPolygon({QPointF(4, 10.5), QPointF(18, 5), QPointF(32, 10.5), QPointF(18, 16)});
    silhouette = unite(silhouette,
                       qtPolygon({QPointF(10.47, 13.04), QPointF(9.5, 22.45), QPointF(10, 23),
                                  QPointF(13.95, 21.09), QPointF(18, 24), QPointF(22.05, 21.09),
                                  QPointF(26, 23), QPointF(26.5, 22.45), QPointF(25.53, 13.04)}));
    QPainterPath tassel(QPointF(7.3, 12.1));
    tassel.lineTo(QPointF(6.3, 15.2));
    silhouette = unite(silhouette, strokeOutline(tassel, 1));
    QPainterPath ring;
    ring.addEllipse(QPointF(6, 16.5), 1.5, 1.5);
    silhouette = unite(silhouette, ring);
    silhouette = unite(silhouette, capsule(QPointF(5.3, 17.6), QPointF(5.0, 26.5), 1));
    silhouette = unite(silhouette, capsule(QPointF(6.7, 17.6), QPointF(7.0, 26.5), 1));
    Path out = fromQt(simplify(silhouette));
    // The holes must lie inside the silhouette and clear of each other, as an overlap would fill
    // again under even-odd. On the axis the board's hole ends at y 14.97 and the crown's begins at
    // 16, which leaves a line about a point wide between them.
    append(out, polygon({{5.94, 10.5}, {18, 6.03}, {30.06, 10.5}, {18, 14.97}}));
    append(out, polygon({{11.44, 13.6},
                         {18, 16},
                         {24.56, 13.6},
                         {25.41, 21.87},
                         {22.05, 20.0},
                         {18, 22.87},
                         {13.95, 20.0},
                         {10.59, 21.87}}));
    append(out, Path::ellipse({5.5, 16, 1, 1}));
    return out;
}

void drawMortarboard(gfx::Canvas& canvas, const gfx::Color& color) {
    fill(canvas, mortarboard(), color, gfx::FillRule::EvenOdd);
}

// The trumpet in line drawing, bell to the right, within x 2..30, y 9.25..26.25: the
// outline, the bell's mouth, the holes between the valve casings and inside the loop,
// the finger buttons and their three rings.
Path trumpet() {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(2, 11.61, 1, 5.67), 0.5, 0.5);
    outline.addRect(QRectF(2.6, 13.97, 20.9, 0.95));
    QPainterPath bell(QPointF(23.4, 13.97));
    bell.cubicTo(QPointF(26, 13.6), QPointF(28, 11.6), QPointF(29.2, 9.6));
    bell.lineTo(QPointF(29.2, 19.3));
    bell.cubicTo(QPointF(28, 17.3), QPointF(26, 15.3), QPointF(23.4, 14.92));
    bell.closeSubpath();
    outline.addPath(bell);
    outline.addRoundedRect(QRectF(29.03, 9.25, 0.97, 10.39), 0.48, 0.48);
    // The loop under the pipe, rounded at its left end, and its right end curling up.
    outline.addRoundedRect(QRectF(6, 14.5, 13, 8.92), 3, 3);
    // Squares off the right-hand corners that the rounded rectangle alone would leave, so just the
    // left end of the loop is round.
    outline.addRect(QRectF(9, 14.5, 10, 8.92));
    QPainterPath curl(QPointF(18.5, 22.95));
    curl.cubicTo(QPointF(22.5, 22.95), QPointF(24.5, 21.2), QPointF(24.5, 18.7));
    outline.addPath(strokeOutline(curl, 0.95));
    for (const double x : {12.5, 15.5, 18.5}) {
        outline.addPath(capsule(QPointF(x, 22), QPointF(x, 25.75), 1));
    }
    // The parts overlap, and QPainterPath's default odd-even rule would punch a hole wherever two
    // cross; winding counts those areas as inside before they are merged.
    outline.setFillRule(Qt::WindingFill);
    Path out = fromQt(simplify(outline));

    QPainterPath mouth(QPointF(25.55, 14.44));
    mouth.cubicTo(QPointF(27, 13.9), QPointF(28.3, 12.8), QPointF(29, 11.41));
    mouth.lineTo(QPointF(29, 17.47));
    mouth.cubicTo(QPointF(28.3, 16.1), QPointF(27, 15.0), QPointF(25.55, 14.44));
    mouth.closeSubpath();
    append(out, fromQt(mouth));
    // The casings are what remains between the holes: with openings at x 13..15 and 16..18, walls
    // 1 wide stand at 12..13, 15..16 and 18..19, in line with the capsules at 12.5, 15.5 and 18.5.
    append(out, Path::rect({16, 14.92, 2, 7.55}));
    append(out, Path::rect({13, 14.92, 2, 7.55}));
    QPainterPath loopInside;
    loopInside.addRoundedRect(QRectF(7, 14.92, 5, 7.55), 2, 2);
    loopInside.addRect(QRectF(9.5, 14.92, 2.5, 7.55));
    loopInside.setFillRule(Qt::WindingFill);
    append(out, fromQt(simplify(loopInside)));
    // Centres 3 apart with a half-width of 2 make neighbours overlap, so they are merged first.
    // Their lower edge, 13.03, stays clear of the pipe at 13.97, which lets them be appended as a
    // contour of their own.
    QPainterPath buttons;
    for (const double x : {12.5, 15.5, 18.5}) {
        buttons.addEllipse(QPointF(x, 11.14), 2, 1.89);
    }
    buttons.setFillRule(Qt::WindingFill);
    append(out, fromQt(simplify(buttons)));
    for (const double x : {18.5, 15.5, 12.5}) {
        append(out, Path::ellipse({x - 1, 11.14 - 0.945, 2, 1.89}));
    }
    return out;
}

}  // namespace

void PlayerIcons::drawPracticeIcon(gfx::Canvas& canvas) {
    drawMortarboard(canvas, StyleKitIOS::mainTintColor());
}

void PlayerIcons::drawPracticeIconGlow(gfx::Canvas& canvas) {
    ShadowScope scope(canvas, glowShadow(), true);
    drawPracticeIcon(canvas);
}

void PlayerIcons::drawPracticeIconLight(gfx::Canvas& canvas) {
    drawMortarboard(canvas, StyleKitIOS::foregroundColor());
}

void PlayerIcons::drawTrumpetIcon(gfx::Canvas& canvas) {
    fill(canvas, trumpet(), StyleKitIOS::foregroundColor(), gfx::FillRule::EvenOdd);
}

void PlayerIcons::drawTrumpetIconSmall(gfx::Canvas& canvas) {
    // Maps x 2..30 to 1..19 and y 9.25..26.25 to 5..15.75. The two scales differ slightly, 0.643
    // and 0.632, and a 1-wide line shrinks to about 0.64.
    const Path small =
        mapped(trumpet(), {2, 9.25}, {1, 5}, 18.0 / 28.0, (15.75 - 5) / (26.25 - 9.25));
    fill(canvas, small, opaqueBlack(), gfx::FillRule::EvenOdd);
}

}  // namespace ui::kit
