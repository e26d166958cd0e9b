#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace ui::kit {

// Draws a resizable image into `target` (logical pixels): the corners as drawn,
// the edges and the middle tiled from the image's middle parts. Any other image is
// drawn scaled.

void drawResizable(QPainter& painter, const QRectF& target, const QImage& image);

}  // namespace ui::kit
