#include "gfx/canvas.h"

namespace gfx {

Canvas::~Canvas() = default;

void Canvas::didChangeState(StateOp, const double*, int) {}

void Canvas::save() {
    m_stack.push_back(m_state);
    didChangeState(StateOp::Save, nullptr, 0);
}

void Canvas::restore() {
    if (m_stack.empty()) {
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
    if (!device.isFinite()) {
        device = Rect{0, 0, 0, 0};
    }
    m_state.clip = m_state.clip ? m_state.clip->intersected(device) : device.standardized();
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

}  // namespace gfx
