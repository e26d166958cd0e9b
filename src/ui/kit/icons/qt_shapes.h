#pragma once

// Outline construction for the drawers whose shapes are unions, differences or stroke
// outlines of simpler ones; only icon .cpp files include this.

#include <QPainterPath>

#include "gfx/path.h"

namespace ui::kit::icon {

QPainterPath toQt(const gfx::Path& path);
// Every subpath comes back closed: for outlines that are filled.
gfx::Path fromQt(const QPainterPath& path);
// The outline of `skeleton` stroked `width` wide with round caps and joins, merged into
// one non-overlapping outline.
QPainterPath strokeOutline(const QPainterPath& skeleton, double width);

}  // namespace ui::kit::icon
