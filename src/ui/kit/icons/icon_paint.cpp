/*
 * Turns variant flags into style-kit colours and shadows, scopes shadow drawing, and builds or
 * reworks the simple paths that icon drawers paint. A drawer picks a colour, opens a ShadowScope
 * if it wants a shadow, and passes paths to fill or stroke while that scope is alive. The path
 * functions return a new path and leave their input alone, except append, which grows its first
 * argument. Nothing is remembered here between calls, so the canvas is the only place where state
 * carries over.
 */
#include "ui/kit/icons/icon_paint.h"

#include <vector>

#include "ui/kit/style_kit_ios.h"

namespace ui::kit::icon {

namespace {

constexpr gfx::Size kShadowOffset{0.1, -0.1};
// Control-point distance of a quarter circle drawn as one cubic.
constexpr double kArc = 0.5522847498;

}  // namespace

gfx::Color selectedColor(bool selected) {
    return selected ? StyleKitIOS::mainTintColor() : StyleKitIOS::foregroundColor();
}

gfx::Color selectedTabColor(bool selectedTab) {
    return selectedTab ? StyleKitIOS::mainTintColor() : StyleKitIOS::mainTintDarkerColor();
}

gfx::Color darkColor(bool dark) {
    return dark ? opaqueBlack() : StyleKitIOS::foregroundColor();
}

Shadow glowShadow() {
    return Shadow::shadowWithColor(StyleKitIOS::mainTintColor(), kShadowOffset, 5);
}

Shadow unlitGlowShadow() {
    return Shadow::shadowWithColor(gfx::Color::rgba(0, 0, 0, 0), kShadowOffset, 0);
}

Shadow dropShadow() {
    return Shadow::shadowWithColor(gfx::Color::rgba(0, 0, 0, 1), kShadowOffset, 2);
}

// Off is a clear, unblurred shadow rather than no shadow, so a drawer can open the same scope in
// both states.
Shadow glowShadow(bool glow) {
    return glow ? glowShadow() : unlitGlowShadow();
}

ShadowScope::ShadowScope(gfx::Canvas& canvas, const Shadow& shadow, bool withLayer)
    : m_canvas(canvas), m_layer(withLayer) {
    // The save comes first so that the destructor's restore also removes the shadow. The layer
    // opens after the shadow is set, so the shadow falls from the finished layer and not from each
    // shape in it.
    m_canvas.save();
    shadow.set(m_canvas);
    if (m_layer) {
        m_canvas.beginTransparencyLayer();
    }
}

ShadowScope::~ShadowScope() {
    // Undoes the constructor in reverse order: the layer has to end while the shadow is still set,
    // before the saved state returns.
    if (m_layer) {
        m_canvas.endTransparencyLayer();
    }
    m_canvas.restore();
}

gfx::StrokeStyle strokeStyle(double width, gfx::LineCap cap, double miterLimit) {
    gfx::StrokeStyle style;
    style.width = width;
    style.cap = cap;
    style.miterLimit = miterLimit;
    return style;
}

void fill(gfx::Canvas& canvas, const gfx::Path& path, const gfx::Color& color, gfx::FillRule rule) {
    canvas.setFillColor(color);
    canvas.fillPath(path, rule);
}

void stroke(gfx::Canvas& canvas, const gfx::Path& path, const gfx::Color& color,
            const gfx::StrokeStyle& style) {
    canvas.setStrokeColor(color);
    canvas.strokePath(path, style);
}

gfx::Path roundedRect(const gfx::Rect& rect, double radius) {
    const gfx::Rect r = rect.standardized();
    // The radius is held to half the shorter side so that opposite corners can meet but not cross:
    // radius 20 on a 20 x 21 box becomes 10. A zero, negative or NaN radius gives a plain
    // rectangle.
    const double k = std::min({radius, r.width / 2, r.height / 2});
    if (!(k > 0)) {
        return gfx::Path::rect(r);
    }
    // Distance from the corner to each control point, about 0.448 for k = 1.
    const double c = k * (1 - kArc);
    const double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    gfx::Path p;
    p.moveTo({x0 + k, y0});
    p.lineTo({x1 - k, y0});
    p.cubicTo({x1 - c, y0}, {x1, y0 + c}, {x1, y0 + k});
    p.lineTo({x1, y1 - k});
    p.cubicTo({x1, y1 - c}, {x1 - c, y1}, {x1 - k, y1});
    p.lineTo({x0 + k, y1});
    p.cubicTo({x0 + c, y1}, {x0, y1 - c}, {x0, y1 - k});
    p.lineTo({x0, y0 + k});
    p.cubicTo({x0, y0 + c}, {x0 + c, y0}, {x0 + k, y0});
    p.close();
    return p;
}

gfx::Path polyline(std::initializer_list<gfx::Point> points) {
    gfx::Path p;
    bool first = true;
    for (const gfx::Point& point : points) {
        if (first) {
            p.moveTo(point);
            first = false;
        } else {
            p.lineTo(point);
        }
    }
    return p;
}

gfx::Path polygon(std::initializer_list<gfx::Point> points) {
    gfx::Path p = polyline(points);
    p.close();
    return p;
}

gfx::Path thereAndBack(gfx::Point from, gfx::Point to) {
    gfx::Path p;
    p.moveTo(from);
    p.lineTo(to);
    p.lineTo(from);
    p.close();
    return p;
}

gfx::Path moved(const gfx::Path& path, double dx, double dy) {
    gfx::Transform t;
    t.translate(dx, dy);
    return path.transformed(t);
}

gfx::Path mirroredX(const gfx::Path& path, double axisX) {
    gfx::Transform t;
    // x becomes 2 * axisX - x, so about axis 16 the point 10 lands on 22. Mirroring also flips the
    // winding of each subpath.
    t.a = -1;
    t.tx = 2 * axisX;
    return path.transformed(t);
}

gfx::Path mapped(const gfx::Path& path, gfx::Point from, gfx::Point to, double sx, double sy) {
    gfx::Transform t;
    t.a = sx;
    t.d = sy;
    // The offset makes `from` land exactly on `to`: with from.x 10, to.x 4 and sx 2 it is -16, so
    // 10 maps to 4 and 13 to 10.
    t.tx = to.x - from.x * sx;
    t.ty = to.y - from.y * sy;
    return path.transformed(t);
}

void append(gfx::Path& a, const gfx::Path& b) {
    for (const gfx::Path::Element& e : b.elements()) {
        switch (e.kind) {
            case gfx::Path::Kind::Move:
                a.moveTo(e.points[0]);
                break;
            case gfx::Path::Kind::Line:
                a.lineTo(e.points[0]);
                break;
            case gfx::Path::Kind::Cubic:
                a.cubicTo(e.points[0], e.points[1], e.points[2]);
                break;
            case gfx::Path::Kind::Close:
                a.close();
                break;
        }
    }
}

namespace {

// One subpath's segments reversed: starts at its last point and walks back.
void appendReversed(gfx::Path& out, const std::vector<gfx::Path::Element>& sub) {
    if (sub.empty()) {
        return;
    }
    // A Close element carries no segment to walk, so the walk starts one element earlier. A closed
    // A, B, C comes out as C, B, A and is closed again, which turns the implicit C to A edge round
    // as well.
    const bool closed = sub.back().kind == gfx::Path::Kind::Close;
    const size_t last = closed ? sub.size() - 2 : sub.size() - 1;
    out.moveTo(sub[last].end());
    for (size_t i = last; i >= 1; --i) {
        const gfx::Path::Element& e = sub[i];
        const gfx::Point start = sub[i - 1].end();
        // A cubic run backwards swaps its two control points and ends where the original segment
        // began.
        if (e.kind == gfx::Path::Kind::Cubic) {
            out.cubicTo(e.points[1], e.points[0], start);
        } else {
            out.lineTo(start);
        }
    }
    if (closed) {
        out.close();
    }
}

}  // namespace

gfx::Path reversed(const gfx::Path& path) {
    gfx::Path out;
    std::vector<gfx::Path::Element> sub;
    for (const gfx::Path::Element& e : path.elements()) {
        // A Move ends the subpath collected so far; the last one has no Move after it and is
        // written after the loop.
        if (e.kind == gfx::Path::Kind::Move && !sub.empty()) {
            appendReversed(out, sub);
            sub.clear();
        }
        sub.push_back(e);
    }
    appendReversed(out, sub);
    return out;
}

}  // namespace ui::kit::icon
