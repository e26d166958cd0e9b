#pragma once

#include "gfx/canvas.h"
#include "gfx/path.h"

#include <QtGlobal>

class QColor;
class QImage;
class QPainter;

namespace gfx::detail {

// Small antialiased fills, once drawn, are kept as premultiplied images keyed by their
// exact device-space outline and colour: a chart redrawn as the playback highlight
// moves blits its glyphs instead of rasterising them again, and a hit draws what a
// fresh fill would. Only raster targets at device pixel ratio 1 with plain source-over
// drawing qualify; vector targets (PDF, SVG) always keep their paths.
// Returns false when the fill does not qualify; the caller then fills directly.
bool fillThroughCache(QPainter& painter, const Path& path, FillRule rule, const QColor& color);

// Fills served from the cache so far (for tests and measurements).
quint64 fillCacheHits();

// True when blitting a premultiplied image onto `painter` draws what filling there
// would: a raster target at device pixel ratio 1, source-over, opaque, no view
// transform, and a world transform that only scales and translates.
bool blitsLikeFills(const QPainter& painter);
// Draws `image` with its top-left pixel at device pixel (x, y), one to one.
void blitAtDevicePixel(QPainter& painter, const QImage& image, double x, double y);

}  // namespace gfx::detail
