#include "gfx/painter_canvas.h"

#include "gfx/detail/fill_cache.h"
#include "gfx/detail/image_impl.h"
#include "gfx/detail/qt_font.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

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

}  // namespace

struct PainterCanvas::Impl {
    QPainter& painter;
    QTransform base;
    bool hadClip = false;
    QPainterPath baseClip;
    std::optional<GraphicsState> applied;

    explicit Impl(QPainter& p) : painter(p), base(p.worldTransform()) {
        hadClip = p.hasClipping();
        if (hadClip) {
            baseClip = p.clipPath();
        }
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setPen(Qt::NoPen);
    }
    ~Impl() { painter.restore(); }

    // Mirrors the canvas state onto the painter, only what changed since last time.
    bool apply(const GraphicsState& s) {
        if (s.clip && s.clip->isEmpty()) {
            return false;
        }
        if (!s.transform.isFinite()) {
            return false;
        }
        if (!applied || applied->clip != s.clip) {
            painter.setWorldTransform(base);
            if (s.clip) {
                const QRectF r(s.clip->x, s.clip->y, s.clip->width, s.clip->height);
                if (hadClip) {
                    painter.setClipPath(baseClip);
                    painter.setClipRect(r, Qt::IntersectClip);
                } else {
                    painter.setClipRect(r);
                }
            } else if (hadClip) {
                painter.setClipPath(baseClip);
            } else {
                painter.setClipping(false);
            }
        }
        const Transform& t = s.transform;
        painter.setWorldTransform(QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty) * base);
        if (!applied || applied->blendMode != s.blendMode) {
            painter.setCompositionMode(toComposition(s.blendMode));
        }
        applied = s;
        return true;
    }
};

PainterCanvas::PainterCanvas(QPainter& painter) : m_impl(std::make_unique<Impl>(painter)) {}

PainterCanvas::~PainterCanvas() = default;

TextMetrics PainterCanvas::measureText(const QString& text, const Font& font) const {
    return gfx::measureText(text, font);
}

void PainterCanvas::doFillPath(const Path& path, FillRule rule) {
    if (!m_impl->apply(state())) {
        return;
    }
    // The cache checks the points itself; a path it refuses is checked here.
    const QColor color = toQColor(state().fillColor);
    if (detail::fillThroughCache(m_impl->painter, path, rule, color) || !path.isFinite()) {
        return;
    }
    // fillPath, unlike drawPath, never strokes with the pen.
    m_impl->painter.fillPath(toQPath(path, rule), color);
}

void PainterCanvas::doStrokePath(const Path& path, const StrokeStyle& style) {
    if (!path.isFinite() || !m_impl->apply(state())) {
        return;
    }
    QPen pen(toQColor(state().strokeColor));
    pen.setWidthF(style.width);
    pen.setCapStyle(style.cap == LineCap::Round    ? Qt::RoundCap
                    : style.cap == LineCap::Square ? Qt::SquareCap
                                                   : Qt::FlatCap);
    pen.setJoinStyle(style.join == LineJoin::Round   ? Qt::RoundJoin
                     : style.join == LineJoin::Bevel ? Qt::BevelJoin
                                                     : Qt::SvgMiterJoin);
    // Qt counts the miter limit in half line widths, we in whole line widths.
    pen.setMiterLimit(style.miterLimit * 0.5);
    m_impl->painter.strokePath(toQPath(path, FillRule::NonZero), pen);
}

void PainterCanvas::doDrawText(const QString& text, Point topLeft, const Font& font) {
    // Qt's fonts exist only under a GUI application; without one, text is left out.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr ||
        !m_impl->apply(state())) {
        return;
    }
    const QFont qfont = detail::referenceQFont(font);
    const QFontMetricsF metrics(qfont);
    QPainterPath glyphs;
    glyphs.setFillRule(Qt::WindingFill);
    glyphs.addText(0, metrics.ascent(), qfont, text);
    const double k = detail::referenceScale(font);
    const QTransform place = QTransform::fromTranslate(topLeft.x, topLeft.y).scale(k, k);
    m_impl->painter.fillPath(place.map(glyphs), toQColor(state().fillColor));
}

void PainterCanvas::doDrawImage(const Image& image, const Rect& dest) {
    if (image.impl() == nullptr || !dest.isFinite() || !m_impl->apply(state())) {
        return;
    }
    const Rect r = dest.standardized();
    m_impl->painter.drawImage(QRectF(r.x, r.y, r.width, r.height), image.impl()->image);
}

}  // namespace gfx
