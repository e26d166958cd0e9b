#pragma once

#include <initializer_list>

#include "gfx/canvas.h"
#include "gfx/color.h"
#include "gfx/path.h"
#include "ui/kit/shadow.h"

// The drawing rules every icon drawer shares: the variant colours, the glow and drop
// shadows, and the few path shapes the drawers build over and over.
namespace ui::kit::icon {

constexpr double kOutlineMiterLimit = 4;
// The canvas default; shapes whose entry names no limit keep it.
constexpr double kDefaultMiterLimit = 10;

// mainTintColor when selected, foregroundColor otherwise.
gfx::Color selectedColor(bool selected);
// mainTintColor for the selected tab, mainTintDarkerColor otherwise.
gfx::Color selectedTabColor(bool selectedTab);
// Opaque black when dark, foregroundColor otherwise.
gfx::Color darkColor(bool dark);
constexpr gfx::Color opaqueBlack() {
    return gfx::Color::rgba(0, 0, 0, 1);
}

// The accent glow: mainTintColor, offset (0.1, -0.1), blur 5.
Shadow glowShadow();
// The glow's off state: clear colour, same offset, blur 0.
Shadow unlitGlowShadow();
// The chart handles' shadow: black, offset (0.1, -0.1), blur 2.
Shadow dropShadow();
// glowShadow() or unlitGlowShadow().
Shadow glowShadow(bool glow);

// Saves the graphics state and sets the shadow (with a transparency layer when asked,
// so several shapes cast one shadow); the destructor ends the layer and restores.
class ShadowScope {
public:
    ShadowScope(gfx::Canvas& canvas, const Shadow& shadow, bool withLayer);
    ~ShadowScope();
    ShadowScope(const ShadowScope&) = delete;
    ShadowScope& operator=(const ShadowScope&) = delete;

private:
    gfx::Canvas& m_canvas;
    bool m_layer;
};

gfx::StrokeStyle strokeStyle(double width = 1, gfx::LineCap cap = gfx::LineCap::Butt,
                             double miterLimit = kDefaultMiterLimit);

void fill(gfx::Canvas& canvas, const gfx::Path& path, const gfx::Color& color,
          gfx::FillRule rule = gfx::FillRule::NonZero);
void stroke(gfx::Canvas& canvas, const gfx::Path& path, const gfx::Color& color,
            const gfx::StrokeStyle& style = strokeStyle());

// A rounded rectangle with one corner radius, clockwise from the top edge.
gfx::Path roundedRect(const gfx::Rect& rect, double radius);
gfx::Path polyline(std::initializer_list<gfx::Point> points);
gfx::Path polygon(std::initializer_list<gfx::Point> points);
// A closed line to the far end and back: it takes no caps and ends flat.
gfx::Path thereAndBack(gfx::Point from, gfx::Point to);

gfx::Path moved(const gfx::Path& path, double dx, double dy);
// Mirrored about the vertical line x = axisX.
gfx::Path mirroredX(const gfx::Path& path, double axisX);
// The whole path mapped by x' = ox + (x - fromX) * sx, y' = oy + (y - fromY) * sy.
gfx::Path mapped(const gfx::Path& path, gfx::Point from, gfx::Point to, double sx, double sy);
// Every subpath of `b` appended to `a`.
void append(gfx::Path& a, const gfx::Path& b);
// The path with each subpath's direction reversed, for holes under the non-zero rule.
gfx::Path reversed(const gfx::Path& path);

}  // namespace ui::kit::icon
