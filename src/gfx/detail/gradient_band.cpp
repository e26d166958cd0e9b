/*
 * Works out in user space which area a gradient has to cover. userRect() turns a device rectangle
 * into a user-space one, the form gradientBand() takes as its area.
 */
#include "gfx/detail/gradient_band.h"

#include <algorithm>
#include <cmath>

namespace gfx::detail {

std::optional<Path> gradientBand(const LinearGradientFill& fill, const Rect& userArea) {
    if (fill.extendsBeforeStart() && fill.extendsAfterEnd()) {
        return std::nullopt;
    }
    const double dx = fill.end.x - fill.start.x;
    const double dy = fill.end.y - fill.start.y;
    // The two points must differ, since the direction is divided by this length; Canvas checks
    // that before it asks a backend for a gradient.
    const double length = std::hypot(dx, dy);
    const Point u{dx / length, dy / length};
    const Point n{-u.y, u.x};
    // Farther than any corner of the area from the start point, so the band covers it.
    const Rect a = userArea.standardized();
    double reach = length;
    for (const Point corner : {Point{a.minX(), a.minY()}, Point{a.maxX(), a.minY()},
                               Point{a.minX(), a.maxY()}, Point{a.maxX(), a.maxY()}}) {
        reach = std::max(reach, std::hypot(corner.x - fill.start.x, corner.y - fill.start.y));
    }
    // For points (0, 0) and (10, 0) and an area 100 by 50 from the origin, the farthest corner is
    // about 111.8 away, so reach becomes about 224.6.
    reach = reach * 2 + 1;
    const double from = fill.extendsBeforeStart() ? -reach : 0.0;
    const double to = fill.extendsAfterEnd() ? reach : length;
    auto at = [&](double along, double across) {
        return Point{fill.start.x + u.x * along + n.x * across,
                     fill.start.y + u.y * along + n.y * across};
    };
    Path band;
    band.moveTo(at(from, -reach));
    band.lineTo(at(to, -reach));
    band.lineTo(at(to, reach));
    band.lineTo(at(from, reach));
    band.close();
    return band;
}

std::optional<Rect> userRect(const Transform& t, const Rect& device) {
    if (!t.isAxisAligned() || t.a == 0 || t.d == 0 || !t.isFinite()) {
        return std::nullopt;
    }
    const Rect d = device.standardized();
    const Rect r{(d.x - t.tx) / t.a, (d.y - t.ty) / t.d, d.width / t.a, d.height / t.d};
    // A negative scale gives a negative width, which this turns round: with a = -2 and tx = 100,
    // device x 20..60 becomes 20..40.
    return r.standardized();
}

}  // namespace gfx::detail
