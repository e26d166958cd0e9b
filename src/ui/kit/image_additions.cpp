#include "ui/kit/image_additions.h"

#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui::kit {

namespace {

QColor toQColor(const gfx::Color& c) {
    return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green),
                            static_cast<float>(c.blue), static_cast<float>(c.alpha));
}

double screenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

QSizeF logicalSize(const QImage& image) {
    return image.deviceIndependentSize();
}

// A transparent image of `size` logical pixels at `scale`.
QImage blankImage(const QSizeF& size, double scale) {
    QImage image(static_cast<int>(std::ceil(size.width() * scale)),
                 static_cast<int>(std::ceil(size.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

constexpr double kShadowBlurPx = 5;

// A soft shadow of `image`'s coverage: its alpha blurred by a Gaussian of `sigmaPx`
// device pixels and tinted with `color`, the same size as `image` (what falls outside is
// cut, as a shadow drawn inside a bitmap is).
QImage shadowOf(const QImage& image, double sigmaPx, const QColor& color) {
    const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    const int w = alpha.width();
    const int h = alpha.height();
    const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigmaPx)));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = sigmaPx > 0
                                 ? std::exp(-0.5f * i * i / static_cast<float>(sigmaPx * sigmaPx))
                                 : (i == 0 ? 1.0f : 0.0f);
        sum += kernel[i + radius];
    }
    for (float& k : kernel) {
        k /= sum;
    }
    std::vector<float> rows(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = alpha.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int i = -radius; i <= radius; ++i) {
                const int sx = x + i;
                if (sx >= 0 && sx < w) {
                    acc += kernel[i + radius] * line[sx];
                }
            }
            rows[static_cast<size_t>(y) * w + x] = acc;
        }
    }
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    const float r = color.redF(), g = color.greenF(), b = color.blueF(), a = color.alphaF();
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int i = -radius; i <= radius; ++i) {
                const int sy = y + i;
                if (sy >= 0 && sy < h) {
                    acc += kernel[i + radius] * rows[static_cast<size_t>(sy) * w + x];
                }
            }
            const float cover = std::clamp(acc / 255.0f, 0.0f, 1.0f) * a;
            out[x] = qRgba(qRound(r * cover * 255), qRound(g * cover * 255),
                           qRound(b * cover * 255), qRound(cover * 255));
        }
    }
    shadow.setDevicePixelRatio(image.devicePixelRatio());
    return shadow;
}

}  // namespace

QImage imageWithColor(const gfx::Color& color) {
    return imageWithColor(color, QSizeF(1, 1), 0);
}

QImage imageWithColor(const gfx::Color& color, const QSizeF& size, double cornerRadius) {
    QImage image = blankImage(size, 1.0);
    QPainter painter(&image);
    const QRectF rect(QPointF(0, 0), size);
    if (cornerRadius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(rect, cornerRadius, cornerRadius);
        painter.fillPath(path, toQColor(color));
    } else {
        painter.fillRect(rect, toQColor(color));
    }
    return image;
}

QImage changeTintColor(const QImage& image, const gfx::Color& color) {
    QImage out = blankImage(logicalSize(image), image.devicePixelRatio());
    QPainter painter(&out);
    painter.drawImage(QPointF(0, 0), image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRectF(QPointF(0, 0), logicalSize(image)), toQColor(color));
    return out;
}

QImage changeColor(const QImage& image, const gfx::Color& color) {
    QImage out = blankImage(logicalSize(image), screenScale());
    QPainter painter(&out);
    const QRectF rect(QPointF(0, 0), logicalSize(image));
    painter.fillRect(rect, toQColor(color));
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(rect, image);
    return out;
}

QImage imageByApplyingAlpha(const QImage& image, double alpha) {
    QImage out = blankImage(logicalSize(image), screenScale());
    QPainter painter(&out);
    painter.setOpacity(alpha);
    painter.drawImage(QRectF(QPointF(0, 0), logicalSize(image)), image);
    return out;
}

QImage imageWithImage(const QImage& image, const QSizeF& size) {
    QImage out = blankImage(size, screenScale());
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    return out;
}

QImage invertedImage(const QImage& image) {
    QImage out = blankImage(logicalSize(image), 1.0);
    QPainter painter(&out);
    const QRectF rect(QPointF(0, 0), logicalSize(image));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect, image);
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(rect, Qt::white);
    return out;
}

QImage imageWithShadow(const QImage& image) {
    // Whole pixels of the logical size, at scale 1, with a 5 px margin for the shadow.
    const QSize picture = logicalSize(image).toSize();
    QImage drawn = blankImage(QSizeF(picture + QSize(10, 10)), 1.0);
    {
        QPainter painter(&drawn);
        painter.drawImage(QRect(QPoint(5, 5), picture), image);
    }
    // Blur 5 spreads like a Gaussian of half that.
    QImage out = shadowOf(drawn, kShadowBlurPx / 2, QColor::fromRgbF(0, 0, 0, 0.6f));
    out.setDevicePixelRatio(1.0);
    QPainter painter(&out);
    painter.drawImage(QPoint(0, 0), drawn);
    return out;
}

QImage imageWithGlowColor(const QImage& image, const gfx::Color& color) {
    const double scale = image.devicePixelRatio();
    QImage drawn = blankImage(logicalSize(image), scale);
    {
        QPainter painter(&drawn);
        painter.drawImage(QRectF(QPointF(0, 0), logicalSize(image)), image);
    }
    QImage out = shadowOf(drawn, kShadowBlurPx * scale / 2, toQColor(color));
    QPainter painter(&out);
    painter.drawImage(QPointF(0, 0), drawn);
    return out;
}

QImage imageWithBorderOfColor(const QImage& image, const gfx::Color& color) {
    // A 1 pt layer shadow at full opacity, as wide as a Gaussian of 1 pt, at the screen's
    // scale; only what falls inside the image shows.
    const double scale = screenScale();
    QImage drawn = blankImage(logicalSize(image), scale);
    {
        QPainter painter(&drawn);
        painter.drawImage(QRectF(QPointF(0, 0), logicalSize(image)), image);
    }
    QImage out = shadowOf(drawn, scale, toQColor(color));
    QPainter painter(&out);
    painter.drawImage(QPointF(0, 0), drawn);
    return out;
}

QImage imageWithView(QWidget& view) {
    const double scale = screenScale();
    QImage out = blankImage(QSizeF(view.size()), scale);
    view.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

}  // namespace ui::kit
