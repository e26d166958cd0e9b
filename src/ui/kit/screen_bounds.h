#pragma once

#include <QRect>

namespace ui::kit {

// The primary screen's bounds in logical pixels, held upright: the shorter side is the
// width whatever way the screen is turned, origin (0, 0). Empty without a screen.
QRect screenBoundsFixedToPortraitOrientation();

}  // namespace ui::kit
