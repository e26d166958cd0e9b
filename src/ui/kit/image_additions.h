#pragma once

#include <QImage>
#include <QSizeF>

#include "gfx/color.h"

namespace ui::kit {

// Image helpers of the interface. Sizes are logical pixels; an image's scale is its
// devicePixelRatio. "The screen's scale" is the primary screen's ratio (1 without one).

// A 1 x 1 image at scale 1 filled with the colour.
QImage imageWithColor(const gfx::Color& color);
// An image of `size` at scale 1: with `cornerRadius` above 0 only the rounded rectangle
// is filled (the corners stay transparent), otherwise the whole of it.
QImage imageWithColor(const gfx::Color& color, const QSizeF& size, double cornerRadius);
// Every pixel takes the colour and keeps its own alpha; the image's scale is kept.
QImage changeTintColor(const QImage& image, const gfx::Color& color);
// The image's shape filled with the colour, at the screen's scale.
QImage changeColor(const QImage& image, const gfx::Color& color);
// The image drawn at `alpha` (0..1), at the screen's scale.
QImage imageByApplyingAlpha(const QImage& image, double alpha);
// The image drawn into `size`, at the screen's scale.
QImage imageWithImage(const QImage& image, const QSizeF& size);
// Colours inverted by a white difference fill, at scale 1; transparent pixels turn
// white, as the fill covers the whole rectangle.
QImage invertedImage(const QImage& image);

}  // namespace ui::kit
