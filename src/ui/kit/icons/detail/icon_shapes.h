#pragma once

#include "gfx/canvas.h"
#include "gfx/color.h"
#include "gfx/geometry.h"
#include "gfx/path.h"

#include <initializer_list>
#include <vector>

// Shape helpers of the library and transport icon drawers, beside the shared ones of
// ui/kit/icons/icon_paint.h: arcs, bars, stroke outlines, boolean operations and frames.
namespace ui::kit::detail {

// Appends a closed polygon through the points.
void addPolygon(gfx::Path& path, std::initializer_list<gfx::Point> points);

// Appends an elliptical arc about `centre` from `startDeg` to `endDeg` (degrees, 0 along
// +x, growing clockwise on screen since y grows downward), in cubics of at most 90°.
// Starts a subpath when `moveFirst`, otherwise draws a line to the arc's start.
void addArc(gfx::Path& path, gfx::Point centre, double rx, double ry, double startDeg,
            double endDeg, bool moveFirst = false);
gfx::Point pointOnEllipse(gfx::Point centre, double rx, double ry, double deg);

// A bar of width 2 * radius between two centre points with half-round ends.
gfx::Path capsule(gfx::Point a, gfx::Point b, double radius);
void addCapsule(gfx::Path& path, gfx::Point a, gfx::Point b, double radius);

// The filled outline of a round-capped, round-joined line of width 2 * halfWidth along
// each polyline, all unioned into non-overlapping outlines (fill even-odd or non-zero).
gfx::Path roundLineOutline(const std::vector<std::vector<gfx::Point>>& lines, double halfWidth);

// Boolean operations on filled regions (read with the non-zero rule); the result has
// its outer outlines wound clockwise and its holes counter-clockwise, so it fills
// alike under either rule. Curves come back as fine polylines.
gfx::Path unitedPaths(const std::vector<gfx::Path>& paths);
gfx::Path subtractedPath(const gfx::Path& from, const gfx::Path& holes);

// Shoelace area of each subpath's vertices; positive = clockwise on screen.
double signedArea(const gfx::Path& subpath);
// Every subpath of `path` as its own path.
std::vector<gfx::Path> subpaths(const gfx::Path& path);

// The rectangle a frame drawer snaps to whole points: each edge at
// frame.min + floor(frame.size * fraction + 0.5).
gfx::Rect snappedRect(const gfx::Rect& frame, double fx1, double fy1, double fx2, double fy2);
// The unrounded point at the given fractions of the frame.
gfx::Point framePoint(const gfx::Rect& frame, double fx, double fy);

}  // namespace ui::kit::detail
