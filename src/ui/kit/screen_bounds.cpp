/*
 * Reads the primary screen's size and orders its sides, so 1920 x 1080 and 1080 x 1920 both give
 * 1080 x 1920.
 */
#include "ui/kit/screen_bounds.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace ui::kit {

QRect screenBoundsFixedToPortraitOrientation() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    const QSize size = screen->geometry().size();
    return {0, 0, std::min(size.width(), size.height()), std::max(size.width(), size.height())};
}

}  // namespace ui::kit
