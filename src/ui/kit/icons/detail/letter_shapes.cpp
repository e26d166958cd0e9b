/*
 * Constructs letters, a flat sign and logo shapes as filled outlines from fixed design
 * coordinates. Most of the lettering with counters is made by uniting solid parts, uniting the
 * counters, and subtracting the second from the first; simpler shapes are traced directly as one
 * outline. The name letters take their left edge as a parameter, which lets makerLogoFull set them
 * in a row after the bars of makerMark. The handwritten shapes and the bars are drawn at a design
 * size and then stretched into the caller's box by mapped.
 */
#include "ui/kit/icons/detail/letter_shapes.h"

#include "ui/kit/icons/detail/icon_shapes.h"
#include "ui/kit/icons/icon_paint.h"

#include <cmath>
#include <numbers>

namespace ui::kit::detail {

namespace {

using gfx::Path;
using gfx::Point;
using gfx::Rect;

// Control point distance for a quarter ellipse as a fraction of its radius, the same value addArc
// computes for a 90 degree step.
constexpr double kKappa = 0.5522847498307936;

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// A bowl: straight top and bottom edges from `left` to `straightTo`, closed on the right
// by a half ellipse reaching `right`.
Path bowl(double left, double straightTo, double right, double top, double bottom) {
    // The half ellipse has radii right - straightTo and half the height. For the upper bowl of
    // nameB with a = 0 these are 5.6 and 5.7, so kx is about 3.09.
    const double mid = (top + bottom) / 2;
    const double kx = kKappa * (right - straightTo);
    Path p;
    p.moveTo({left, top});
    p.lineTo({straightTo, top});
    p.cubicTo({straightTo + kx, top}, {right, mid - kKappa * (mid - top)}, {right, mid});
    p.cubicTo({right, mid + kKappa * (bottom - mid)}, {straightTo + kx, bottom},
              {straightTo, bottom});
    p.lineTo({left, bottom});
    p.close();
    return p;
}

// The round capitals' ellipses: outer and inner outline, stems 1.84 and bars 1.57 thick.
struct Round {
    Point centre{17.202, 16.85};
    double rx = 8.672, ry = 10.03;
    double innerRx = 8.672 - 1.84, innerRy = 10.03 - 1.57;
};

// The angle at which an ellipse of vertical radius `ry` about `cy` on its right half
// reaches height y.
double rightAngleAt(double y, double cy, double ry) {
    // asin yields -90 to 90 degrees, which is why the answer lies on the right half. The height
    // must be within ry of cy, or the result is not a number.
    return degrees(std::asin((y - cy) / ry));
}

// An elliptic band walked from `outerFrom` counter-clockwise to `outerTo` on the outer
// outline and back on the inner one between the matching inner angles.
Path band(const Round& r, double outerFrom, double outerTo, double innerFrom, double innerTo) {
    // addArc joins the second arc to the first with a straight line, which forms one end of the
    // band; close() forms the other. The inner angles are therefore passed in reverse order.
    Path p;
    addArc(p, r.centre, r.rx, r.ry, outerFrom, outerTo, true);
    addArc(p, r.centre, r.innerRx, r.innerRy, innerTo, innerFrom);
    p.close();
    return p;
}

// Moves the corner of `from` to the origin, scales, then moves to the corner of `to`. The axes
// scale separately, so a box of other proportions distorts the shape. `from` must have a width and
// height other than zero.
Path mapped(const Path& path, const Rect& from, const Rect& to) {
    gfx::Transform t;
    t.translate(to.x, to.y);
    t.scale(to.width / from.width, to.height / from.height);
    t.translate(-from.x, -from.y);
    return path.transformed(t);
}

Path polygon(std::initializer_list<Point> points) {
    return icon::polygon(points);
}

// Letters of the maker's name, cap height y 11..31, strokes 3.4 wide; `a` is the
// letter's left edge.
constexpr double kCapTop = 11, kBase = 31, kStem = 3.4;

// The two bowls overlap between y 19.4 and 22.4, and that overlap is the waist. The narrow
// rectangle among the counters, x a + 3.4 to a + 5, cuts the waist off from the stem and reaches
// slightly into both counters so that they merge.
Path nameB(double a) {
    const Path outer = unitedPaths({Path::rect({a, kCapTop, kStem, kBase - kCapTop}),
                                    bowl(a, a + 8, a + 13.6, kCapTop, 22.4),
                                    bowl(a, a + 8.6, a + 15.4, 19.4, kBase)});
    // The waist stops short of the stem, so both counters are one.
    const Path counters = unitedPaths({bowl(a + kStem, a + 8, a + 10.4, 14.2, 19.4),
                                       bowl(a + kStem, a + 8.6, a + 12.2, 22.4, 27.8),
                                       Path::rect({a + kStem, 19, 1.6, 3.8})});
    return subtractedPath(outer, counters);
}

// The rectangle in `open` runs to y 23.4, just past the bowl's lower edge at 23.2, so the cut
// breaks through and the counter is open below rather than a closed hole. The leg begins at a +
// 5.6, right of the gap that ends at a + 5.
Path nameR(double a) {
    const Path outer = unitedPaths(
        {Path::rect({a, kCapTop, kStem, kBase - kCapTop}),
         bowl(a, a + 8.4, a + 14.6, kCapTop, 23.2),
         polygon({{a + 5.6, 22}, {a + 9.4, 22}, {a + 15.6, kBase}, {a + 11.8, kBase}})});
    // The bowl stays open beside the stem.
    const Path open = unitedPaths(
        {bowl(a + kStem, a + 8.4, a + 11.4, 14.2, 20), Path::rect({a + kStem, 19.8, 1.6, 3.6})});
    return subtractedPath(outer, open);
}

Path nameA(double a) {
    const double cx = a + 8;
    // The left leg's inner edge at height y, parallel to the outer edge and 3.6 to its right. At
    // barTop it gives about a + 6.2; 2 * cx minus the value mirrors it to the right leg, about a +
    // 9.8.
    const auto innerLeft = [&](double y) { return a + 3.6 + 6.2 * (kBase - y) / 20; };
    const Path outer =
        polygon({{a, kBase}, {cx - 1.8, kCapTop}, {cx + 1.8, kCapTop}, {a + 16, kBase}});
    const double barTop = 22.6, barBottom = 25.8;
    // The upper hole's apex at y 16.8 is where the two inner edges meet. The lower hole extends
    // one unit below the baseline so that the subtraction leaves no strip between the feet.
    const Path holes = unitedPaths(
        {polygon({{cx, 16.8}, {2 * cx - innerLeft(barTop), barTop}, {innerLeft(barTop), barTop}}),
         polygon({{a + 3.6, kBase + 1},
                  {innerLeft(barBottom), barBottom},
                  {2 * cx - innerLeft(barBottom), barBottom},
                  {a + 12.4, kBase + 1}})});
    return subtractedPath(outer, holes);
}

// The notch at y 24.87 follows from keeping the inner edges parallel to the outer ones, which move
// 6.2 across over 20 down: 11 + 4.3 * 20 / 6.2. Changing the stroke width means recomputing it.
Path nameV(double a) {
    const double cx = a + 8;
    return polygon({{a, kCapTop},
                    {a + 3.7, kCapTop},
                    {cx, 24.87},
                    {a + 12.3, kCapTop},
                    {a + 16, kCapTop},
                    {cx + 1.8, kBase},
                    {cx - 1.8, kBase}});
}

// The ellipse goes 0.2 beyond the cap height and the baseline. The counter is reversed so that the
// non-zero rule leaves it open; with no boolean operation involved, the curves stay curves.
Path nameO(double a) {
    Path p;
    p.addEllipse({a, kCapTop - 0.2, 18, kBase - kCapTop + 0.4});
    const Path counter = Path::ellipse({a + 3.2, kCapTop + 2.9, 11.6, 14.6});
    icon::append(p, icon::reversed(counter));
    return p;
}

// Both edges of the diagonal fall 13.4 over 9.2 across, so they stay parallel and 6.6 apart
// vertically.
Path nameN(double a) {
    return polygon({{a, kBase},
                    {a, kCapTop},
                    {a + 3.4, kCapTop},
                    {a + 12.6, 24.4},
                    {a + 12.6, kCapTop},
                    {a + 16, kCapTop},
                    {a + 16, kBase},
                    {a + 12.6, kBase},
                    {a + 3.4, 17.6},
                    {a + 3.4, kBase}});
}

Path nameI(double a) {
    return Path::rect({a, kCapTop, kStem, kBase - kCapTop});
}

// Symmetric about (cx, cy), where cy is midway between cap top and baseline; each arm is mirrored
// from the same offsets.
Path nameX(double a) {
    const double cx = a + 8, cy = 21;
    return polygon({{a, kCapTop},
                    {a + 3.9, kCapTop},
                    {cx, cy - 3.1},
                    {a + 12.1, kCapTop},
                    {a + 16, kCapTop},
                    {cx + 2.1, cy},
                    {a + 16, kBase},
                    {a + 12.1, kBase},
                    {cx, cy + 3.1},
                    {a + 3.9, kBase},
                    {a, kBase},
                    {cx - 2.1, cy}});
}

}  // namespace

// The outer bowls overlap from y 16.25 to 17.82, exactly the gap between the counters, which
// leaves a bar 1.57 thick. The bar reaches the stem here, so two separate holes remain, unlike in
// nameB.
Path letterB() {
    constexpr double stemL = 7.94, stemR = 9.78;
    const Path outer =
        unitedPaths({Path::rect({stemL, 7.72, stemR - stemL, 27 - 7.72}),
                     bowl(stemL, 16.6, 21.5, 7.72, 17.82), bowl(stemL, 17.4, 23.01, 16.25, 27)});
    const Path counters = unitedPaths(
        {bowl(stemR, 16.6, 19.66, 9.29, 16.25), bowl(stemR, 17.4, 21.17, 17.82, 25.43)});
    return subtractedPath(outer, counters);
}

Path letterC() {
    const Round r;
    const double top = 13.05, bottom = 19.16;
    // Taking 360 off the end angle sends the arc round the left side instead of straight across
    // the opening: the outer one runs from about -22.3 to -346.7 degrees. Angles are found
    // separately for each ellipse so that both ends are cut level, at y 13.05 and 19.16.
    return band(r, rightAngleAt(top, r.centre.y, r.ry),
                rightAngleAt(bottom, r.centre.y, r.ry) - 360,
                rightAngleAt(top, r.centre.y, r.innerRy),
                rightAngleAt(bottom, r.centre.y, r.innerRy) - 360);
}

Path letterG() {
    const Round r;
    const double top = 13.05;
    // The bowl runs on to where the outer outline reaches x 25, then meets the stem.
    const double end = degrees(std::acos((25 - r.centre.x) / r.rx)) - 360;
    // Both arcs stop at the same angle here, so the cut slants. Its outer end at x 25 lies inside
    // the stem, x 24.07 to 25.91, and the union absorbs it.
    const Path bowlPart = band(r, rightAngleAt(top, r.centre.y, r.ry), end,
                               rightAngleAt(top, r.centre.y, r.innerRy), end);
    return unitedPaths({bowlPart, Path::rect({24.07, 16.7, 1.84, 26.5 - 16.7}),
                        Path::rect({17.73, 16.7, 25.91 - 17.73, 1.57})});
}

Path flatSign(double dy) {
    // t and b already include dy, so they must not go through p, which adds it again.
    const double t = 8.34 + dy, b = 28.18 + dy;
    const auto p = [&](double x, double y) { return Point{x, y + dy}; };
    Path outerBowl;
    outerBowl.moveTo(p(24, 28.18));
    outerBowl.cubicTo(p(26.5, 26.6), p(30.21, 24.6), p(30.21, 22));
    outerBowl.cubicTo(p(30.21, 20.4), p(29.1, 19.5), p(27.8, 19.5));
    outerBowl.cubicTo(p(26.6, 19.5), p(25.4, 20.1), p(24.74, 21));
    outerBowl.lineTo(p(24, 21));
    outerBowl.close();
    // The counter starts at x 24.74, the stem's right edge, so subtracting it leaves the stem at
    // full width.
    Path counter;
    counter.moveTo(p(24.74, 26.95));
    counter.cubicTo(p(27.2, 25.4), p(29, 24), p(29, 22.3));
    counter.cubicTo(p(29, 21.2), p(28.4, 20.6), p(27.6, 20.6));
    counter.cubicTo(p(26.6, 20.6), p(25.5, 21.4), p(24.74, 22.6));
    counter.close();
    return subtractedPath(unitedPaths({Path::rect({24, t, 0.74, b - t}), outerBowl}), counter);
}

Path handWrittenC(const Rect& box) {
    Path p;
    p.moveTo({16.9, 4.9});
    p.cubicTo({14.6, 3.6}, {10.8, 3.7}, {8.2, 7.6});
    p.cubicTo({6.0, 10.9}, {5.0, 15.8}, {5.4, 19.4});
    p.cubicTo({5.9, 23.9}, {9.6, 26.9}, {13.3, 26.5});
    p.cubicTo({15.0, 26.3}, {16.6, 25.4}, {17.67, 24.2});
    p.lineTo({17.3, 23.7});
    p.cubicTo({16.2, 24.7}, {14.6, 25.3}, {13.2, 25.3});
    p.cubicTo({10.4, 25.4}, {8.2, 22.8}, {8.0, 19.0});
    p.cubicTo({7.8, 15.2}, {8.9, 10.7}, {10.7, 8.1});
    p.cubicTo({12.5, 5.6}, {14.8, 4.8}, {16.6, 5.4});
    p.close();
    // The source rectangle is a constant, not measured from the curves. If the outline changes,
    // these numbers must change with it or the letter no longer sits in the box as intended.
    return mapped(p, {5.19, 4, 17.67 - 5.19, 26.54 - 4}, box);
}

Path handWrittenSeven(const Rect& box) {
    Path p;
    p.moveTo({19.86, 14.9});
    p.cubicTo({21.9, 14.5}, {24.5, 13.9}, {27.0, 13.81});
    p.lineTo({26.6, 15.0});
    p.cubicTo({25.1, 18.6}, {23.6, 23.0}, {22.9, 27.81});
    p.lineTo({21.9, 27.6});
    p.cubicTo({22.4, 23.0}, {23.6, 18.6}, {25.2, 15.2});
    p.cubicTo({23.4, 15.3}, {21.6, 15.5}, {19.9, 15.9});
    p.close();
    return mapped(p, {19.86, 13.81, 27 - 19.86, 27.81 - 13.81}, box);
}

std::vector<Path> makerMark(const Rect& box) {
    // Designed on 32 x 40: bars 8 wide, 3 apart, rising from the baseline at y 38.
    std::vector<Path> bars;
    const Rect design{0, 0, 32, 40};
    // The bars are 12, 23 and 35 high. In the box makerLogoFull passes, both scales are 0.925, so
    // the corners stay circular; other proportions would stretch them.
    for (const auto& [x, top] : {std::pair{1.0, 26.0}, {12.0, 15.0}, {23.0, 3.0}})
        bars.push_back(mapped(icon::roundedRect({x, top, 8, 38 - top}, 1.5), design, box));
    return bars;
}

// Returns eleven paths: the three bars first, then the eight letters from left to right.
std::vector<Path> makerLogoFull() {
    std::vector<Path> parts = makerMark({2, 2, 29.6, 37});
    double a = 40;
    const auto place = [&](Path (*letter)(double), double width) {
        parts.push_back(letter(a));
        // The width must match the letter's own extent for the gaps to stay at 5.94. The first
        // letter starts at 40, the second at 40 + 15.4 + 5.94 = 61.34, and the last ends at
        // 197.98. The calls share `a`, so their order is the order on the page.
        a += width + 5.94;
    };
    place(nameB, 15.4);
    place(nameR, 15.6);
    place(nameA, 16);
    place(nameV, 16);
    place(nameO, 18);
    place(nameN, 16);
    place(nameI, kStem);
    place(nameX, 16);
    return parts;
}

Path productLogo() {
    Path p = icon::roundedRect({10, 10, 280, 280}, 56);
    // The figure is appended, not subtracted, so it is left open when the path is filled even-odd.
    // Its points are symmetric under a half turn about (150, 150), the square's centre, so a moved
    // point needs its opposite moved too.
    addPolygon(p, {{78, 72},
                   {222, 72},
                   {222, 106},
                   {132, 194},
                   {222, 194},
                   {222, 228},
                   {78, 228},
                   {78, 194},
                   {168, 106},
                   {78, 106}});
    return p;
}

}  // namespace ui::kit::detail
