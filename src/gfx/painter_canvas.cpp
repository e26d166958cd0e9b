#include "gfx/painter_canvas.h"

#include "gfx/detail/alpha_blur.h"
#include "gfx/detail/fill_cache.h"
#include "gfx/detail/gradient_band.h"
#include "gfx/detail/image_impl.h"
#include "gfx/detail/qt_font.h"
#include "gfx/detail/text_cache.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gfx {

namespace {

QColor toQColor(const Color& c) {
    QColor q;
    q.setRgbF(static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue),
              static_cast<float>(c.alpha));
    return q;
}

QPainterPath toQPath(const Path& path, FillRule rule) {
    QPainterPath q;
    // QPainterPath fills even-odd unless told otherwise; our default is non-zero.
    q.setFillRule(rule == FillRule::NonZero ? Qt::WindingFill : Qt::OddEvenFill);
    for (const Path::Element& e : path.elements()) {
        switch (e.kind) {
            case Path::Kind::Move:
                q.moveTo(e.points[0].x, e.points[0].y);
                break;
            case Path::Kind::Line:
                q.lineTo(e.points[0].x, e.points[0].y);
                break;
            case Path::Kind::Cubic:
                q.cubicTo(e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                          e.points[2].y);
                break;
            case Path::Kind::Close:
                q.closeSubpath();
                break;
        }
    }
    return q;
}

QPainter::CompositionMode toComposition(BlendMode mode) {
    switch (mode) {
        case BlendMode::Darken:
            return QPainter::CompositionMode_Darken;
        case BlendMode::Lighten:
            return QPainter::CompositionMode_Lighten;
        case BlendMode::Normal:
            break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// Layers on vector targets (PDF) are rasterised finer than the page's unit, and no
// layer image grows past this many pixels.
constexpr double kVectorLayerScale = 4;
constexpr double kMaxLayerPixels = 16.0 * 1024 * 1024;

QRectF toQRect(const Rect& r) {
    return QRectF(r.x, r.y, r.width, r.height);
}

// What a blurred, offset shadow needs around its source, in pixels.
double shadowMargin(const Shadow& shadow, const QTransform& toPixels) {
    const double scale = std::sqrt(std::fabs(toPixels.determinant()));
    const QPointF offset =
        QTransform(toPixels.m11(), toPixels.m12(), toPixels.m21(), toPixels.m22(), 0, 0)
            .map(QPointF(shadow.offset.width, shadow.offset.height));
    return std::fabs(offset.x()) + std::fabs(offset.y()) + shadow.blurRadius * 1.5 * scale + 2;
}

// What the canvas draws into: the caller's painter, or the image of an open layer.
struct Surface {
    QPainter* painter = nullptr;  // null: an empty layer that swallows its drawing
    QTransform base;              // canvas device space -> the painter's world
    QTransform toPixels;          // canvas device space -> this surface's pixels
    QRectF pixelBounds;
    bool hadClip = false;
    QPainterPath baseClip;
    std::optional<GraphicsState> applied;
    // Layers only: the pixels, their painter, where they go on the parent, and the
    // parent pixels per layer pixel.
    QImage image;
    std::unique_ptr<QPainter> owned;
    QRectF parentRect;
    double scale = 1;

    // Mirrors the canvas state onto the painter, only what changed since last time.
    bool apply(const GraphicsState& s) {
        if (painter == nullptr || (s.clip && s.clip->isEmpty()) || !s.transform.isFinite()) {
            return false;
        }
        if (!applied || applied->clip != s.clip) {
            painter->setWorldTransform(base);
            if (s.clip) {
                if (hadClip) {
                    painter->setClipPath(baseClip);
                    painter->setClipRect(toQRect(*s.clip), Qt::IntersectClip);
                } else {
                    painter->setClipRect(toQRect(*s.clip));
                }
            } else if (hadClip) {
                painter->setClipPath(baseClip);
            } else {
                painter->setClipping(false);
            }
        }
        const Transform& t = s.transform;
        painter->setWorldTransform(QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty) * base);
        if (!applied || applied->blendMode != s.blendMode) {
            painter->setCompositionMode(toComposition(s.blendMode));
        }
        painter->setOpacity(s.alpha);
        applied = s;
        return true;
    }

    // The pixels a drawing in state `s` can reach: the clip within the surface.
    QRectF visiblePixels(const GraphicsState& s) const {
        QRectF area = pixelBounds;
        if (hadClip) {
            area &= toPixels.map(baseClip).boundingRect();
        }
        if (s.clip) {
            area &= toPixels.mapRect(toQRect(*s.clip));
        }
        return area;
    }
};

QRectF surfacePixels(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (device == nullptr) {
        return {};
    }
    if (device->devType() == QInternal::Widget) {
        // A widget painted inside its window (the backing store, a grab of the window)
        // lands where the window puts it: the device transform carries that offset on top
        // of the painter's own transform, and so must its pixels.
        // Only the origin is taken from the transforms: whether the pixel ratio is part of
        // the painter's own transform or of the device's differs between paint paths.
        const QTransform toDevice =
            painter.combinedTransform().inverted() * painter.deviceTransform();
        const double ratio = device->devicePixelRatioF();
        return QRectF(toDevice.map(QPointF(0, 0)),
                      QSizeF(device->width() * ratio, device->height() * ratio));
    }
    // Images and pages count in their own units.
    return QRectF(0, 0, device->width(), device->height());
}

}  // namespace

struct PainterCanvas::Impl {
    std::vector<std::unique_ptr<Surface>> surfaces;
    std::vector<bool> layers;  // per open layer: drawn into an image of its own

    explicit Impl(QPainter& p) {
        auto main = std::make_unique<Surface>();
        main->painter = &p;
        main->base = p.worldTransform();
        main->toPixels = p.deviceTransform();
        main->pixelBounds = surfacePixels(p);
        main->hadClip = p.hasClipping();
        if (main->hadClip) {
            main->baseClip = p.clipPath();
        }
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setPen(Qt::NoPen);
        surfaces.push_back(std::move(main));
    }
    ~Impl() {
        while (surfaces.size() > 1) {
            surfaces.pop_back();
        }
        surfaces.front()->painter->restore();
    }

    Surface& top() { return *surfaces.back(); }

    // Opens an image over `area` (pixels of the current surface) to draw into.
    void pushGroup(const QRectF& area) {
        const Surface& parent = top();
        auto group = std::make_unique<Surface>();
        const QRect r = area.toAlignedRect();
        double scale = 1;
        if (parent.painter != nullptr && parent.painter->paintEngine() != nullptr &&
            parent.painter->paintEngine()->type() != QPaintEngine::Raster) {
            scale = kVectorLayerScale;
        }
        const double pixels = double(r.width()) * r.height() * scale * scale;
        if (pixels > kMaxLayerPixels) {
            scale *= std::sqrt(kMaxLayerPixels / pixels);
        }
        const int w = static_cast<int>(std::ceil(r.width() * scale));
        const int h = static_cast<int>(std::ceil(r.height() * scale));
        if (parent.painter != nullptr && w > 0 && h > 0) {
            group->image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
            group->image.fill(Qt::transparent);
            group->owned = std::make_unique<QPainter>(&group->image);
            group->painter = group->owned.get();
            group->painter->setRenderHint(QPainter::Antialiasing, true);
            group->painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            group->painter->setPen(Qt::NoPen);
        }
        group->toPixels = parent.toPixels * QTransform::fromTranslate(-r.x(), -r.y()) *
                          QTransform::fromScale(scale, scale);
        group->base = group->toPixels;
        group->pixelBounds = QRectF(0, 0, w, h);
        group->parentRect = QRectF(r.x(), r.y(), w / scale, h / scale);
        group->scale = scale;
        surfaces.push_back(std::move(group));
    }

    // Closes the current image and composites it, with its shadow, as state `s` says.
    void popGroup(const GraphicsState& s) {
        std::unique_ptr<Surface> group = std::move(surfaces.back());
        surfaces.pop_back();
        if (group->painter == nullptr) {
            return;
        }
        group->owned->end();
        Surface& parent = top();
        if (!parent.apply(s)) {
            return;
        }
        QPainter& p = *parent.painter;
        p.save();
        // Draw in the parent's pixels.
        p.setWorldTransform(parent.toPixels.inverted() * parent.base);
        if (s.shadow.isVisible()) {
            const QTransform& t = parent.toPixels;
            const QPointF offset(
                t.m11() * s.shadow.offset.width + t.m21() * s.shadow.offset.height,
                t.m12() * s.shadow.offset.width + t.m22() * s.shadow.offset.height);
            const double sigma =
                s.shadow.blurRadius / 2 * std::sqrt(std::fabs(t.determinant())) * group->scale;
            p.drawImage(group->parentRect.translated(offset),
                        detail::shadowImage(group->image, sigma, toQColor(s.shadow.color)));
        }
        p.drawImage(group->parentRect, group->image);
        p.restore();
    }

    // Runs `paint` on the surface that state `s` draws to: straight onto the current one,
    // or, under a shadow, into an image over `deviceBounds` (none: the whole clip) that is
    // then composited with the shadow. The shadow's source is the unclipped drawing.
    template <typename Paint>
    void draw(const GraphicsState& s, std::optional<Rect> deviceBounds, Paint&& paint) {
        if (!s.shadow.isVisible()) {
            if (top().apply(s)) {
                paint(*top().painter);
            }
            return;
        }
        if (top().painter == nullptr || (s.clip && s.clip->isEmpty())) {
            return;
        }
        const double margin = shadowMargin(s.shadow, top().toPixels);
        QRectF area = top().visiblePixels(s).adjusted(-margin, -margin, margin, margin);
        if (deviceBounds && deviceBounds->isFinite()) {
            const double blur = margin;  // generous: covers the blur's reach around the shape
            area &= top()
                        .toPixels.mapRect(toQRect(deviceBounds->standardized()))
                        .adjusted(-blur, -blur, blur, blur);
        }
        if (area.isEmpty()) {
            return;
        }
        GraphicsState inner = s;
        inner.shadow = Shadow{};
        inner.alpha = 1;
        inner.blendMode = BlendMode::Normal;
        inner.clip.reset();
        pushGroup(area);
        if (top().apply(inner)) {
            paint(*top().painter);
        }
        popGroup(s);
    }

    void beginLayer(const GraphicsState& outer) {
        const bool plain =
            !outer.shadow.isVisible() && outer.alpha == 1 && outer.blendMode == BlendMode::Normal;
        // A plain layer composites exactly as its shapes drawn one by one.
        layers.push_back(!plain);
        if (plain) {
            return;
        }
        QRectF area;
        if (top().painter != nullptr && !(outer.clip && outer.clip->isEmpty())) {
            area = top().visiblePixels(outer);
            if (outer.shadow.isVisible()) {
                const double margin = shadowMargin(outer.shadow, top().toPixels);
                area.adjust(-margin, -margin, margin, margin);
            }
        }
        pushGroup(area);
    }

    void endLayer(const GraphicsState& outer) {
        if (layers.empty()) {
            return;
        }
        const bool offscreen = layers.back();
        layers.pop_back();
        if (offscreen) {
            popGroup(outer);
        }
    }
};

PainterCanvas::PainterCanvas(QPainter& painter) : m_impl(std::make_unique<Impl>(painter)) {}

PainterCanvas::~PainterCanvas() {
    // Layers left open still reach the picture.
    while (layerDepth() > 0) {
        endTransparencyLayer();
    }
}

TextMetrics PainterCanvas::measureText(const QString& text, const Font& font) const {
    return gfx::measureText(text, font);
}

namespace {

Rect deviceBoundsOf(const Path& path, const Transform& t, double outset = 0) {
    const Rect r = path.controlBounds();
    return t.mapRect({r.x - outset, r.y - outset, r.width + 2 * outset, r.height + 2 * outset});
}

QPen penFor(const StrokeStyle& style, const Color& color) {
    QPen pen(toQColor(color));
    pen.setWidthF(style.width);
    pen.setCapStyle(style.cap == LineCap::Round    ? Qt::RoundCap
                    : style.cap == LineCap::Square ? Qt::SquareCap
                                                   : Qt::FlatCap);
    pen.setJoinStyle(style.join == LineJoin::Round   ? Qt::RoundJoin
                     : style.join == LineJoin::Bevel ? Qt::BevelJoin
                                                     : Qt::SvgMiterJoin);
    // Qt counts the miter limit in half line widths, we in whole line widths.
    pen.setMiterLimit(style.miterLimit * 0.5);
    return pen;
}

// A path that is one axis-aligned rectangle (bar lines, highlight boxes), on a raster
// target that only scales and translates: the painter's rectangle filler covers its
// pixels as its path rasteriser would, several times faster. Vector targets keep the
// path so their output stays as it was.
std::optional<QRectF> rasterRectangle(const QPainter& painter, const Path& path) {
    const std::vector<Path::Element>& e = path.elements();
    const std::size_t n = e.size();
    if (n < 4 || n > 6 || e[0].kind != Path::Kind::Move || painter.paintEngine() == nullptr ||
        painter.paintEngine()->type() != QPaintEngine::Raster ||
        painter.deviceTransform().type() > QTransform::TxScale) {
        return std::nullopt;
    }
    // Four corners, then optionally a line back to the first and a close.
    std::size_t corners = 1;
    while (corners < n && corners < 4 && e[corners].kind == Path::Kind::Line) {
        ++corners;
    }
    if (corners != 4) {
        return std::nullopt;
    }
    const Point p[4] = {e[0].points[0], e[1].points[0], e[2].points[0], e[3].points[0]};
    std::size_t next = 4;
    if (next < n && e[next].kind == Path::Kind::Line && e[next].points[0] == p[0]) {
        ++next;
    }
    if (next < n && e[next].kind == Path::Kind::Close) {
        ++next;
    }
    if (next != n) {
        return std::nullopt;
    }
    const bool horizontalFirst =
        p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    const bool verticalFirst =
        p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!horizontalFirst && !verticalFirst) {
        return std::nullopt;
    }
    return QRectF(QPointF(p[0].x, p[0].y), QPointF(p[2].x, p[2].y)).normalized();
}

QLinearGradient toQGradient(const LinearGradientFill& fill) {
    QLinearGradient g(fill.start.x, fill.start.y, fill.end.x, fill.end.y);
    QGradientStops stops;
    for (const GradientStop& stop : fill.gradient.stops()) {
        stops.append({stop.location, toQColor(stop.color)});
    }
    g.setStops(stops);
    g.setSpread(QGradient::PadSpread);
    return g;
}

}  // namespace

void PainterCanvas::doFillPath(const Path& path, FillRule rule) {
    if (!path.isFinite()) {
        return;
    }
    const QColor color = toQColor(state().fillColor);
    m_impl->draw(state(), deviceBoundsOf(path, state().transform), [&](QPainter& p) {
        if (const std::optional<QRectF> rect = rasterRectangle(p, path)) {
            p.fillRect(*rect, color);
            return;
        }
        // fillPath, unlike drawPath, never strokes with the pen.
        if (!detail::fillThroughCache(p, path, rule, color)) {
            p.fillPath(toQPath(path, rule), color);
        }
    });
}

void PainterCanvas::doStrokePath(const Path& path, const StrokeStyle& style) {
    if (!path.isFinite()) {
        return;
    }
    const QPen pen = penFor(style, state().strokeColor);
    // Miter joins reach out at most half the miter length.
    const double outset = std::fabs(style.width) * std::max(style.miterLimit, 2.0) / 2 + 1;
    m_impl->draw(state(), deviceBoundsOf(path, state().transform, outset),
                 [&](QPainter& p) { p.strokePath(toQPath(path, FillRule::NonZero), pen); });
}

void PainterCanvas::doDrawText(const QString& text, Point topLeft, const Font& font) {
    // Qt's fonts exist only under a GUI application; without one, text is left out.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    const QColor color = toQColor(state().fillColor);
    if (!state().shadow.isVisible() && m_impl->top().apply(state()) &&
        detail::drawTextThroughCache(*m_impl->top().painter, text, topLeft, font, color)) {
        return;
    }
    const double k = detail::referenceScale(font);
    const QTransform place = QTransform::fromTranslate(topLeft.x, topLeft.y).scale(k, k);
    const QPainterPath placed = place.map(detail::referenceTextOutline(text, font));
    const QRectF box = placed.boundingRect();
    m_impl->draw(state(), state().transform.mapRect({box.x(), box.y(), box.width(), box.height()}),
                 [&](QPainter& p) { p.fillPath(placed, color); });
}

void PainterCanvas::doDrawImage(const Image& image, const Rect& dest) {
    if (image.impl() == nullptr || !dest.isFinite()) {
        return;
    }
    const Rect r = dest.standardized();
    m_impl->draw(state(), state().transform.mapRect(r), [&](QPainter& p) {
        p.drawImage(QRectF(r.x, r.y, r.width, r.height), image.impl()->image);
    });
}

void PainterCanvas::doFillLinearGradient(const Path* path, FillRule rule,
                                         const LinearGradientFill& fill) {
    if (path != nullptr && !path->isFinite()) {
        return;
    }
    const GraphicsState& s = state();
    std::optional<Rect> userArea;
    if (path != nullptr) {
        userArea = path->controlBounds();
    } else if (m_impl->top().painter != nullptr) {
        const QRectF px = m_impl->top().visiblePixels(s);
        const QRectF device = m_impl->top().toPixels.inverted().mapRect(px);
        userArea = detail::userRect(s.transform,
                                    {device.x(), device.y(), device.width(), device.height()});
    }
    if (!userArea || userArea->isEmpty()) {
        return;
    }
    const std::optional<Path> band = detail::gradientBand(fill, *userArea);
    const QBrush brush(toQGradient(fill));
    const std::optional<Rect> bounds =
        path != nullptr ? std::optional(deviceBoundsOf(*path, s.transform)) : std::nullopt;
    m_impl->draw(s, bounds, [&](QPainter& p) {
        if (path == nullptr) {
            p.fillPath(toQPath(band ? *band : Path::rect(*userArea), FillRule::NonZero), brush);
            return;
        }
        if (!band) {
            p.fillPath(toQPath(*path, rule), brush);
            return;
        }
        p.save();
        p.setClipPath(toQPath(*band, FillRule::NonZero), Qt::IntersectClip);
        p.fillPath(toQPath(*path, rule), brush);
        p.restore();
    });
}

void PainterCanvas::doBeginTransparencyLayer(const GraphicsState& outer) {
    m_impl->beginLayer(outer);
}

void PainterCanvas::doEndTransparencyLayer(const GraphicsState& outer) {
    m_impl->endLayer(outer);
}

}  // namespace gfx
