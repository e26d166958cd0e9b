#pragma once

#include "ui/chords/strip_screen.h"

#include <QRect>

namespace ui::chords {

// The width s of each of `count` piano diagrams in the strip (each s/4 high).
double pianoDiagramSize(const StripScreen& screen, int count);

// The frame of diagram `index` of `count`: one centred column, the last lowest.
QRect pianoDiagramFrame(const StripScreen& screen, double size, int index, int count);

}  // namespace ui::chords
