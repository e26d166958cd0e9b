#pragma once

#include "gfx/font.h"
#include "gfx/geometry.h"
#include "gfx/path.h"

namespace ui::chords {

// Appends a quarter arc of `radius` around `centre` from the angle `fromDeg` to
// `toDeg` (degrees, y down, so 90 points down); the path must already be at the start.
void appendQuarterArc(gfx::Path& path, gfx::Point centre, double radius, double fromDeg,
                      double toDeg);

// The system faces of the diagram panels.
gfx::Font systemFont(double sizePt);
gfx::Font boldSystemFont(double sizePt);

}  // namespace ui::chords
