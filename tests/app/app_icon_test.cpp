#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/app_icon.h"
#include "gfx/file_export.h"
#include "gfx/qt_image.h"

namespace {

// Relative luminance of an sRGB colour, as contrast ratios are defined on it.
double luminance(const QColor& color) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// The logo against the square: the contrast of the lightest and the darkest opaque pixel.
double contrastAt(int pixels) {
    const QImage image = gfx::toQImage(gfx::renderImage(
        {app::kAppIconSize, app::kAppIconSize}, pixels / app::kAppIconSize, app::drawAppIcon));
    double lightest = 0;
    double darkest = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alphaF() > 0.99) {
                lightest = std::max(lightest, luminance(pixel));
                darkest = std::min(darkest, luminance(pixel));
            }
        }
    }
    return (lightest + 0.05) / (darkest + 0.05);
}

}  // namespace

// The desktop icon was a slate logo on a slate square (a contrast of 1.3), unreadable in
// a panel at 16 px: it must reach the 4.5 that body text asks for, at every theme size.
TEST(AppIcon, TheLogoStandsOutFromItsSquareAtEverySize) {
    for (const int pixels : app::kAppIconPixelSizes) {
        SCOPED_TRACE(pixels);
        EXPECT_GE(contrastAt(pixels), 4.5);
    }
}
