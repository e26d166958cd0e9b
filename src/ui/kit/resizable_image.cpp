/*
 * Paints an image either scaled whole or in nine parts, depending on whether it has cap insets.
 */
#include "ui/kit/resizable_image.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QPixmap>

#include "ui/kit/icon_images.h"

namespace ui::kit {

void drawResizable(QPainter& painter, const QRectF& target, const QImage& image) {
    const QMarginsF insets = IconImages::capInsets(image);
    if (insets.isNull()) {
        painter.drawImage(target, image);
        return;
    }
    const double ratio = image.devicePixelRatio();
    QPixmap pixmap = QPixmap::fromImage(image);
    // The source rectangle and margins below count raw pixels: at ratio 2, insets of 5 give source
    // margins of 10 and target margins of 5.
    pixmap.setDevicePixelRatio(1);
    // Source margins in pixels, target margins in logical pixels.
    const QMargins source = (insets * ratio).toMargins();
    const QMargins dest = insets.toMargins();
    qDrawBorderPixmap(&painter, target.toRect(), dest, pixmap, pixmap.rect(), source,
                      QTileRules(Qt::RepeatTile));
}

}  // namespace ui::kit
