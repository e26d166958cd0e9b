#pragma once

#include <QColor>
#include <QWidget>

#include "gfx/color.h"

namespace ui::kit {

QColor toQColor(const gfx::Color& color);

// Gives the widget's text (foreground) this colour and a transparent background, the
// way every kit label is set up.
void setTextColor(QWidget& widget, const gfx::Color& color);

}  // namespace ui::kit
