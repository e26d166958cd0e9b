#pragma once

#include "gfx/geometry.h"
#include "gfx/gradient.h"
#include "gfx/path.h"

#include <optional>

namespace gfx::detail {

// The part of user space a linear gradient paints: the band between the perpendiculars
// through its two points, stretched past an end the gradient extends over, as a
// quadrilateral large enough to cover `userArea` (the area being painted, in user
// space). None when the gradient extends both ways and so paints everywhere.
std::optional<Path> gradientBand(const LinearGradientFill& fill, const Rect& userArea);

// The device rectangle mapped back into user space; none for a degenerate transform.
std::optional<Rect> userRect(const Transform& t, const Rect& device);

}  // namespace gfx::detail
