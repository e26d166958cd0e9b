// The playback highlight's two colours for one name: the marker drawn over the chart
// and the swatch the playback-marker screen shows for it. A user picks the swatch, so
// the marker must be of its colour.
#include "chart/chart_colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

double hueDistance(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 1.0 - d);
}

TEST(HighlightColours, EveryMarkerIsOfItsSwatchsColourAndStaysTranslucent) {
    for (const chart::HighlightColor& colour : chart::highlightColors()) {
        SCOPED_TRACE(colour.name);
        const gfx::Hsba marker = colour.marker.toHsba();
        const gfx::Hsba swatch = colour.swatch.toHsba();
        EXPECT_EQ(swatch.alpha, 1.0);
        EXPECT_GT(marker.alpha, 0.0);
        EXPECT_LT(marker.alpha, 1.0);  // the bar stays readable under it
        if (swatch.saturation < 0.05) {
            EXPECT_LT(marker.saturation, 0.05);  // a grey for a grey
        } else {
            EXPECT_GT(marker.saturation, 0.3);
            EXPECT_LT(hueDistance(marker.hue, swatch.hue), 10.0 / 360.0);
        }
    }
    // Names are compared exactly; anything else is the first, "Light".
    EXPECT_EQ(chart::positionMarkerColorForName(QStringLiteral("yellow")),
              chart::highlightColors().front().marker);
    EXPECT_EQ(chart::positionMarkerColorForName(QStringLiteral("Yellow")),
              chart::highlightColors().back().marker);
}

}  // namespace
