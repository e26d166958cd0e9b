#pragma once

#include "gfx/font.h"

namespace chart {

// The chart's faces, mapped to free fonts: "Helvetica" and "Helvetica-Bold" to Nimbus Sans,
// the hand-written "MarkerFelt-Wide" and "MarkerFelt-Thin" to Comic Neue bold and regular.
gfx::Font helvetica(double sizePt);
gfx::Font helveticaBold(double sizePt);
gfx::Font markerFeltWide(double sizePt);
gfx::Font markerFeltThin(double sizePt);
// The bold system face of the diagram marks and position numbers.
gfx::Font systemBold(double sizePt);

}  // namespace chart
