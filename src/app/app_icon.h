#pragma once

#include <QIcon>
#include <QList>
#include <QString>

namespace gfx {
class Canvas;
}

namespace app {

// The program's icon, drawn by the kit: the product logo in its tint over a rounded
// square of the window's background, on a design square of kAppIconSize points.
inline constexpr double kAppIconSize = 300;
void drawAppIcon(gfx::Canvas& canvas);

// The pixel sizes the desktop's icon theme gets (hicolor "NxN/apps").
inline const QList<int> kAppIconPixelSizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
// The icon's name in the theme and of the desktop entry.
inline const QString kAppIconName = QStringLiteral("zorvi-pro");

// The largest size the window's own icon carries: the window system takes every size
// of it for each window the program opens (a start opens two), and desktops draw the
// larger launcher and switcher icons from the theme.
inline constexpr int kWindowIconMaxPixels = 256;

// The window's icon, at every size above up to kWindowIconMaxPixels.
QIcon appIcon();

// Writes "<folder>/hicolor/NxN/apps/zorvi-pro.png" for every size and
// "<folder>/hicolor/scalable/apps/zorvi-pro.svg"; false (with the failed path in
// `failed`) when one cannot be written.
bool writeAppIconTheme(const QString& folder, QString* failed = nullptr);

}  // namespace app
