/*
 * Keeps the drawing state for any backend: each setter updates m_state first and then calls
 * didChangeState(), so an override that reads state() sees the new values. The public drawing
 * calls drop input with nothing to draw and pass the rest to the backend's do... methods. Saves
 * and transparency layers share m_stack, while m_layerDepths marks how far restore() may pop
 * inside each open layer. Layers report through doBeginTransparencyLayer() and
 * doEndTransparencyLayer(), not through didChangeState().
 */
#include "gfx/canvas.h"

#include <algorithm>

namespace gfx {

Canvas::~Canvas() = default;

void Canvas::didChangeState(StateOp, const double*, int) {}

void Canvas::save() {
    m_stack.push_back(m_state);
    didChangeState(StateOp::Save, nullptr, 0);
}

void Canvas::restore() {
    // The floor counts the innermost layer's own entry, so that entry stays for
    // endTransparencyLayer(). A refused restore returns before didChangeState(), which keeps a
    // mirroring backend in step.
    const std::size_t floor = m_layerDepths.empty() ? 0 : m_layerDepths.back();
    if (m_stack.size() <= floor) {
        return;
    }
    m_state = m_stack.back();
    m_stack.pop_back();
    didChangeState(StateOp::Restore, nullptr, 0);
}

void Canvas::translate(double dx, double dy) {
    m_state.transform.translate(dx, dy);
    const double args[] = {dx, dy};
    didChangeState(StateOp::Translate, args, 2);
}

void Canvas::scale(double sx, double sy) {
    m_state.transform.scale(sx, sy);
    const double args[] = {sx, sy};
    didChangeState(StateOp::Scale, args, 2);
}

void Canvas::clipToRect(const Rect& rect) {
    Rect device = m_state.transform.mapRect(rect.standardized());
    // A rectangle that maps to infinite or NaN coordinates becomes an empty clip, so it hides
    // everything instead of putting such values into the state.
    if (!device.isFinite()) {
        device = Rect{0, 0, 0, 0};
    }
    m_state.clip = m_state.clip ? m_state.clip->intersected(device) : device.standardized();
    // Reports the rectangle as the caller gave it, in user space, not the device clip stored
    // above.
    const double args[] = {rect.x, rect.y, rect.width, rect.height};
    didChangeState(StateOp::Clip, args, 4);
}

void Canvas::setFillColor(const Color& color) {
    m_state.fillColor = color;
    const double args[] = {color.red, color.green, color.blue, color.alpha};
    didChangeState(StateOp::FillColor, args, 4);
}

void Canvas::setStrokeColor(const Color& color) {
    m_state.strokeColor = color;
    const double args[] = {color.red, color.green, color.blue, color.alpha};
    didChangeState(StateOp::StrokeColor, args, 4);
}

void Canvas::setBlendMode(BlendMode mode) {
    m_state.blendMode = mode;
    const double args[] = {static_cast<double>(mode)};
    didChangeState(StateOp::Blend, args, 1);
}

void Canvas::setShadow(Size offset, double blurRadius, const Color& color) {
    // A NaN, infinite or negative blur radius is stored as 0, and the callback gets the stored
    // value. The offset is kept even when not finite; Shadow::isVisible() then reports false.
    m_state.shadow =
        Shadow{offset, std::isfinite(blurRadius) ? std::max(blurRadius, 0.0) : 0.0, color};
    const double args[] = {offset.width, offset.height, m_state.shadow.blurRadius,
                           color.red,    color.green,   color.blue,
                           color.alpha};
    didChangeState(StateOp::Shadow, args, 7);
}

void Canvas::setAlpha(double alpha) {
    m_state.alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    const double args[] = {m_state.alpha};
    didChangeState(StateOp::Alpha, args, 1);
}

void Canvas::fillPath(const Path& path, FillRule rule) {
    if (path.isEmpty()) {
        return;
    }
    doFillPath(path, rule);
}

void Canvas::strokePath(const Path& path, const StrokeStyle& style) {
    if (path.isEmpty()) {
        return;
    }
    doStrokePath(path, style);
}

void Canvas::drawText(const QString& text, Point topLeft, const Font& font) {
    if (text.isEmpty()) {
        return;
    }
    doDrawText(text, topLeft, font);
}

TextMetrics Canvas::measureText(const QString& text, const Font& font) const {
    return gfx::measureText(text, font);
}

void Canvas::drawImage(const Image& image, const Rect& dest) {
    if (image.isNull()) {
        return;
    }
    doDrawImage(image, dest);
}

namespace {

bool drawable(const LinearGradientFill& fill) {
    // The finite test is needed on its own: NaN compares unequal to itself, so start != end would
    // let it through.
    const bool finite = std::isfinite(fill.start.x) && std::isfinite(fill.start.y) &&
                        std::isfinite(fill.end.x) && std::isfinite(fill.end.y);
    return finite && !fill.gradient.stops().empty() && fill.start != fill.end;
}

}  // namespace

void Canvas::drawLinearGradient(const LinearGradientFill& fill) {
    if (drawable(fill)) {
        doFillLinearGradient(nullptr, FillRule::NonZero, fill);
    }
}

void Canvas::fillPathWithLinearGradient(const Path& path, const LinearGradientFill& fill,
                                        FillRule rule) {
    if (!path.isEmpty() && drawable(fill)) {
        doFillLinearGradient(&path, rule, fill);
    }
}

void Canvas::beginTransparencyLayer() {
    m_stack.push_back(m_state);
    // Recorded after the push, so it includes the layer's entry. With two saves open the depth is
    // 3, and restore() does nothing inside the layer until another save() makes the stack 4 deep.
    m_layerDepths.push_back(m_stack.size());
    m_state.shadow = Shadow{};
    m_state.alpha = 1;
    m_state.blendMode = BlendMode::Normal;
    // The outer state is passed by reference into m_stack, so it stays valid only until the stack
    // next grows or shrinks.
    doBeginTransparencyLayer(m_stack.back());
}

void Canvas::endTransparencyLayer() {
    if (m_layerDepths.empty()) {
        return;
    }
    const std::size_t depth = m_layerDepths.back();
    m_layerDepths.pop_back();
    // Drops saves left open inside the layer, which puts the layer's own entry on top for the next
    // two lines to restore.
    popToDepth(depth);
    m_state = m_stack.back();
    m_stack.pop_back();
    doEndTransparencyLayer(m_state);
}

void Canvas::popToDepth(std::size_t depth) {
    if (m_stack.size() > depth) {
        m_stack.resize(depth);
    }
}

}  // namespace gfx
