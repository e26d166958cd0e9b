#pragma once

#include "gfx/canvas.h"

#include <QString>

#include <memory>

class QPainter;

namespace gfx {

// A canvas over a QPainter (a widget, an image or a PDF page). The painter's own
// transformation when the canvas is made is the device space; the canvas sets the
// painter's state for each drawing operation and leaves it as it found it.
// QPainter has no shadows or groups: a shadowed drawing and a transparency layer are
// drawn into a premultiplied image at the target's pixel density (finer on PDF), whose
// blurred, tinted alpha is the shadow; layers still open at destruction are composited.
class PainterCanvas final : public Canvas {
public:
    explicit PainterCanvas(QPainter& painter);
    ~PainterCanvas() override;

    TextMetrics measureText(const QString& text, const Font& font) const override;

protected:
    void doFillPath(const Path& path, FillRule rule) override;
    void doStrokePath(const Path& path, const StrokeStyle& style) override;
    void doDrawText(const QString& text, Point topLeft, const Font& font) override;
    void doDrawImage(const Image& image, const Rect& dest) override;
    void doFillLinearGradient(const Path* path, FillRule rule,
                              const LinearGradientFill& fill) override;
    void doBeginTransparencyLayer(const GraphicsState& outer) override;
    void doEndTransparencyLayer(const GraphicsState& outer) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace gfx
