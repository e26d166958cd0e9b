#pragma once

#include "gfx/font.h"
#include "gfx/geometry.h"

#include <QString>
#include <QtGlobal>

class QColor;
class QPainter;

namespace gfx::detail {

// A line of text on a raster target, once laid out and filled, is kept as a
// premultiplied image keyed by the text, the font, the device scale, the subpixel
// position of its top-left corner and the colour: a redrawn chart blits its titles and
// staff texts instead of turning them into outlines and rasterising them again. Only
// targets where a blit draws what a fill would qualify (see blitsLikeFills); vector
// targets (PDF, SVG) keep their outlines. Returns false when the text does not qualify
// (or is too large to keep); the caller then fills its outline directly.
bool drawTextThroughCache(QPainter& painter, const QString& text, Point topLeft, const Font& font,
                          const QColor& color);

// Texts served from the cache so far (for tests and measurements).
quint64 textCacheHits();

}  // namespace gfx::detail
