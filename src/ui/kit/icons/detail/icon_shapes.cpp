/*
 * Builds gfx paths from arcs, capsules and polygons, and merges or cuts filled regions with Qt's
 * boolean operations. A region operation runs in a fixed order: toQt magnifies the operands, Qt
 * combines them, fromQtPolygons scales the polygons back, and orientByDepth sets each outline's
 * direction. That last step relies on subpaths to split the result and on signedArea to read the
 * current winding. Two small helpers at the end place rectangles and points by fractions of a
 * frame.
 */
#include "ui/kit/icons/detail/icon_shapes.h"

#include "ui/kit/icons/icon_paint.h"

#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui::kit::detail {

namespace {

// Qt's boolean operations flatten curves at a fixed absolute tolerance, far too coarse
// for icons a few points wide; working magnified keeps the polylines smooth.
constexpr double kBooleanScale = 64.0;

// The result is in magnified units, so whatever is compared with it must be multiplied by
// kBooleanScale too, as the probe in orientByDepth is. tidy divides the factor out again.
QPainterPath toQt(const gfx::Path& path) {
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    for (const auto& e : path.elements()) {
        const auto q = [](gfx::Point p) {
            return QPointF(p.x * kBooleanScale, p.y * kBooleanScale);
        };
        switch (e.kind) {
            case gfx::Path::Kind::Move:
                out.moveTo(q(e.points[0]));
                break;
            case gfx::Path::Kind::Line:
                out.lineTo(q(e.points[0]));
                break;
            case gfx::Path::Kind::Cubic:
                out.cubicTo(q(e.points[0]), q(e.points[1]), q(e.points[2]));
                break;
            case gfx::Path::Kind::Close:
                out.closeSubpath();
                break;
        }
    }
    return out;
}

// Rounds away the noise the magnified round trip leaves in the last digits.
double tidy(double v) {
    return std::round(v / kBooleanScale * 1e6) / 1e6;
}

// Qt's results are polygons: a subpath per outline, each ending on its first point.
gfx::Path fromQtPolygons(const QPainterPath& path) {
    gfx::Path out;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        if (polygon.size() < 3)
            continue;
        int count = static_cast<int>(polygon.size());
        // The repeated last point is dropped because close() below already draws the edge back to
        // the start.
        if (polygon.first() == polygon.last())
            --count;
        out.moveTo({tidy(polygon[0].x()), tidy(polygon[0].y())});
        for (int i = 1; i < count; ++i)
            out.lineTo({tidy(polygon[i].x()), tidy(polygon[i].y())});
        out.close();
    }
    return out;
}

// Winds outer outlines clockwise and holes counter-clockwise by their nesting depth.
gfx::Path orientByDepth(const gfx::Path& path) {
    const std::vector<gfx::Path> parts = subpaths(path);
    std::vector<QPainterPath> regions;
    regions.reserve(parts.size());
    for (const auto& part : parts)
        regions.push_back(toQt(part));
    gfx::Path out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const gfx::Point first = parts[i].elements().front().points[0];
        const QPointF probe(first.x * kBooleanScale, first.y * kBooleanScale);
        // Depth counts the other outlines that contain this one's first point: 0 is an outer
        // outline, 1 a hole, 2 an island inside a hole. One point is enough only while outlines do
        // not cross, which holds for the output of a boolean operation.
        int depth = 0;
        for (std::size_t j = 0; j < parts.size(); ++j)
            if (j != i && regions[j].contains(probe))
                ++depth;
        const bool wantClockwise = depth % 2 == 0;
        const bool isClockwise = signedArea(parts[i]) > 0;
        icon::append(out, wantClockwise == isClockwise ? parts[i] : icon::reversed(parts[i]));
    }
    return out;
}

}  // namespace

void addPolygon(gfx::Path& path, std::initializer_list<gfx::Point> points) {
    icon::append(path, icon::polygon(points));
}

// The angle is the ellipse's parameter, not the direction seen from the centre. With rx 2 and ry
// 1, 45 degrees gives the offset (1.41, 0.71), which lies at about 26.6 degrees.
gfx::Point pointOnEllipse(gfx::Point centre, double rx, double ry, double deg) {
    const double rad = deg * std::numbers::pi / 180.0;
    return {centre.x + rx * std::cos(rad), centre.y + ry * std::sin(rad)};
}

void addArc(gfx::Path& path, gfx::Point centre, double rx, double ry, double startDeg,
            double endDeg, bool moveFirst) {
    const gfx::Point start = pointOnEllipse(centre, rx, ry, startDeg);
    if (moveFirst || path.isEmpty())
        path.moveTo(start);
    else if (path.elements().back().end() != start)
        path.lineTo(start);
    const double sweep = endDeg - startDeg;
    // A sweep of 200 degrees takes three cubics and one of 180 takes two. The small subtraction
    // keeps rounding noise just above a multiple of 90 from adding another piece, and the minimum
    // of one avoids dividing by zero for an empty sweep.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)));
    const double step = sweep / segments * std::numbers::pi / 180.0;
    // Control point distance as a fraction of the radius, about 0.5523 for a quarter turn. It
    // takes the sign of the step, so a falling angle needs no separate case.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = startDeg * std::numbers::pi / 180.0;
    for (int i = 0; i < segments; ++i) {
        const double b = a + step;
        const gfx::Point p0{centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)};
        const gfx::Point p1{centre.x + rx * std::cos(b), centre.y + ry * std::sin(b)};
        path.cubicTo({p0.x - k * rx * std::sin(a), p0.y + k * ry * std::cos(a)},
                     {p1.x + k * rx * std::sin(b), p1.y - k * ry * std::cos(b)}, p1);
        a = b;
    }
}

// Only the two end arcs are drawn explicitly. The second addArc call adds one long side as its
// joining line, and close() adds the other. For a (0, 0), b (10, 0) and radius 1 the outline runs
// (10, -1), (11, 0), (10, 1), (0, 1), (-1, 0), (0, -1). When a equals b the angle is 0 and the two
// halves form a circle.
void addCapsule(gfx::Path& path, gfx::Point a, gfx::Point b, double radius) {
    const double angle = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / std::numbers::pi;
    addArc(path, b, radius, radius, angle - 90, angle + 90, true);
    addArc(path, a, radius, radius, angle + 90, angle + 270);
    path.close();
}

gfx::Path capsule(gfx::Point a, gfx::Point b, double radius) {
    gfx::Path path;
    addCapsule(path, a, b, radius);
    return path;
}

// Each segment becomes its own capsule, and the caps that overlap at a shared point form the round
// join. A line with fewer than two points adds nothing.
gfx::Path roundLineOutline(const std::vector<std::vector<gfx::Point>>& lines, double halfWidth) {
    std::vector<gfx::Path> segments;
    for (const auto& line : lines)
        for (std::size_t i = 1; i < line.size(); ++i)
            segments.push_back(capsule(line[i - 1], line[i], halfWidth));
    return unitedPaths(segments);
}

gfx::Path unitedPaths(const std::vector<gfx::Path>& paths) {
    QPainterPath united;
    united.setFillRule(Qt::WindingFill);
    for (const auto& p : paths)
        united = united.united(toQt(p));
    return orientByDepth(fromQtPolygons(united));
}

gfx::Path subtractedPath(const gfx::Path& from, const gfx::Path& holes) {
    return orientByDepth(fromQtPolygons(toQt(from).subtracted(toQt(holes))));
}

std::vector<gfx::Path> subpaths(const gfx::Path& path) {
    std::vector<gfx::Path> out;
    for (const auto& e : path.elements()) {
        // The emptiness test guarantees that out.back() exists even if the path does not begin
        // with a Move.
        if (e.kind == gfx::Path::Kind::Move || out.empty())
            out.emplace_back();
        gfx::Path& last = out.back();
        switch (e.kind) {
            case gfx::Path::Kind::Move:
                last.moveTo(e.points[0]);
                break;
            case gfx::Path::Kind::Line:
                last.lineTo(e.points[0]);
                break;
            case gfx::Path::Kind::Cubic:
                last.cubicTo(e.points[0], e.points[1], e.points[2]);
                break;
            case gfx::Path::Kind::Close:
                last.close();
                break;
        }
    }
    return out;
}

// Only end points count, so a curved outline is measured as the polygon through its ends: a unit
// circle of four cubics gives 2 in size, not 3.14. That is enough for orientByDepth, which uses
// just the sign. The modulo supplies the closing edge.
double signedArea(const gfx::Path& subpath) {
    std::vector<gfx::Point> pts;
    for (const auto& e : subpath.elements())
        if (e.kind != gfx::Path::Kind::Close)
            pts.push_back(e.end());
    double sum = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const gfx::Point a = pts[i], b = pts[(i + 1) % pts.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

// Edges are rounded as offsets from the frame's origin, so a fractional origin stays fractional.
// In a frame 30 wide, fractions 0.25 and 0.75 give 7.5 and 22.5, which become 8 and 23, a width of
// 15. Rounding edges rather than the width lets neighbours with a common fraction meet without a
// gap.
gfx::Rect snappedRect(const gfx::Rect& frame, double fx1, double fy1, double fx2, double fy2) {
    const double left = std::floor(frame.width * fx1 + 0.5);
    const double right = std::floor(frame.width * fx2 + 0.5);
    const double top = std::floor(frame.height * fy1 + 0.5);
    const double bottom = std::floor(frame.height * fy2 + 0.5);
    return {frame.minX() + left, frame.minY() + top, right - left, bottom - top};
}

gfx::Point framePoint(const gfx::Rect& frame, double fx, double fy) {
    return {frame.minX() + frame.width * fx, frame.minY() + frame.height * fy};
}

}  // namespace ui::kit::detail
