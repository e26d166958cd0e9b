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

// The leading whole number and the leading decimal number of a text, as the platform
// reads a number out of text: blanks skipped, an optional sign, digits (and for the
// decimal a fraction); a text without them gives 0.
int leadingInt(const QString& text);
double leadingDouble(const QString& text);

}  // namespace ui::chords
