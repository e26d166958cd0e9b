/*
 * Builds vector paths as a flat list of move, line, cubic and close elements, measures them and
 * maps them. The rectangle and ellipse builders go through the primitive calls, which append
 * without checking that a subpath was started. The queries and the mapping leave the list as it
 * is.
 */
#include "gfx/path.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// Control-point distance of a quarter circle drawn with one cubic.
constexpr double kKappa = 0.5522847498307936;

}  // namespace

Path Path::rect(const Rect& r) {
    Path path;
    path.addRect(r);
    return path;
}

Path Path::ellipse(const Rect& r) {
    Path path;
    path.addEllipse(r);
    return path;
}

void Path::moveTo(Point p) {
    m_elements.push_back({Kind::Move, {p, {}, {}}});
}

void Path::lineTo(Point p) {
    m_elements.push_back({Kind::Line, {p, {}, {}}});
}

void Path::cubicTo(Point control1, Point control2, Point end) {
    m_elements.push_back({Kind::Cubic, {control1, control2, end}});
}

void Path::close() {
    m_elements.push_back({Kind::Close, {}});
}

void Path::addRect(const Rect& r) {
    moveTo({r.x, r.y});
    lineTo({r.x + r.width, r.y});
    lineTo({r.x + r.width, r.y + r.height});
    lineTo({r.x, r.y + r.height});
    close();
}

// Starts at the rightmost point and goes by the bottom, left and top. For a 20 by 10 box at the
// origin the first arc runs from (20, 5) to (10, 10) with controls near (20, 7.76) and (15.52,
// 10).
void Path::addEllipse(const Rect& r) {
    const double rx = r.width / 2, ry = r.height / 2;
    const double cx = r.x + rx, cy = r.y + ry;
    const double kx = rx * kKappa, ky = ry * kKappa;
    moveTo({cx + rx, cy});
    cubicTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    cubicTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    cubicTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    cubicTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    close();
}

int Path::subpathCount() const {
    return static_cast<int>(std::count_if(m_elements.begin(), m_elements.end(),
                                          [](const Element& e) { return e.kind == Kind::Move; }));
}

// An empty path gives a zero rectangle at the origin. A NaN after the first point fails the
// comparisons and leaves no trace here, so callers need isFinite() as well.
Rect Path::controlBounds() const {
    bool first = true;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const Element& e : m_elements) {
        const int count = e.kind == Kind::Cubic ? 3 : (e.kind == Kind::Close ? 0 : 1);
        for (int i = 0; i < count; ++i) {
            const Point p = e.points[i];
            // Seeding from the first point keeps the origin out of the box of a path that lies
            // away from it.
            if (first) {
                left = right = p.x;
                top = bottom = p.y;
                first = false;
            }
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    }
    return {left, top, right - left, bottom - top};
}

// Tests all three slots whatever the kind, so unused ones must stay finite. An empty path counts
// as finite.
bool Path::isFinite() const {
    return std::all_of(m_elements.begin(), m_elements.end(), [](const Element& e) {
        return std::all_of(std::begin(e.points), std::end(e.points),
                           [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    });
}

Path Path::transformed(const Transform& t) const {
    Path out;
    out.m_elements.reserve(m_elements.size());
    for (Element e : m_elements) {
        // Only the slots in use are mapped: a translation would otherwise fill the spare ones, and
        // equality compares those too.
        const int count = e.kind == Kind::Cubic ? 3 : (e.kind == Kind::Close ? 0 : 1);
        for (int i = 0; i < count; ++i) {
            e.points[i] = t.map(e.points[i]);
        }
        out.m_elements.push_back(e);
    }
    return out;
}

}  // namespace gfx
