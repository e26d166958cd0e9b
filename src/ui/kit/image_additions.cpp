#include "ui/kit/image_additions.h"

#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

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

}  // namespace ui::kit
