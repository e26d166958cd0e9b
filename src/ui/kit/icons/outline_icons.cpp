#include <QPainterPath>
#include <QPolygonF>

#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/icons/instrument_icons.h"
#include "ui/kit/icons/qt_shapes.h"
#include "ui/kit/style_kit_ios.h"

namespace ui::kit {

using gfx::Path;
using namespace icon;

namespace {

// The open left hand, thumb spread to the right: a palm narrowing to the wrist, four
// fingers side by side whose narrow gaps read as single lines once the outline is
// stroked, and the thumb. Spans x 9.5..28.67, y 1.5..29.5, wrist along y 29.5.
Path leftHandOutline() {
    {
        QPainterPath hand;
        hand.addPolygon(QPolygonF({QPointF(10.39, 29.5), QPointF(9.5, 19), QPointF(9.5, 14),
                                   QPointF(21.6, 14), QPointF(21.9, 20.5), QPointF(20.64, 29.5)}));
        hand.closeSubpath();
        constexpr double kFingerWidth = 2.8;
        constexpr double kGap = 0.3;
        // Fingertip heights from the little finger to the index finger.
        const double tips[] = {5.8, 2.6, 1.5, 3.0};
        for (int i = 0; i < 4; ++i) {
            const double x = 9.5 + kFingerWidth / 2 + i * (kFingerWidth + kGap);
            hand = unite(hand, capsule(QPointF(x, tips[i] + kFingerWidth / 2), QPointF(x, 17),
                                       kFingerWidth));
        }
        // The thumb's round end reaches x 28.67.
        hand = unite(hand, capsule(QPointF(19.2, 23.5), QPointF(27.07, 14.6), 3.2));
        return fromQt(simplify(hand));
    }
}

// The small hand: the same design mapped onto x 8.5..24.86, y 2.5..26.5.
Path smallLeftHandOutline() {
    constexpr double sx = (24.86 - 8.5) / (28.67 - 9.5);
    constexpr double sy = (26.5 - 2.5) / (29.5 - 1.5);
    return mapped(leftHandOutline(), {9.5, 1.5}, {8.5, 2.5}, sx, sy);
}

void strokeHand(gfx::Canvas& canvas, const Path& hand, const gfx::Color& color) {
    stroke(canvas, hand, color, strokeStyle(1, gfx::LineCap::Butt, kOutlineMiterLimit));
}

// The globe: a disc of radius 14 about (18.5, 17.5) with sixteen cells cut out, leaving
// the rim, the axis, the equator, two parallels bowed like a globe seen from a little
// above, and two meridians, each about a point wide.
Path globe() {
    constexpr double cx = 18.5, cy = 17.5;
    QPainterPath lines;
    lines.addRect(QRectF(18, cy - 14, 1, 28));  // axis, x 18..19
    lines.addRect(QRectF(cx - 14, 17, 28, 1));  // equator, y 17..18
    for (const double y : {9.0, 26.0}) {
        QPainterPath parallel(QPointF(cx - 14, y - 1.2));
        parallel.quadTo(QPointF(cx, y + 1.6), QPointF(cx + 14, y - 1.2));
        lines.addPath(strokeOutline(parallel, 1, Qt::FlatCap));
    }
    QPainterPath meridians;
    meridians.addEllipse(QPointF(cx, cy), 7, 14);
    lines.addPath(strokeOutline(meridians, 1, Qt::FlatCap));
    lines.setFillRule(Qt::WindingFill);
    QPainterPath inside;
    inside.addEllipse(QPointF(cx, cy), 13, 13);
    const QPainterPath cells = subtract(inside, simplify(lines));
    Path out = oriented(Path::ellipse({cx - 14, cy - 14, 28, 28}), true);
    append(out, oriented(fromQt(cells), false));
    return out;
}

}  // namespace

void InstrumentIcons::drawForumsTabIcon(gfx::Canvas& canvas, bool selectedTab) {
    fill(canvas, globe(), selectedTabColor(selectedTab));
}

void InstrumentIcons::drawLeftHandIcon(gfx::Canvas& canvas) {
    strokeHand(canvas, leftHandOutline(), StyleKitIOS::mainTintColor());
}

void InstrumentIcons::drawRightHandIcon(gfx::Canvas& canvas) {
    strokeHand(canvas, mirroredX(leftHandOutline(), 18.5), StyleKitIOS::mainTintColor());
}

void InstrumentIcons::drawTwoHandsIcon(gfx::Canvas& canvas) {
    const Path left = moved(leftHandOutline(), -7, 0);
    strokeHand(canvas, left, StyleKitIOS::mainTintColor());
    strokeHand(canvas, mirroredX(left, 23), StyleKitIOS::mainTintColor());
}

void InstrumentIcons::drawLeftHandIconSmall(gfx::Canvas& canvas, bool dark) {
    strokeHand(canvas, smallLeftHandOutline(), darkColor(dark));
}

void InstrumentIcons::drawRightHandIconSmall(gfx::Canvas& canvas, bool dark) {
    strokeHand(canvas, mirroredX(smallLeftHandOutline(), 15), darkColor(dark));
}

void InstrumentIcons::drawTwoHandsIconSmall(gfx::Canvas& canvas, bool dark) {
    const Path left = moved(smallLeftHandOutline(), -6, 0);
    strokeHand(canvas, left, darkColor(dark));
    strokeHand(canvas, mirroredX(left, 20), darkColor(dark));
}

}  // namespace ui::kit
