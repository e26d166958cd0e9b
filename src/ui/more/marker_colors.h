#pragma once

#include <QString>

#include "gfx/color.h"

namespace ui::more {

// The opaque swatch of a playback highlight name on the playback-marker screen (names
// compared exactly): "Dark" brightness 0.7 grey, "Red" hue 5/360 saturation 0.44
// brightness 0.92, "Yellow" hue 58/360 saturation 0.42 brightness 1, any other name
// ("Light" among them) brightness 0.87 grey. (The translucent marker over the chart is
// chart::positionMarkerColorForName.)
gfx::Color opaquePositionMarkerColorForName(const QString& name);

// The highlight names in the order the playback-marker screen lists them.
const QStringList& highlightNames();

}  // namespace ui::more
