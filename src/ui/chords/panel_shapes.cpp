/*
 * Shared helpers for the diagram panels: a quarter circle appended to a path as one cubic, and two
 * fonts passed on from the chart's font functions.
 */
#include "ui/chords/panel_shapes.h"

#include "chart/chart_fonts.h"

#include <cmath>
#include <numbers>

namespace ui::chords {

void appendQuarterArc(gfx::Path& path, gfx::Point centre, double radius, double fromDeg,
                      double toDeg) {
    // The usual cubic for a quarter circle: control points 0.5523 r along the tangents.
    constexpr double kKappa = 0.5522847498;
    const double a0 = fromDeg * std::numbers::pi / 180;
    const double a1 = toDeg * std::numbers::pi / 180;
    // Only the direction is taken from the angles. The control distance is fixed for 90 degrees,
    // so another span would reach its end point but bulge wrongly.
    const double sweep = a1 > a0 ? 1 : -1;
    const gfx::Point p0{centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)};
    const gfx::Point p1{centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)};
    const double k = kKappa * radius * sweep;
    // The tangent at angle a is (-sin a, cos a). From 0 to -90 the sweep is -1, so the curve
    // leaves the rightmost point going up.
    const gfx::Point c0{p0.x - k * std::sin(a0), p0.y + k * std::cos(a0)};
    const gfx::Point c1{p1.x + k * std::sin(a1), p1.y - k * std::cos(a1)};
    path.cubicTo(c0, c1, p1);
}

gfx::Font systemFont(double sizePt) {
    return chart::helvetica(sizePt);
}

gfx::Font boldSystemFont(double sizePt) {
    return chart::systemBold(sizePt);
}

}  // namespace ui::chords
