#pragma once

#include "gfx/color.h"

#include <QString>
#include <QStringList>

#include <span>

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

// A playback highlight by the name the setting "HIGHIGHTING_COLOR" stores: the
// translucent marker drawn over the chart's bar, and the opaque swatch the
// playback-marker screen shows for it.
struct HighlightColor {
    const char* name;
    gfx::Color marker;
    gfx::Color swatch;
};

// Every highlight, in the order the playback-marker screen lists them, the first
// ("Light") standing for any name not listed (names are compared exactly):
//   "Light"  marker grey 0.5 at alpha 0.3   swatch brightness 0.87 grey
//   "Dark"   marker grey 0.5 at 0.7         swatch brightness 0.7 grey
//   "Red"    marker (0.8, 0, 0) at 0.5      swatch hue 5/360, saturation 0.44, brightness 0.92
//   "Yellow" marker (1, 1, 0) at 0.5        swatch hue 58/360, saturation 0.42, brightness 1
std::span<const HighlightColor> highlightColors();

// The highlight names in the list's order.
QStringList highlightNames();
// The marker over the chart for a highlight name.
gfx::Color positionMarkerColorForName(const QString& name);
// The swatch of a highlight name on the playback-marker screen.
gfx::Color opaquePositionMarkerColorForName(const QString& name);

}  // namespace chart
