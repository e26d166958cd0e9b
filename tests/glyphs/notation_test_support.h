/*
 * Turns paths into shapes that tests can measure. contours() keeps the original points and segment
 * counts for checks of structure and extent, while polygons() flattens curves for area, direction
 * and winding. Both start a new entry at each move, so their indexes agree. painted() combines the
 * winding number with a fill rule to tell whether a point would be filled. Coordinates have y
 * growing downward, which fixes the sign of area and winding.
 */
#pragma once

// Shape analysis for the notation-symbol tests: subpaths, extents, directions and
// winding numbers of recorded or stored paths.
#include "gfx/canvas.h"
#include "gfx/path.h"
#include "gfx/recording_canvas.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace notation_test {

// Equality is exact on all four doubles, so measured boxes are usually passed through rounded()
// before they are compared with stated ones.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Box&) const = default;
};

// gtest uses this operator to print both boxes when a comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

// A move adds one point to both lists, a line one to each, and a cubic one to `onCurve` but three
// to `allPoints`. An oval of four arcs thus has 5 and 13 points.
struct Contour {
    std::vector<gfx::Point> onCurve;    // the move and every segment's end
    std::vector<gfx::Point> allPoints;  // control points too
    int lines = 0;
    int curves = 0;
    bool closed = false;
};

// Every subpath must begin with a move, because the other elements write to the last entry.
// Closing only sets the flag and adds neither a point nor a line.
inline std::vector<Contour> contours(const gfx::Path& path) {
    std::vector<Contour> out;
    for (const gfx::Path::Element& e : path.elements()) {
        switch (e.kind) {
            case gfx::Path::Kind::Move:
                out.emplace_back();
                out.back().onCurve.push_back(e.points[0]);
                out.back().allPoints.push_back(e.points[0]);
                break;
            case gfx::Path::Kind::Line:
                out.back().lines++;
                out.back().onCurve.push_back(e.points[0]);
                out.back().allPoints.push_back(e.points[0]);
                break;
            case gfx::Path::Kind::Cubic:
                out.back().curves++;
                out.back().onCurve.push_back(e.points[2]);
                out.back().allPoints.insert(out.back().allPoints.end(), e.points, e.points + 3);
                break;
            case gfx::Path::Kind::Close:
                out.back().closed = true;
                break;
        }
    }
    return out;
}

inline Box boxOf(const std::vector<gfx::Point>& points) {
    // The inverted start values let the first point set all four sides. An empty list returns them
    // unchanged.
    Box b{1e300, 1e300, -1e300, -1e300};
    for (const gfx::Point& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

inline Box boxOf(const std::vector<Contour>& cs) {
    std::vector<gfx::Point> all;
    for (const Contour& c : cs) {
        all.insert(all.end(), c.onCurve.begin(), c.onCurve.end());
    }
    return boxOf(all);
}

// Rounded to `decimals` places, as the extents of the drawings are stated.
inline double rounded(double v, int decimals) {
    // The small addend lifts values that binary arithmetic leaves just under a half: 1.005 * 100
    // gives 100.49999999999999, which would otherwise round to 100 instead of 101.
    const double f = std::pow(10.0, decimals);
    return std::round(v * f + 1e-9) / f;
}

inline Box rounded(const Box& b, int decimals) {
    return {rounded(b.x0, decimals), rounded(b.y0, decimals), rounded(b.x1, decimals),
            rounded(b.y1, decimals)};
}

// Flattens every subpath into a closed polygon.
inline std::vector<std::vector<gfx::Point>> polygons(const gfx::Path& path) {
    std::vector<std::vector<gfx::Point>> out;
    gfx::Point current;
    for (const gfx::Path::Element& e : path.elements()) {
        if (e.kind == gfx::Path::Kind::Move) {
            out.push_back({e.points[0]});
            current = e.points[0];
        } else if (e.kind == gfx::Path::Kind::Line) {
            out.back().push_back(e.points[0]);
            current = e.points[0];
        } else if (e.kind == gfx::Path::Kind::Cubic) {
            const gfx::Point p0 = current, c1 = e.points[0], c2 = e.points[1], p3 = e.points[2];
            // The start point is already in the polygon, so sampling begins at 1/24 and ends on
            // the curve's end point at t = 1.
            for (int i = 1; i <= 24; ++i) {
                const double t = i / 24.0, u = 1 - t;
                out.back().push_back({u * u * u * p0.x + 3 * u * u * t * c1.x +
                                          3 * u * t * t * c2.x + t * t * t * p3.x,
                                      u * u * u * p0.y + 3 * u * u * t * c1.y +
                                          3 * u * t * t * c2.y + t * t * t * p3.y});
            }
            current = p3;
        }
    }
    return out;
}

// Shoelace area with y growing downward: negative for a subpath wound counter-clockwise
// on screen.
inline double signedArea(const std::vector<gfx::Point>& polygon) {
    // The square (0,0), (1,0), (1,1), (0,1) runs clockwise on screen and gives (0 + 1 + 1 + 0) / 2
    // = 1.
    double a = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const gfx::Point& p = polygon[i];
        const gfx::Point& q = polygon[(i + 1) % polygon.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// The centre of area of a closed polygon.
inline gfx::Point centroid(const std::vector<gfx::Point>& polygon) {
    // `a` adds up to twice the signed area, so the direction cancels out in the division. The
    // polygon must enclose a non-zero area.
    double a = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const gfx::Point& p = polygon[i];
        const gfx::Point& q = polygon[(i + 1) % polygon.size()];
        const double cross = p.x * q.y - q.x * p.y;
        a += cross;
        cx += (p.x + q.x) * cross;
        cy += (p.y + q.y) * cross;
    }
    return {cx / (3 * a), cy / (3 * a)};
}

inline bool counterClockwiseOnScreen(const std::vector<gfx::Point>& polygon) {
    return signedArea(polygon) < 0;
}

// The winding number of the path around a point (flattened curves).
inline int winding(const gfx::Path& path, gfx::Point p) {
    // Counts the edges to the right of the point, +1 going down the screen and -1 going up, so a
    // clockwise subpath gives +1. The half-open comparisons count a vertex level with the point
    // only once.
    int w = 0;
    for (const auto& poly : polygons(path)) {
        for (size_t i = 0; i < poly.size(); ++i) {
            const gfx::Point& a = poly[i];
            const gfx::Point& b = poly[(i + 1) % poly.size()];
            if (a.y <= p.y && b.y > p.y) {
                if ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) {
                    ++w;
                }
            } else if (a.y > p.y && b.y <= p.y) {
                if ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
                    --w;
                }
            }
        }
    }
    return w;
}

inline bool painted(const gfx::Path& path, gfx::FillRule rule, gfx::Point p) {
    const int w = winding(path, p);
    // Comparing the remainder with 0 rather than 1 matters for negative windings, since -1 % 2 is
    // -1.
    return rule == gfx::FillRule::NonZero ? w != 0 : (w % 2) != 0;
}

// The filled paths of a recording in device space.
inline std::vector<gfx::Path> filledPaths(const gfx::RecordingCanvas& canvas) {
    std::vector<gfx::Path> out;
    for (const auto& e : canvas.fills()) {
        out.push_back(e.devicePath());
    }
    return out;
}

}  // namespace notation_test
