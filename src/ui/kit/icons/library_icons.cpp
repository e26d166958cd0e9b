/*
 * Draws the icons of lists, sorting, editing, help, settings and the store, and lists them as
 * image rows that take no parameters. Simple icons are stroked lines; the denser ones gather
 * nested outlines into one path and let the fill rule decide what is solid and what is a hole.
 * Shared helpers supply the half-round ends, gear, globe, cart, pencil and letter i, and the
 * public drawers mostly choose the colour and the measurements. Angles are in degrees and grow
 * clockwise on screen, since y points down, and much of the outline code depends on that
 * direction.
 */
#include "ui/kit/icons/library_icons.h"

#include "ui/kit/icons/detail/icon_shapes.h"
#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/style_kit_ios.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace ui::kit {

namespace {

using detail::addArc;
using detail::addPolygon;
using gfx::FillRule;
using gfx::LineCap;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

// Round ends reach half a point past the given coordinates and butt ends stop on them, so swapping
// these styles changes the length of a line.
const gfx::StrokeStyle kRoundLine = icon::strokeStyle(1, LineCap::Round);
const gfx::StrokeStyle kButtLine = icon::strokeStyle(1, LineCap::Butt);

void strokeLines(gfx::Canvas& canvas, std::initializer_list<std::pair<Point, Point>> lines,
                 const gfx::Color& color, const gfx::StrokeStyle& style) {
    // Each pair is stroked as a separate path, so the lines never join even if they share an end.
    for (const auto& [a, b] : lines)
        icon::stroke(canvas, icon::polyline({a, b}), color, style);
}

// A half-round end from `from` to `to`, bulging to the left of the direction of travel
// (outward for an outline walked clockwise on screen).
void roundEnd(Path& path, Point from, Point to) {
    // The circle is centred midway between the two points, with half their distance as radius.
    // Adding 180 degrees to the start angle goes round clockwise. From (16.49, 8.02) to (17.98,
    // 9.51) the start is -135 degrees, the radius about 1.05, and the arc passes (17.98, 8.02)
    // halfway.
    const Point mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    const double r = std::hypot(to.x - from.x, to.y - from.y) / 2;
    const double start = std::atan2(from.y - mid.y, from.x - mid.x) * 180 / std::numbers::pi;
    addArc(path, mid, r, r, start, start + 180);
}

// A corner cut by one cubic whose two control points both sit on the corner.
void cutCorner(Path& path, Point corner, Point after) {
    // This hugs the corner more closely than a circular arc. From (8, 9.5) round (7.5, 9.5) to
    // (7.5, 10) the curve's middle is (7.5625, 9.5625). The path has to be at the start of the cut
    // already, because only the corner and the far end are passed in.
    path.cubicTo(corner, corner, after);
}

Point rotated(Point p, Point centre, double deg) {
    // A positive angle turns clockwise on screen: (16, 2) turned by 90 degrees about (16, 16)
    // becomes (30, 16).
    const double a = deg * std::numbers::pi / 180;
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return {centre.x + dx * std::cos(a) - dy * std::sin(a),
            centre.y + dx * std::sin(a) + dy * std::cos(a)};
}

double angleOf(Point p, Point centre) {
    // The result lies between -180 and 180 degrees, so a caller that needs an increasing pair of
    // angles has to allow for the jump at 180.
    return std::atan2(p.y - centre.y, p.x - centre.x) * 180 / std::numbers::pi;
}

// The ring shared by the info and help icons: radii 13 and 11.82 about (16, 16).
void addHelpRing(Path& path) {
    // The two circles form a band 1.18 wide only under the even-odd rule. A glyph drawn inside the
    // ring with the same path is then enclosed three times and comes out solid.
    path.addEllipse({3, 3, 26, 26});
    path.addEllipse({16 - 11.82, 16 - 11.82, 23.64, 23.64});
}

// A serif i: stem with a slanted head flag and a full-width foot, and its dot.
struct SerifI {
    // The callers fill this struct by position with bare numbers, so reordering the fields would
    // silently swap measurements without a compile error.
    double footLeft, footRight, footTop, bottom;
    double stemLeft, stemRight, top;  // `top` is the stem's top right corner
    Point flagTip;                    // the flag's upper left corner
    double flagBottom;
    Rect dot;
};

Path serifI(const SerifI& i) {
    Path path;
    // Walks from the stem's top right corner down to the foot, round it, up the left of the stem
    // to the underside of the flag and out to its tip; closing the polygon draws the slanted top
    // edge. The dot lies clear of the stem in both uses, so the fill rule does not affect it.
    addPolygon(path, {{i.stemRight, i.top},
                      {i.stemRight, i.footTop},
                      {i.footRight, i.footTop},
                      {i.footRight, i.bottom},
                      {i.footLeft, i.bottom},
                      {i.footLeft, i.footTop},
                      {i.stemLeft, i.footTop},
                      {i.stemLeft, i.flagBottom},
                      {i.flagTip.x, i.flagBottom},
                      i.flagTip});
    path.addEllipse(i.dot);
    return path;
}

// A band 1 wide along the right and bottom edges of a card behind the front one, its
// free ends turning onto the top and left edges with half-round ends.
void addCardEdge(Path& path, double dx) {
    // The card measures 18 x 18 like the front one and is shifted by 3 from it for dx 0 and by 6
    // for dx 3. The band's ends begin 1 point beyond the card in front: its leftmost point is r -
    // 2 = 24, against the front card's right edge at 23. Without that gap the overlaps would
    // cancel under even-odd.
    const double l = 8 + dx, t = 7 + dx, r = 26 + dx, b = 25 + dx;
    path.moveTo({r - 1.5, t + 1});
    // The outline goes clockwise along the outer edge from this rounded end to the one at the
    // lower left, then returns along the inner edge, 1 point further in.
    addArc(path, {r - 1.5, t + 0.5}, 0.5, 0.5, 90, 270);
    path.lineTo({r - 1, t});
    addArc(path, {r - 1, t + 1}, 1, 1, 270, 360);
    path.lineTo({r, b - 1});
    addArc(path, {r - 1, b - 1}, 1, 1, 0, 90);
    path.lineTo({l + 1, b});
    addArc(path, {l + 1, b - 1}, 1, 1, 90, 180);
    path.lineTo({l, b - 1.5});
    addArc(path, {l + 0.5, b - 1.5}, 0.5, 0.5, 180, 360);
    path.lineTo({l + 1, b - 1});
    path.lineTo({r - 1, b - 1});
    path.lineTo({r - 1, t + 1});
    path.close();
}

// A filled cart: the frame as an open polyline, two wheels and nine dots, each its own
// path with the even-odd rule.
struct Cart {
    // Filled by position, like SerifI. Rows may hold different numbers of dots, and each row takes
    // its y extents from the rowY entry with the same index.
    std::vector<Point> frame;
    double wheelLeft1, wheelLeft2, wheelRight1, wheelRight2, wheelTop, wheelBottom;
    std::vector<std::pair<double, double>> rows[3];  // x extents per row
    std::pair<double, double> rowY[3];               // y extents per row
};

void drawCart(gfx::Canvas& canvas, const Cart& cart, const gfx::Color& color) {
    Path frame;
    // The first point finds the path empty and opens it; the others extend it. The frame is not
    // closed, since the handle end and the basket's far end stay free.
    for (const Point p : cart.frame)
        frame.isEmpty() ? frame.moveTo(p) : frame.lineTo(p);
    // The width is fixed at 1 for both cart sizes, which is why the small cart has coordinates of
    // its own instead of a scaled canvas that would thin the line.
    icon::stroke(canvas, frame, color, icon::strokeStyle(1, LineCap::Butt, 4));
    canvas.setFillColor(color);
    const double wh = cart.wheelBottom - cart.wheelTop;
    canvas.fillPath(
        Path::ellipse({cart.wheelLeft1, cart.wheelTop, cart.wheelLeft2 - cart.wheelLeft1, wh}),
        FillRule::EvenOdd);
    canvas.fillPath(
        Path::ellipse({cart.wheelRight1, cart.wheelTop, cart.wheelRight2 - cart.wheelRight1, wh}),
        FillRule::EvenOdd);
    for (int row = 0; row < 3; ++row) {
        // The stored pairs are edges, not sizes, so width and height come from differences: 13.18
        // to 15.73 gives a dot 2.55 wide.
        const auto [top, bottom] = cart.rowY[row];
        for (const auto& [left, right] : cart.rows[row])
            canvas.fillPath(Path::ellipse({left, top, right - left, bottom - top}),
                            FillRule::EvenOdd);
    }
}

void drawPencil(gfx::Canvas& canvas, const gfx::Color& color) {
    Path path;
    // The pencil's end piece, a separate solid shape. It stays about 0.9 away from the body across
    // the diagonal, which shows as a gap.
    path.moveTo({24.61, 3.77});
    path.lineTo({23.97, 4.41});
    path.lineTo({27.59, 8.03});
    path.lineTo({28.23, 7.39});
    path.cubicTo({28.59, 7.03}, {28.59, 6.46}, {28.23, 6.1});
    path.lineTo({25.9, 3.77});
    path.cubicTo({25.72, 3.59}, {25.49, 3.5}, {25.26, 3.5});
    path.cubicTo({25.02, 3.5}, {24.79, 3.59}, {24.61, 3.77});
    path.close();
    // The body is a hollow outline made from one polygon: down the outer left side, round the
    // point at (4.5, 27.5), up the right side, then back along the inner edges. Its upper end is
    // open towards the gap, so no separate hole is needed.
    addPolygon(path, {{5.67, 22.71},
                      {4.5, 27.5},
                      {9.29, 26.33},
                      {26.94, 8.68},
                      {26.3, 8.03},
                      {8.86, 25.47},
                      {6.11, 25.89},
                      {6.53, 23.14},
                      {23.97, 5.7},
                      {23.32, 5.05}});
    icon::fill(canvas, path, color, FillRule::EvenOdd);
}

void drawHelp(gfx::Canvas& canvas, const gfx::Color& color) {
    Path path;
    addHelpRing(path);
    // The hook: a band 1.36 wide on a circle of outer radius 2.95, running from its
    // left end over the top and down the right, then a straight stem to y 18.36.
    const Point c{16, 13.63};
    const double outer = 2.95, inner = 1.59;
    // The end angle is 405 rather than 45 so that the arc runs 225 degrees clockwise over the top;
    // 180 to 45 would describe the short way back through the bottom.
    addArc(path, c, outer, outer, 180, 405, true);
    path.cubicTo({16.9, 16.7}, {16.68, 16.8}, {16.68, 17.3});
    path.lineTo({16.68, 18.36});
    path.lineTo({15.32, 18.36});
    path.lineTo({15.32, 17.0});
    path.cubicTo({15.32, 16.1}, {15.7, 15.9}, {16.3, 15.5});
    // The inner edge returns anticlockwise and begins 6 degrees further round than the outer edge
    // ended, where it meets the curve up from the stem. Closing then cuts the hook's left end
    // flat.
    addArc(path, c, inner, inner, 405 + 6, 180);
    path.close();
    path.addEllipse({15.11, 19.55, 16.89 - 15.11, 21.32 - 19.55});
    icon::fill(canvas, path, color, FillRule::EvenOdd);
}

// The parts of the globe that stay standing: rim, centre lines, the elliptical meridian
// and two parallels that bend away from the equator.
Path globeLines() {
    const Point c{12.5, 12.5};
    std::vector<Path> parts;
    Path rim;
    // The rim is 0.8 wide, from radius 11 in to 10.2. The centre lines run half a point past it on
    // either side, and the parallels go further still; the overhang has no effect, because the
    // caller only cuts these lines out of a smaller disc.
    rim.addEllipse({1.5, 1.5, 22, 22});
    rim = detail::subtractedPath(rim, Path::ellipse({2.3, 2.3, 20.4, 20.4}));
    parts.push_back(rim);
    parts.push_back(Path::rect({12.11, 1, 0.78, 23}));
    parts.push_back(Path::rect({1, 12.11, 23, 0.78}));
    parts.push_back(detail::subtractedPath(Path::ellipse({c.x - 5.89, c.y - 11, 11.78, 22}),
                                           Path::ellipse({c.x - 5.1, c.y - 10.2, 10.2, 20.4})));
    for (const double sign : {-1.0, 1.0}) {
        // y = yc + sign * k (x - 12.5)^2, meeting the rim near y 5.4 and 19.6.
        const double yc = 12.5 + sign * 4.73, k = 0.0383;
        Path band;
        bool first = true;
        // Samples the upper edge from left to right and the lower edge back again, every half
        // point. Offsets of -0.39 and +0.39 give the same 0.78 thickness as the centre lines,
        // measured vertically.
        for (double x = 0; x <= 25.001; x += 0.5) {
            const Point p{x, yc + sign * k * (x - c.x) * (x - c.x) - 0.39};
            first ? band.moveTo(p) : band.lineTo(p);
            first = false;
        }
        for (double x = 25; x >= -0.001; x -= 0.5)
            band.lineTo({x, yc + sign * k * (x - c.x) * (x - c.x) + 0.39});
        band.close();
        parts.push_back(band);
    }
    // Uniting the parts removes their overlaps, so crossings count as one solid area when the
    // result is subtracted.
    return detail::unitedPaths(parts);
}

// One tooth and the root that follows it, turned by `deg` about the centre.
void addGearOutline(Path& path, bool outer) {
    const Point c{16, 16};
    // Eight teeth of 45 degrees make a full turn, so the last root arc ends where tooth 0 began.
    // Only tooth 0 moves to a start point; the later ones continue from the previous root.
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double deg = 45.0 * tooth;
        const auto p = [&](double x, double y) { return rotated({x, y}, c, deg); };
        if (outer) {
            if (tooth == 0)
                path.moveTo(p(13, 5.94));
            path.lineTo(p(14.02, 2.36));
            path.cubicTo(p(14.12, 2.1), p(14.3, 2), p(14.5, 2));
            path.lineTo(p(17.5, 2));
            path.cubicTo(p(17.7, 2), p(17.88, 2.1), p(17.98, 2.36));
            path.lineTo(p(19, 5.94));
        } else {
            if (tooth == 0)
                path.moveTo(p(13.8, 6.77));
            // The inner tooth tops out at y 3 against 2 outside, and the root radii are about 9.49
            // and 10.5, so the band between the two outlines stays about 1 wide.
            path.lineTo(p(14.88, 3));
            path.lineTo(p(17.12, 3));
            path.lineTo(p(18.2, 6.77));
        }
        const Point flankEnd = outer ? Point{19, 5.94} : Point{18.2, 6.77};
        const Point nextStart = rotated(outer ? Point{13, 5.94} : Point{13.8, 6.77}, c, 45);
        const double radius = std::hypot(flankEnd.x - c.x, flankEnd.y - c.y);
        // Both angles are measured for tooth 0 and turned afterwards, so the wrap at 180 does not
        // come between them as `deg` grows. The outer root runs from about -73.4 to -61.6 degrees,
        // a short arc of 11.8.
        const double a0 = angleOf(flankEnd, c) + deg;
        double a1 = angleOf(nextStart, c) + deg;
        // Keeps the arc running clockwise if changed tooth points ever put the end angle below the
        // start.
        if (a1 < a0)
            a1 += 360;
        addArc(path, c, radius, radius, a0, a1);
    }
    path.close();
}

}  // namespace

void LibraryIcons::drawHamburgerIcon(gfx::Canvas& canvas) {
    // With their round ends the bars cover x 5 to 31 in the 36-point canvas, leaving 5 points free
    // at each side.
    strokeLines(
        canvas,
        {{{5.5, 23.5}, {30.5, 23.5}}, {{5.5, 16.5}, {30.5, 16.5}}, {{5.5, 9.5}, {30.5, 9.5}}},
        StyleKitIOS::mainTintColor(), kRoundLine);
}

void LibraryIcons::drawListIcon(gfx::Canvas& canvas) {
    for (const double y : {8.5, 16.5, 24.5}) {
        Path line;
        line.moveTo({3, y});
        // All control points share the line's y, so this cubic paints a straight line from 3 to
        // 27.
        line.cubicTo({27, y}, {27, y}, {27, y});
        icon::stroke(canvas, line, StyleKitIOS::mainTintColor(), kRoundLine);
    }
}

void LibraryIcons::drawSortIcon(gfx::Canvas& canvas) {
    // Each line is 5 shorter than the one above and 5 lower, so the right ends fall on a diagonal.
    strokeLines(canvas,
                {{{5.5, 7.5}, {24.5, 7.5}},
                 {{5.5, 12.5}, {19.5, 12.5}},
                 {{5.5, 17.5}, {14.5, 17.5}},
                 {{5.5, 22.5}, {9.5, 22.5}}},
                StyleKitIOS::mainTintColor(), kRoundLine);
}

void LibraryIcons::drawListByIcon(gfx::Canvas& canvas) {
    const gfx::Color& color = StyleKitIOS::mainTintColor();
    // The two chevrons mirror each other about y 17: 15.5 pairs with 18.5 and 6 with 28.
    icon::stroke(canvas, icon::polyline({{6.5, 15.5}, {16, 6}, {25.5, 15.5}}), color, kRoundLine);
    icon::stroke(canvas, icon::polyline({{6.5, 18.5}, {16, 28}, {25.5, 18.5}}), color, kRoundLine);
}

void LibraryIcons::drawLastImportedIcon(gfx::Canvas& canvas) {
    const gfx::Color& color = StyleKitIOS::foregroundColor();
    Path tray;
    // As an open path the tray leaves x 14 to 19 of its top edge free, and the arrow drops through
    // the middle of that opening.
    tray.moveTo({14, 9.5});
    tray.lineTo({8, 9.5});
    cutCorner(tray, {7.5, 9.5}, {7.5, 10});
    tray.lineTo({7.5, 27});
    cutCorner(tray, {7.5, 27.5}, {8, 27.5});
    tray.lineTo({25, 27.5});
    cutCorner(tray, {25.5, 27.5}, {25.5, 27});
    tray.lineTo({25.5, 10});
    cutCorner(tray, {25.5, 9.5}, {25, 9.5});
    tray.lineTo({19, 9.5});
    icon::stroke(canvas, tray, color, kRoundLine);

    Path arrow;
    arrow.moveTo({16.5, 1.5});
    arrow.lineTo({16.5, 17});
    // A second move starts the arrow head within the same path, so a single stroke call draws the
    // shaft and the head. The cubic blunts the tip at y 17.375.
    arrow.moveTo({12.5, 13.5});
    arrow.lineTo({16, 17});
    arrow.cubicTo({16.5, 17.5}, {16.5, 17.5}, {17, 17});
    arrow.lineTo({20.5, 13.5});
    icon::stroke(canvas, arrow, color, kButtLine);
}

void LibraryIcons::drawLastViewedIcon(gfx::Canvas& canvas) {
    const gfx::Color& color = StyleKitIOS::foregroundColor();
    icon::stroke(canvas, Path::ellipse({4.5, 4.5, 24, 24}), color, kButtLine);
    // One polyline for both hands makes them join at the circle's centre (16.5, 16.5): 10 points
    // up and 5 to the left, so the clock reads nine.
    icon::stroke(canvas, icon::polyline({{16.5, 6.5}, {16.5, 16.5}, {11.5, 16.5}}), color,
                 kRoundLine);
}

void LibraryIcons::drawLastEditedIcon(gfx::Canvas& canvas) {
    Path path;
    // A smaller pencil built like the one in drawPencil, with a separate end piece and a hollow
    // body made from one band.
    path.moveTo({26.27, 3.26});
    path.lineTo({25.66, 3.87});
    path.lineTo({28.13, 6.34});
    path.lineTo({28.74, 5.73});
    path.cubicTo({29.09, 5.38}, {29.09, 4.83}, {28.74, 4.49});
    path.lineTo({27.51, 3.26});
    path.cubicTo({27.34, 3.09}, {27.12, 3}, {26.89, 3});
    path.cubicTo({26.67, 3}, {26.44, 3.09}, {26.27, 3.26});
    path.close();
    addPolygon(path, {{13.62, 15.91},
                      {13, 19},
                      {16.09, 18.38},
                      {27.51, 6.96},
                      {26.89, 6.34},
                      {15.68, 17.56},
                      {14.54, 17.46},
                      {14.44, 16.32},
                      {25.66, 5.11},
                      {25.04, 4.49}});
    // The sheet: a 1-wide band, outer corners rounded by 0.85, open at the top right.
    constexpr double r = 0.85;
    // The sheet is walked anticlockwise, hence the falling arc angles, first along the outer edge
    // and then back along the inner one, whose corners stay square. The pencil passes through the
    // opening without touching the band, which matters because even-odd would blank out an
    // overlap.
    path.moveTo({18.99, 7});
    path.lineTo({5 + r, 7});
    addArc(path, {5 + r, 7 + r}, r, r, 270, 180);
    path.lineTo({5, 27 - r});
    addArc(path, {5 + r, 27 - r}, r, r, 180, 90);
    path.lineTo({25 - r, 27});
    addArc(path, {25 - r, 27 - r}, r, r, 90, 0);
    path.lineTo({25, 13.01});
    path.cubicTo({25, 12.78}, {24.78, 12.59}, {24.5, 12.59});
    path.cubicTo({24.22, 12.59}, {24, 12.78}, {24, 13.01});
    path.lineTo({24, 26});
    path.lineTo({6, 26});
    path.lineTo({6, 8});
    path.lineTo({18.99, 8});
    path.cubicTo({19.22, 8}, {19.41, 7.78}, {19.41, 7.5});
    path.cubicTo({19.41, 7.22}, {19.22, 7}, {18.99, 7});
    path.close();
    icon::fill(canvas, path, StyleKitIOS::foregroundColor(), FillRule::EvenOdd);
}

void LibraryIcons::drawEditIcon(gfx::Canvas& canvas) {
    drawPencil(canvas, StyleKitIOS::mainTintColor());
}

void LibraryIcons::drawEditIconLight(gfx::Canvas& canvas) {
    drawPencil(canvas, StyleKitIOS::foregroundColor());
}

void LibraryIcons::drawTrashIcon(gfx::Canvas& canvas) {
    constexpr double k = 0.5522847498307936;
    // Parts are nested and even-odd alternates with depth: the silhouette is solid, the handle's
    // opening and the can's inside are empty, and the ribs within the inside are solid again. An
    // extra outline added at the wrong depth would invert what lies in it.
    Path path;
    // (1) Silhouette: handle, lid with half-round ends, tapering can.
    path.moveTo({11.5, 6});
    path.lineTo({11.5, 5});
    addArc(path, {13.5, 5}, 2, 2, 180, 270);
    path.lineTo({17.5, 3});
    addArc(path, {17.5, 5}, 2, 2, 270, 360);
    path.lineTo({19.5, 6});
    path.lineTo({24, 6});
    // Ending at 450 instead of 90 keeps the sweep clockwise round the right end of the lid.
    addArc(path, {24, 6.5}, 0.5, 0.5, 270, 450);
    path.lineTo({23.5, 7});
    path.lineTo({22, 26});
    // The outer corner has radius 2 about (20, 26) and the inner corner below radius 1 about the
    // same centre, so the wall keeps its width of 1 round the bend.
    path.cubicTo({22, 26 + 2 * k}, {20 + 2 * k, 28}, {20, 28});
    path.lineTo({11, 28});
    path.cubicTo({11 - 2 * k, 28}, {9, 26 + 2 * k}, {9, 26});
    path.lineTo({7.5, 7});
    path.lineTo({7, 7});
    addArc(path, {7, 6.5}, 0.5, 0.5, 90, 270);
    path.close();
    // (2) The handle's opening.
    path.moveTo({12.5, 6});
    path.lineTo({12.5, 5});
    addArc(path, {13.5, 5}, 1, 1, 180, 270);
    path.lineTo({17.5, 4});
    addArc(path, {17.5, 5}, 1, 1, 270, 360);
    path.lineTo({18.5, 6});
    path.close();
    // (3) The can's inside.
    path.moveTo({8.5, 7});
    // The inside starts at y 7 while the lid's top is at 6; the strip between them is what shows
    // as the lid.
    path.lineTo({22.5, 7});
    path.lineTo({21, 26});
    path.cubicTo({21, 26 + k}, {20 + k, 27}, {20, 27});
    path.lineTo({11, 27});
    path.cubicTo({11 - k, 27}, {10, 26 + k}, {10, 26});
    path.close();
    // (4)-(6) Ribs.
    detail::addCapsule(path, {15.5, 9.5}, {15.5, 24.5}, 0.5);
    // The outer ribs lean inwards by 1 point from top to bottom to follow the tapering sides,
    // mirrored about the middle rib at x 15.5.
    detail::addCapsule(path, {11.5, 9.5}, {12.5, 24.5}, 0.5);
    detail::addCapsule(path, {19.5, 9.5}, {18.5, 24.5}, 0.5);
    icon::fill(canvas, path, StyleKitIOS::foregroundColor(), FillRule::EvenOdd);
}

void LibraryIcons::drawFindIconSmall(gfx::Canvas& canvas) {
    const gfx::Color& color = StyleKitIOS::foregroundDarkColor();
    icon::stroke(canvas, Path::ellipse({1, 1, 11, 11}), color, kButtLine);
    // The handle starts about 5.66 from the lens centre (6.5, 6.5), which lies within the ring's
    // stroke from radius 5 to 6, so the two join without a gap.
    icon::stroke(canvas, icon::thereAndBack({10.5, 10.5}, {14.5, 14.5}), color, kButtLine);
}

void LibraryIcons::drawClearIcon(gfx::Canvas& canvas) {
    Path path;
    path.addEllipse({4, 4, 18, 18});
    // The cross is one outline walked clockwise: from the notch above the centre out along an arm,
    // round its end and back to the next notch. The notches lie 1.5 from the centre (13, 13).
    // Even-odd turns the whole cross into a hole in the disc, so the background shows through.
    path.moveTo({13, 11.5});
    path.lineTo({16.49, 8.02});
    roundEnd(path, {16.49, 8.02}, {17.98, 9.51});
    path.lineTo({14.5, 13});
    path.lineTo({17.98, 16.49});
    roundEnd(path, {17.98, 16.49}, {16.49, 17.98});
    path.lineTo({13, 14.5});
    path.lineTo({9.51, 17.98});
    roundEnd(path, {9.51, 17.98}, {8.02, 16.49});
    path.lineTo({11.5, 13});
    path.lineTo({8.02, 9.51});
    roundEnd(path, {8.02, 9.51}, {9.51, 8.02});
    path.close();
    icon::fill(canvas, path, StyleKitIOS::foregroundDarkColor(), FillRule::EvenOdd);
}

void LibraryIcons::drawDownArrow(gfx::Canvas& canvas) {
    const Path triangle = icon::polygon({{4, 6.5}, {6.5, 1.5}, {1.5, 1.5}});
    const gfx::Color& color = StyleKitIOS::foregroundColor();
    icon::fill(canvas, triangle, color);
    // Stroking the filled triangle in the same colour enlarges it by half a point on each side.
    icon::stroke(canvas, triangle, color, kButtLine);
}

void LibraryIcons::drawInfoIcon(gfx::Canvas& canvas) {
    const gfx::Color& color = StyleKitIOS::mainTintColor();
    Path ring;
    addHelpRing(ring);
    // The ring needs even-odd for its hole; the letter is a separate non-zero fill painted into
    // the space inside.
    icon::fill(canvas, ring, color, FillRule::EvenOdd);
    icon::fill(canvas,
               serifI({13.5,
                       18.5,
                       21.86,
                       22.5,
                       15.03,
                       16.83,
                       13.37,
                       {13.68, 14.04},
                       14.62,
                       {14.6, 8.5, 17.03 - 14.6, 11.02 - 8.5}}),
               color);
}

void LibraryIcons::drawHelpIcon(gfx::Canvas& canvas) {
    drawHelp(canvas, StyleKitIOS::mainTintColor());
}

void LibraryIcons::drawHelpIconLight(gfx::Canvas& canvas) {
    drawHelp(canvas, StyleKitIOS::foregroundColor());
}

void LibraryIcons::drawForumsIcon(gfx::Canvas& canvas) {
    // The path operations run once, on the first call, and the result is reused. The cells hold
    // geometry only, so the colour can still differ between calls. The disc of radius 10.5 ends
    // inside the rim's band, which means the rim's inner edge bounds the cells.
    static const Path cells = [] {
        const Path open = detail::subtractedPath(Path::ellipse({2, 2, 21, 21}), globeLines());
        return icon::reversed(open);
    }();
    Path path;
    path.moveTo({12.5, 1.5});
    // A full turn, 270 to 630, drawn clockwise. The fill below uses the default non-zero rule,
    // under which the cells are holes only when they wind against this circle; that is the purpose
    // of the reversal above.
    addArc(path, {12.5, 12.5}, 11, 11, 270, 630);
    path.close();
    icon::append(path, cells);
    icon::fill(canvas, path, StyleKitIOS::foregroundColor());
}

void LibraryIcons::drawSettingsIcon(gfx::Canvas& canvas) {
    Path path;
    // Four nested outlines under even-odd leave two bands: the gear's rim between the first two,
    // and a hub ring 1 wide between radii 5 and 4. The centre is enclosed four times and stays
    // empty.
    addGearOutline(path, true);
    addGearOutline(path, false);
    path.addEllipse({11, 11, 10, 10});
    path.addEllipse({12, 12, 8, 8});
    icon::fill(canvas, path, StyleKitIOS::mainTintColor(), FillRule::EvenOdd);
}

void LibraryIcons::drawTutorialsIcon(gfx::Canvas& canvas) {
    const gfx::Color& color = StyleKitIOS::foregroundColor();
    Path cards;
    icon::append(cards, icon::roundedRect({5, 4, 18, 18}, 1));
    // This inner square leaves a frame 1 wide around the front card. Its corners are square
    // although the outer ones are rounded.
    cards.addRect({6, 5, 16, 16});
    addCardEdge(cards, 0);
    addCardEdge(cards, 3);
    icon::fill(canvas, cards, color, FillRule::EvenOdd);
    icon::fill(canvas,
               serifI({12.56,
                       16.44,
                       17.99,
                       18.5,
                       13.69,
                       15.14,
                       11.24,
                       {12.7, 11.77},
                       12.3,
                       {13.41, 7.36, 15.3 - 13.41, 9.37 - 7.36}}),
               color);
}

void LibraryIcons::drawStoreIcon(gfx::Canvas& canvas) {
    // The values follow Cart's field order: frame, the left and right edges of both wheels, the
    // wheels' top and bottom, then the dot rows with their heights. Rows shrink from four dots to
    // two as the basket narrows downwards.
    drawCart(canvas,
             {{{3, 3.5}, {8.94, 3.5}, {15, 20.5}, {26, 20.5}, {31, 6.85}},
              12.33,
              17.42,
              23.36,
              28.45,
              23.47,
              28.5,
              {{{13.18, 15.73}, {17.25, 19.8}, {21.24, 23.79}, {25.06, 27.61}},
               {{14.88, 17.42}, {19.12, 21.67}, {23.36, 25.91}},
               {{16.58, 19.12}, {21.67, 24.21}}},
              {{6.85, 9.37}, {11.05, 13.56}, {15.24, 17.76}}},
             StyleKitIOS::mainTintColor());
}

void LibraryIcons::drawStoreIconSmall(gfx::Canvas& canvas) {
    // The measurements are about 0.68 of the large cart's, such as a wheel 3.46 wide against 5.09.
    drawCart(canvas,
             {{{0, 1.5}, {4.03, 1.5}, {8.14, 12.38}, {15.61, 12.38}, {19, 3.65}},
              6.33,
              9.79,
              13.82,
              17.27,
              14.28,
              17.5,
              {{{6.91, 8.64}, {9.67, 11.4}, {12.38, 14.11}, {14.97, 16.7}},
               {{8.06, 9.79}, {10.94, 12.67}, {13.82, 15.55}},
               {{9.21, 10.94}, {12.67, 14.39}}},
              {{3.65, 5.26}, {6.33, 7.94}, {9.01, 10.63}}},
             icon::opaqueBlack());
}

namespace {

using L = LibraryIcons;
using icon_rows::plain;

// `plain` accepts only drawers that take just a canvas, so these rows have no variants and count
// as cached; a drawer that gains a flag needs another row helper. The sizes have to agree with the
// drawers' coordinates: the globe is centred at 12.5 and so needs 25 x 25.
constexpr IconImageRow kLibraryImages[] = {
    plain<&L::drawHamburgerIcon>("HamburgerIcon", {36, 32}),
    plain<&L::drawListIcon>("ListIcon", {30, 33}),
    plain<&L::drawSortIcon>("SortIcon", {30, 30}),
    plain<&L::drawListByIcon>("ListByIcon", {32, 32}),
    plain<&L::drawLastImportedIcon>("LastImportedIcon", {33, 32}),
    plain<&L::drawLastViewedIcon>("LastViewedIcon", {33, 32}),
    plain<&L::drawLastEditedIcon>("LastEditedIcon", {32, 32}),
    plain<&L::drawEditIcon>("EditIcon", {32, 32}),
    plain<&L::drawEditIconLight>("EditIconLight", {32, 32}),
    plain<&L::drawTrashIcon>("TrashIcon", {31, 32}),
    plain<&L::drawFindIconSmall>("FindIconSmall", {16, 16}),
    plain<&L::drawClearIcon>("ClearIcon", {26, 26}),
    plain<&L::drawDownArrow>("DownArrow", {8, 8}),
    plain<&L::drawInfoIcon>("InfoIcon", {32, 32}),
    plain<&L::drawHelpIcon>("HelpIcon", {32, 32}),
    plain<&L::drawHelpIconLight>("HelpIconLight", {32, 32}),
    plain<&L::drawForumsIcon>("ForumsIcon", {25, 25}),
    plain<&L::drawSettingsIcon>("SettingsIcon", {32, 32}),
    plain<&L::drawTutorialsIcon>("TutorialsIcon", {32, 32}),
    plain<&L::drawStoreIcon>("StoreIcon", {32, 32}),
    plain<&L::drawStoreIconSmall>("StoreIconSmall", {20, 20}),
};

}  // namespace

std::span<const IconImageRow> libraryIconImages() {
    // The span points into the constant table above and therefore stays valid for the whole run.
    return kLibraryImages;
}

}  // namespace ui::kit
