/*
 * Makes a faded copy of an image by painting it, at reduced opacity, onto a transparent one of the
 * same logical size.
 */
#include "ui/kit/image_additions.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace ui::kit {

namespace {

double screenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

// A transparent image of `size` logical pixels at `scale`.
QImage blankImage(const QSizeF& size, double scale) {
    // Rounded up so that a fractional size loses no edge: 10.5 at scale 1.5 is 15.75, giving 16
    // pixels.
    QImage image(static_cast<int>(std::ceil(size.width() * scale)),
                 static_cast<int>(std::ceil(size.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    // Must precede the painter, which then works in logical pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QImage imageByApplyingAlpha(const QImage& image, double alpha) {
    const QSizeF size = image.deviceIndependentSize();
    QImage out = blankImage(size, screenScale());
    QPainter painter(&out);
    painter.setOpacity(alpha);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    return out;
}

}  // namespace ui::kit
