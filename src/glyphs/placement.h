#pragma once

#include "gfx/canvas.h"
#include "gfx/geometry.h"

namespace glyphs {

// A component's placement in a composite: edges as fractions of the frame
// (left, top, right, bottom), the component's canvas size in points, and how it is mapped.
struct Placement {
    double left = 0;
    double top = 0;
    double right = 1;
    double bottom = 1;
    double canvasWidth = 1;
    double canvasHeight = 1;
    bool flipped = false;    // canvas turned top to bottom inside the rectangle
    bool halfPoint = false;  // x edges floored and shifted by half a point
};

// R(v) = floor(v + 0.5): 2.5 -> 3, -2.5 -> -2.
double roundPlacement(double v);

// The placement rectangle in the frame (read standardized): offsets and size are whole
// points, the frame origin keeps its fraction; each value is taken to single precision.
// Half-point placements use x = X + floor(W l) + 0.5, width floor(W r) - floor(W l).
gfx::Rect placementRect(const gfx::Rect& frame, const Placement& placement);

// Draws one component through a placement: saves the state, clips to the placement
// rectangle, maps the component's canvas onto it (flipped when asked), calls `draw`,
// and restores the state. `draw` draws in canvas coordinates.
template <typename Draw>
void drawPlaced(gfx::Canvas& canvas, const gfx::Rect& frame, const Placement& placement,
                Draw&& draw) {
    const gfx::Rect rect = placementRect(frame, placement);
    canvas.save();
    canvas.clipToRect(rect);
    canvas.translate(rect.x, rect.y);
    if (placement.flipped) {
        canvas.translate(0, rect.height);
        canvas.scale(1, -1);
    }
    canvas.scale(static_cast<float>(rect.width) / static_cast<float>(placement.canvasWidth),
                 static_cast<float>(rect.height) / static_cast<float>(placement.canvasHeight));
    draw();
    canvas.restore();
}

}  // namespace glyphs
