/*
 * Intersects rectangles and finds the bounding box of a transformed one, both by comparing edges.
 */
#include "gfx/geometry.h"

#include <algorithm>

namespace gfx {

Rect Rect::intersected(const Rect& other) const {
    const Rect a = standardized();
    const Rect b = other.standardized();
    const double left = std::max(a.x, b.x);
    const double top = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width);
    const double bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only share an edge count as missing each other, and the negated tests catch
    // NaN too.
    if (!(right > left) || !(bottom > top)) {
        return {left, top, 0, 0};
    }
    return {left, top, right - left, bottom - top};
}

Rect Transform::mapRect(const Rect& r) const {
    // A rotation can make any corner the extreme one: mapping (x, y) to (-y, x) turns a 2 by 1
    // rectangle at the origin into x = -1, width 1, height 2.
    const Point corners[4] = {map({r.x, r.y}), map({r.x + r.width, r.y}),
                              map({r.x, r.y + r.height}), map({r.x + r.width, r.y + r.height})};
    double left = corners[0].x, right = corners[0].x;
    double top = corners[0].y, bottom = corners[0].y;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace gfx
