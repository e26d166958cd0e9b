#pragma once

#include "gfx/image.h"

#include <QImage>

namespace gfx {

// Wraps a QImage (shared, not copied) for drawing on any canvas.
Image imageFromQImage(const QImage& image);
// The pixels of an image (a null QImage for a null image).
QImage toQImage(const Image& image);

}  // namespace gfx
