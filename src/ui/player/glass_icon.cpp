/*
 * Paints a label's pixmap centred and scaled about the middle of the label, and leaves scale 1 or
 * a missing pixmap to QLabel's own painting.
 */
#include "ui/player/glass_icon.h"

#include <QPainter>
#include <QPixmap>

namespace ui::player {

GlassIcon::GlassIcon(QWidget* parent) : QLabel(parent) {}

void GlassIcon::setScale(double scale) {
    if (scale != m_scale) {
        m_scale = scale;
        update();
    }
}

void GlassIcon::paintEvent(QPaintEvent* event) {
    const QPixmap shown = pixmap();
    if (m_scale == 1 || shown.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = shown.deviceIndependentSize() * m_scale;
    const QPointF centre = QRectF(rect()).center();
    // The target is in points but the source rectangle in the pixmap's pixels, so a high-density
    // pixmap is drawn whole and keeps its sharpness.
    painter.drawPixmap(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2,
                              size.width(), size.height()),
                       shown, QRectF(shown.rect()));
}

}  // namespace ui::player
