#pragma once

#include <QImage>
#include <QSizeF>

#include "gfx/color.h"

class QWidget;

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

// The image with a soft black shadow (alpha 0.6, blur 5) around it: a bitmap at scale 1
// of the logical size (whole pixels) plus 5 px on every side, the picture at (5, 5).
QImage imageWithShadow(const QImage& image);
// The image over a glow of the colour (blur 5 pt) that stays inside its own bounds, at
// the image's scale.
QImage imageWithGlowColor(const QImage& image, const gfx::Color& color);
// The image with a 1 pt soft outline of the colour inside its bounds, at the screen's
// scale.
QImage imageWithBorderOfColor(const QImage& image, const gfx::Color& color);
// A snapshot of the widget and its children at the screen's scale.
QImage imageWithView(QWidget& view);

}  // namespace ui::kit
