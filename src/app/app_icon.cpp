/*
 * Draws the icon as one set of vector commands and renders it for each output: pixmaps for the
 * window, PNG files and an SVG for the icon theme. The drawing works in design points, and the
 * raster outputs pass pixels / kAppIconSize as the scale, so the sizes share one geometry.
 */
#include "app/app_icon.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

#include "gfx/canvas.h"
#include "gfx/file_export.h"
#include "gfx/path.h"
#include "gfx/qt_image.h"
#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/icons/transport_icons.h"
#include "ui/kit/style_kit_ios.h"

namespace app {
namespace {

// Corner radius and logo inset as fractions of the square.
constexpr double kCornerFraction = 0.2;
constexpr double kLogoInsetFraction = 0.08;

const gfx::Size kDesign{kAppIconSize, kAppIconSize};

}  // namespace

void drawAppIcon(gfx::Canvas& canvas) {
    ui::kit::icon::fill(canvas,
                        ui::kit::icon::roundedRect({0, 0, kAppIconSize, kAppIconSize},
                                                   kAppIconSize * kCornerFraction),
                        ui::kit::StyleKitIOS::backgroundColor());
    // 300 * 0.08 leaves 24 points on each side, so the logo is scaled by (300 - 48) / 300 = 0.84
    // and stays centred.
    const double inset = kAppIconSize * kLogoInsetFraction;
    const double scale = (kAppIconSize - 2 * inset) / kAppIconSize;
    canvas.save();
    // Moved before scaling, as the inset is in unscaled points; the other order would shrink it to
    // 24 * 0.84 = 20.16.
    canvas.translate(inset, inset);
    canvas.scale(scale, scale);
    // The tint, not the slate of the start-up screen's logo: slate on the background is
    // too faint to read at the theme's small sizes.
    ui::kit::TransportIcons::drawZorviProLogoInColor(canvas, ui::kit::StyleKitIOS::mainTintColor());
    canvas.restore();
}

QIcon appIcon() {
    QIcon icon;
    for (const int pixels : kAppIconPixelSizes) {
        if (pixels > kWindowIconMaxPixels) {
            continue;
        }
        // kAppIconSize is a double, so 48 / 300 gives 0.16; with an integer it would be 0.
        const gfx::Image image = gfx::renderImage(kDesign, pixels / kAppIconSize, drawAppIcon);
        icon.addPixmap(QPixmap::fromImage(gfx::toQImage(image)));
    }
    return icon;
}

bool writeAppIconTheme(const QString& folder, QString* failed) {
    const auto report = [failed](const QString& path) {
        if (failed) {
            *failed = path;
        }
        return false;
    };
    const QDir theme(QDir(folder).filePath(QStringLiteral("hicolor")));
    for (const int pixels : kAppIconPixelSizes) {
        const QString sizeFolder = theme.filePath(QStringLiteral("%1x%1/apps").arg(pixels));
        const QString path = QDir(sizeFolder).filePath(kAppIconName + QStringLiteral(".png"));
        // mkpath also succeeds for a folder that exists, so the theme can be written again over an
        // earlier one. The first failure ends the run, leaves the files already written, and
        // reports the image's path even when its folder was the problem.
        if (!QDir().mkpath(sizeFolder) ||
            !gfx::writePng(path, kDesign, pixels / kAppIconSize, drawAppIcon)) {
            return report(path);
        }
    }
    const QString scalable = theme.filePath(QStringLiteral("scalable/apps"));
    const QString svg = QDir(scalable).filePath(kAppIconName + QStringLiteral(".svg"));
    if (!QDir().mkpath(scalable) || !gfx::writeSvg(svg, kDesign, drawAppIcon)) {
        return report(svg);
    }
    return true;
}

}  // namespace app
