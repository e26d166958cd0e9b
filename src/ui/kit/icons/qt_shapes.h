#pragma once

// Outline construction for the drawers whose shapes are unions, differences or stroke
// outlines of simpler ones; only icon .cpp files include this.

#include <QPainterPath>

#include "gfx/path.h"

namespace ui::kit::icon {

// Boolean operations and simplification that keep curves smooth at icon sizes: Qt
// flattens curves to half a unit, so these work on the shapes magnified and hand back
// fine polygons in icon points.
QPainterPath unite(const QPainterPath& a, const QPainterPath& b);
QPainterPath subtract(const QPainterPath& a, const QPainterPath& b);
QPainterPath intersect(const QPainterPath& a, const QPainterPath& b);
QPainterPath simplify(const QPainterPath& a);

QPainterPath toQt(const gfx::Path& path);
// Every subpath comes back closed: for outlines that are filled.
gfx::Path fromQt(const QPainterPath& path);
// The outline of `skeleton` stroked `width` wide with round caps and joins, merged into
// one non-overlapping outline.
QPainterPath strokeOutline(const QPainterPath& skeleton, double width,
                           Qt::PenCapStyle cap = Qt::RoundCap);
// A band along `skeleton` whose width runs linearly from `startWidth` to `endWidth`,
// with round ends: a pen stroke that swells or tapers.
QPainterPath taperedStroke(const QPainterPath& skeleton, double startWidth, double endWidth);
// A line `width` wide with round ends.
QPainterPath capsule(QPointF from, QPointF to, double width);
// Every subpath turned to run clockwise on screen (y down), or counter-clockwise: the
// non-zero rule then fills the clockwise ones and leaves the others as holes.
gfx::Path oriented(const gfx::Path& path, bool clockwise);
// A filled outline with holes as the non-zero rule wants it: every contour that lies
// inside an even number of others runs clockwise, every other one counter-clockwise.
gfx::Path nonZeroOutline(const QPainterPath& outline);
// The outline mapped so its bounding box becomes `box`.
gfx::Path fitted(const QPainterPath& outline, const gfx::Rect& box);

}  // namespace ui::kit::icon
