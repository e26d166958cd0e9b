#pragma once

#include <cmath>

namespace gfx {

// A point in user space (points; y grows downward).
struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;

    bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle. A negative size is allowed as input; standardized()
// gives the same area with its minimum corner as origin and a non-negative size.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;

    double minX() const { return width < 0 ? x + width : x; }
    double minY() const { return height < 0 ? y + height : y; }
    double maxX() const { return width < 0 ? x : x + width; }
    double maxY() const { return height < 0 ? y : y + height; }
    double absWidth() const { return std::fabs(width); }
    double absHeight() const { return std::fabs(height); }
    Rect standardized() const { return {minX(), minY(), absWidth(), absHeight()}; }
    bool isFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) &&
               std::isfinite(height);
    }
    // True when the rectangle covers no area (zero or NaN size).
    bool isEmpty() const { return !(absWidth() > 0) || !(absHeight() > 0); }
    // The common part of two standardized rectangles; empty (zero size) when they miss.
    Rect intersected(const Rect& other) const;
};

// An affine transformation: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Transform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    bool operator==(const Transform&) const = default;

    Point map(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Translation and scaling apply in the space the earlier operations left, so
    // translate(x, y) then scale(sx, sy) maps (u, v) to (x + sx u, y + sy v).
    void translate(double dx, double dy) {
        tx += a * dx + c * dy;
        ty += b * dx + d * dy;
    }
    void scale(double sx, double sy) {
        a *= sx;
        b *= sx;
        c *= sy;
        d *= sy;
    }
    bool isAxisAligned() const { return b == 0 && c == 0; }
    bool isFinite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(tx) && std::isfinite(ty);
    }
    // The bounding box of a rectangle's image (exact for axis-aligned transforms).
    Rect mapRect(const Rect& r) const;
};

}  // namespace gfx
