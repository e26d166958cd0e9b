#pragma once

#include "gfx/geometry.h"

#include <vector>

namespace gfx {

// A vector path as a list of elements in user-space coordinates. A value type:
// cheap to build, copy and compare; backends turn it into their own form.
class Path {
public:
    enum class Kind { Move, Line, Cubic, Close };

    // For Cubic, points are (control 1, control 2, end); Move and Line use points[0].
    struct Element {
        Kind kind = Kind::Move;
        Point points[3] = {};

        bool operator==(const Element&) const = default;
        Point end() const { return kind == Kind::Cubic ? points[2] : points[0]; }
    };

    Path() = default;
    static Path rect(const Rect& r);
    static Path ellipse(const Rect& r);

    void moveTo(Point p);
    void lineTo(Point p);
    // A cubic Bezier from the current point through two control points to `end`.
    void cubicTo(Point control1, Point control2, Point end);
    void close();
    // A closed rectangle subpath, wound clockwise on screen (y down).
    void addRect(const Rect& r);
    // A closed ellipse subpath inscribed in the rectangle, four cubic arcs, clockwise.
    void addEllipse(const Rect& r);

    const std::vector<Element>& elements() const { return m_elements; }
    bool isEmpty() const { return m_elements.empty(); }
    // The number of subpaths (Move elements).
    int subpathCount() const;
    // The box of every point, control points included.
    Rect controlBounds() const;
    bool isFinite() const;
    // This path with every point mapped through `t`.
    Path transformed(const Transform& t) const;

    bool operator==(const Path&) const = default;

private:
    std::vector<Element> m_elements;
};

}  // namespace gfx
