/*
 * Converts the drawing layer's colour to Qt's, channel by channel, narrowing each component to
 * float.
 */
#pragma once

#include <QColor>

#include "gfx/color.h"

namespace app {

inline QColor toQColor(const gfx::Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

}  // namespace app
