#pragma once

#include "gfx/color.h"

#include <QString>

namespace chart {

// The chart colour setting "COLORS": "color-", an optional "white-" (white text), then
// the colour's components "r g b a" separated by blanks (brackets allowed).
struct ChartColorSetting {
    gfx::Color background = gfx::Color::rgba(1, 1, 1, 1);
    bool whiteText = false;

    // Unreadable components leave `fallback` as the background.
    static ChartColorSetting parse(const QString& text, const gfx::Color& fallback);
    // "color-" + components ("%g" each) as the setting stores them.
    static QString format(const gfx::Color& color, bool whiteText = false);
};

// The background of night mode: the colour made opaque with brightness 0.1, its hue and
// saturation kept.
gfx::Color nightBackground(const gfx::Color& color);

// The playback highlight colour for the setting "HIGHIGHTING_COLOR": "Dark" white 0.5 at
// alpha 0.7, "Red" (0.8, 0, 0) at 0.5, "Yellow" (1, 1, 0) at 0.5, else white 0.5 at 0.3.
gfx::Color positionMarkerColorForName(const QString& name);

}  // namespace chart
