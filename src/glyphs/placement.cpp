/*
 * Turns fractional placements into rectangles by rounding the edges and taking each size as their
 * difference, so components sharing an edge fraction meet without gap or overlap.
 */
#include "glyphs/placement.h"

#include <cmath>

namespace glyphs {

double roundPlacement(double v) {
    return std::floor(v + 0.5);
}

gfx::Rect placementRect(const gfx::Rect& frame, const Placement& p) {
    const gfx::Rect f = frame.standardized();
    double x = 0;
    double w = 0;
    // Width 10, edges 0.25 and 0.75: here offset 2.5, width 7 - 2 = 5; otherwise offset 3, width 8
    // - 3 = 5.
    if (p.halfPoint) {
        x = f.x + std::floor(f.width * p.left) + 0.5;
        w = std::floor(f.width * p.right) - std::floor(f.width * p.left);
    } else {
        x = f.x + roundPlacement(f.width * p.left);
        w = roundPlacement(f.width * p.right) - roundPlacement(f.width * p.left);
    }
    const double y = f.y + roundPlacement(f.height * p.top);
    const double h = roundPlacement(f.height * p.bottom) - roundPlacement(f.height * p.top);
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
            static_cast<float>(h)};
}

}  // namespace glyphs
