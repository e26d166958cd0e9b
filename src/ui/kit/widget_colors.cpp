/*
 * Turns the kit's colours into Qt's and applies them to a widget's palette.
 */
#include "ui/kit/widget_colors.h"

#include <QPalette>

namespace ui::kit {

QColor toQColor(const gfx::Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

void setTextColor(QWidget& widget, const gfx::Color& color) {
    QPalette palette = widget.palette();
    const QColor text = toQColor(color);
    // The Disabled group is left alone, so a disabled widget keeps its own text colour. Both roles
    // are set because widgets differ in which one they draw text with.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
    }
    widget.setPalette(palette);
    widget.setAutoFillBackground(false);
}

}  // namespace ui::kit
