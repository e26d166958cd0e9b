/*
 * Draws a button from a background image and a title, with its size fixed to the image's logical
 * size.
 */
#include "ui/kit/image_title_button.h"

#include <QPainter>

#include "ui/kit/style_kit.h"

namespace ui::kit {

ImageTitleButton::ImageTitleButton(const QImage& background, const QString& title, QWidget* parent)
    : QAbstractButton(parent), m_background(background) {
    setText(title);
    setFont(StyleKit::barButtonItemTextFont());
    // Calls this class's own sizeHint, which needs m_background, already set by the initialiser
    // list.
    setFixedSize(sizeHint());
}

QSize ImageTitleButton::sizeHint() const {
    return m_background.deviceIndependentSize().toSize();
}

void ImageTitleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), m_background);
    painter.setFont(font());
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.5f));
    // The shadow goes first so the title covers it. Pressing dims only the title.
    painter.drawText(rect().translated(0, -1), Qt::AlignCenter, text());
    painter.setPen(isDown() ? QColor(255, 255, 255, 160) : QColor(Qt::white));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace ui::kit
