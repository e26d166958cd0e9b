/*
 * Paints the transposing, repeat, looping and web navigation icons at fixed point coordinates, in
 * the main tint colour that each drawer asks for again on every call. A drawer builds its paths
 * and strokes or fills them straight away; nothing is kept between calls, so the order of calls
 * does not matter. Two local helpers carry the shared geometry: arcThrough makes the open rings of
 * the large repeat and reload icons, and webBackChevron the outline that back and forward both
 * fill. Only the home icon goes through Qt paths, to turn its centre lines into a filled band.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/icons/instrument_icons.h"
#include "ui/kit/icons/qt_shapes.h"
#include "ui/kit/style_kit_ios.h"

namespace ui::kit {

using gfx::Path;
using gfx::Point;
using namespace icon;

namespace {

// An open arc on the circle about `c` through the given points (each on the circle),
// one cubic between neighbours, running the way the second point lies from the first.
Path arcThrough(Point c, double radius, const std::vector<Point>& points) {
    // Needs at least two points, since the first step sets the direction of the whole arc. With y
    // down, a falling angle runs anticlockwise on screen.
    std::vector<double> angles;
    for (const Point& p : points) {
        angles.push_back(std::atan2(p.y - c.y, p.x - c.x));
    }
    // Unwrap so the angles run monotonically in the arc's direction.
    const double step = angles[1] - angles[0];
    // atan2 jumps at 180 degrees, so the raw step can have the wrong sign; the remainder brings it
    // into -180..180 first. The first two points must therefore lie less than half a turn apart.
    const bool decreasing = std::remainder(step, 2 * std::numbers::pi) < 0;
    for (size_t i = 1; i < angles.size(); ++i) {
        // In the large repeat icon the raw angles are about -27, -45, -135, 135, 45 and 4 degrees.
        // Taking off a full turn makes the last three -225, -315 and -356, so the arc sweeps on
        // instead of doubling back.
        while (decreasing && angles[i] > angles[i - 1]) {
            angles[i] -= 2 * std::numbers::pi;
        }
        while (!decreasing && angles[i] < angles[i - 1]) {
            angles[i] += 2 * std::numbers::pi;
        }
    }
    Path p;
    p.moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        const double a0 = angles[i - 1], a1 = angles[i];
        // Handle length for a cubic arc: a quarter turn at radius 22 gives 0.5523 * 22, about
        // 12.15. It takes the sign of the step, which turns both handles round for a falling
        // angle. Keep neighbours within about a quarter turn, as the fit to the circle worsens
        // quickly beyond that.
        const double k = 4.0 / 3.0 * std::tan((a1 - a0) / 4) * radius;
        const Point c1{points[i - 1].x - k * std::sin(a0), points[i - 1].y + k * std::cos(a0)};
        const Point c2{points[i].x + k * std::sin(a1), points[i].y - k * std::cos(a1)};
        p.cubicTo(c1, c2, points[i]);
    }
    return p;
}

// One closed contour with its thickness drawn in: up the inner edge, round the upper end, down the
// outer edge to the tip at (9, 15), then the same below. close() supplies the last inner edge. The
// halves mirror about y 15, so a change to one needs its twin.
Path webBackChevron() {
    Path p;
    p.moveTo({10.05, 15});
    p.lineTo({19.88, 4.75});
    p.cubicTo({19.96, 4.66}, {20, 4.55}, {20, 4.44});
    p.cubicTo({20, 4.2}, {19.8, 4}, {19.56, 4});
    p.cubicTo({19.44, 4}, {19.33, 4.05}, {19.24, 4.14});
    p.lineTo({9.12, 14.7});
    p.cubicTo({9.04, 14.78}, {9, 14.89}, {9, 15});
    p.cubicTo({9, 15.11}, {9.04, 15.22}, {9.12, 15.3});
    p.lineTo({19.24, 25.86});
    p.cubicTo({19.33, 25.95}, {19.44, 26}, {19.56, 26});
    p.cubicTo({19.8, 26}, {20, 25.8}, {20, 25.56});
    p.cubicTo({20, 25.45}, {19.96, 25.34}, {19.88, 25.26});
    p.close();
    return p;
}

}  // namespace

void InstrumentIcons::drawTransposingInstrumentsIcon(gfx::Canvas& canvas) {
    const gfx::Color color = StyleKitIOS::mainTintColor();
    const gfx::StrokeStyle outline = strokeStyle(1, gfx::LineCap::Butt, kOutlineMiterLimit);
    Path tube;
    tube.moveTo({22.41, 4.06});
    tube.cubicTo({21.5, 3.0}, {19.6, 2.7}, {18.73, 3.53});
    tube.lineTo({5.56, 16.38});
    tube.cubicTo({4.0, 17.9}, {1.0, 16.1}, {1.0, 13.35});
    tube.cubicTo({1.0, 12.2}, {1.8, 11.3}, {2.72, 10.66});
    stroke(canvas, tube, color, outline);
    stroke(canvas, polygon({{2.7, 10.71}, {6.95, 10.71}, {2.7, 6.55}}), color, outline);
    // Each tick is centred on the tube's straight edge; the first has its middle at (12.52, 9.58).
    // Only the first pair names its type, because the list takes its element type from it.
    for (const auto& [a, b] : {std::pair<Point, Point>{{13.45, 10.48}, {11.59, 8.67}},
                               {{11.44, 12.45}, {9.58, 10.63}},
                               {{15.46, 8.48}, {13.6, 6.67}}}) {
        stroke(canvas, polyline({a, b}), color, outline);
    }
    stroke(canvas, polygon({{18.4, 7.68}, {22.76, 11.96}, {18.4, 11.96}}), color, outline);
    stroke(canvas, polyline({{18.4, 11.96}, {8.14, 21.94}}), color, outline);
    stroke(canvas, polyline({{7.3, 21.2}, {8.9, 22.76}}), color, outline);
    Path loop;
    // The loop starts and ends on the long slanting line above: at x 15.42 that line is at y
    // 14.86, against 14.81 here. If the line moves, the loop and the three ticks below must
    // follow.
    loop.moveTo({15.42, 14.81});
    loop.cubicTo({16.4, 13.9}, {19.7, 15.5}, {18.63, 16.6});
    loop.lineTo({13.96, 21.94});
    loop.cubicTo({12.9, 23.0}, {10.0, 20.1}, {11.05, 19.09});
    stroke(canvas, loop, color, outline);
    for (const auto& [a, b] : {std::pair<Point, Point>{{10.9, 17.51}, {12.67, 19.25}},
                               {{12.36, 16.07}, {14.14, 17.81}},
                               {{13.76, 14.64}, {15.53, 16.38}}}) {
        stroke(canvas, polyline({a, b}), color, outline);
    }
}

void InstrumentIcons::drawRepeatsIconLarge(gfx::Canvas& canvas) {
    const gfx::Color color = StyleKitIOS::mainTintColor();
    const gfx::StrokeStyle round = strokeStyle(1, gfx::LineCap::Round);
    // The diagonal points are 22 / sqrt(2) = 15.56 from the centre on both axes. The arc runs
    // anticlockwise from beside the arrowhead and stops about 31 degrees short of a full circle.
    stroke(canvas,
           arcThrough({25, 25}, 22,
                      {{44.55, 14.91},
                       {40.55, 9.44},
                       {9.44, 9.44},
                       {9.44, 40.56},
                       {40.55, 40.56},
                       {46.95, 26.38}}),
           color, round);
    stroke(canvas, polyline({{35, 15.56}, {45.56, 15.56}, {45.56, 5}}), color, round);
}

void InstrumentIcons::drawLoopingIcon(gfx::Canvas& canvas) {
    const gfx::Color color = StyleKitIOS::mainTintColor();
    const gfx::StrokeStyle round = strokeStyle(1, gfx::LineCap::Round);
    // A named local, so it lasts until the function returns and spans all the strokes below.
    ShadowScope scope(canvas, glowShadow(), true);
    stroke(canvas, polyline({{11.5, 8.5}, {24.5, 8.5}}), color,
           strokeStyle(1, gfx::LineCap::Square));
    stroke(canvas, thereAndBack({11, 22.5}, {25, 22.5}), color, round);
    Path upperRight;
    upperRight.moveTo({30.75, 12.29});
    upperRight.cubicTo({29.6, 9.9}, {27.3, 8.5}, {24.54, 8.5});
    stroke(canvas, upperRight, color, round);
    stroke(canvas, polyline({{27.5, 12.5}, {31.5, 12.5}, {31.5, 8.5}}), color, round);
    Path lowerRight;
    lowerRight.moveTo({24.57, 22.5});
    lowerRight.cubicTo({28.4, 22.5}, {31.5, 19.7}, {31.5, 16.14});
    stroke(canvas, lowerRight, color, round);
    // The left side is the right side turned half round about (18, 15.5): the arrow corner (31.5,
    // 12.5) becomes (4.5, 18.5). Each moveTo starts a separate piece, so one stroke paints all
    // three without linking them.
    Path left;
    left.moveTo({5.25, 18.71});
    left.cubicTo({6.4, 21.0}, {8.7, 22.5}, {11.46, 22.5});
    left.moveTo({8.5, 18.5});
    left.lineTo({4.5, 18.5});
    left.lineTo({4.5, 22.5});
    left.moveTo({11.43, 8.5});
    left.cubicTo({7.6, 8.5}, {4.5, 11.3}, {4.5, 14.86});
    stroke(canvas, left, color, round);
}

void InstrumentIcons::drawWebBackIcon(gfx::Canvas& canvas) {
    fill(canvas, webBackChevron(), StyleKitIOS::mainTintColor(), gfx::FillRule::EvenOdd);
}

void InstrumentIcons::drawWebForwardIcon(gfx::Canvas& canvas) {
    fill(canvas, mirroredX(webBackChevron(), 15), StyleKitIOS::mainTintColor(),
         gfx::FillRule::EvenOdd);
}

void InstrumentIcons::drawWebHomeIcon(gfx::Canvas& canvas) {
    const gfx::Color color = StyleKitIOS::mainTintColor();
    const Path roof = polyline({{4.5, 14.5}, {15, 4}, {25.5, 14.5}});
    // Wall tops and chimney ends sit on the roof line, which drops one point for each point
    // sideways from (15, 4): x 6.5 is 8.5 across, hence y 12.5. A new roof slope needs new end
    // points here.
    const Path walls = polyline({{6.5, 12.5}, {6.5, 26.5}, {23.5, 26.5}, {23.5, 12.5}});
    const Path door = polyline({{11.5, 26.5}, {11.5, 16.5}, {18.5, 16.5}, {18.5, 26.5}});
    const Path chimney = polyline({{21.5, 10.5}, {21.5, 5.5}, {19.5, 5.5}, {19.5, 8.5}});
    // The filled band under the strokes: the same skeleton's outline, a little thinner.
    QPainterPath skeleton;
    for (const Path* p : {&roof, &walls, &door, &chimney}) {
        skeleton.addPath(toQt(*p));
    }
    fill(canvas, fromQt(strokeOutline(skeleton, 0.88)), color, gfx::FillRule::EvenOdd);
    stroke(canvas, roof, color, strokeStyle(1, gfx::LineCap::Round));
    for (const Path* p : {&walls, &door, &chimney}) {
        stroke(canvas, *p, color);
    }
}

void InstrumentIcons::drawWebReloadIcon(gfx::Canvas& canvas) {
    const gfx::Color color = StyleKitIOS::mainTintColor();
    const gfx::StrokeStyle round = strokeStyle(1, gfx::LineCap::Round);
    // The large repeat icon's ring at half the radius, with arrowhead arms of 5.28 instead of
    // 10.56, but the stroke stays 1 point wide.
    stroke(canvas,
           arcThrough({15, 15}, 11,
                      {{24.78, 9.96},
                       {22.78, 7.22},
                       {7.22, 7.22},
                       {7.22, 22.78},
                       {22.78, 22.78},
                       {25.95, 16.01}}),
           color, round);
    stroke(canvas, polyline({{19.84, 10.38}, {25.12, 10.38}, {25.12, 5.1}}), color, round);
}

}  // namespace ui::kit
