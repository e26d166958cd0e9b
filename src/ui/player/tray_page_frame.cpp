#include "ui/player/tray_page_frame.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "ui/kit/fit_width_label.h"

namespace ui::player {

namespace {

// What a component measures at scale 1, kept from before its first scaled layout.
constexpr auto kBaseSizeProperty = "zorviTrayBaseSize";
constexpr auto kGivenSizeProperty = "zorviTrayGivenSize";
constexpr auto kBaseFontProperty = "zorviTrayBaseFont";
constexpr auto kGivenFontProperty = "zorviTrayGivenFont";

// The size (or font) a component has at scale 1: the one it had when the layout last
// scaled it, unless it took another of its own since.
QVariant baseValue(QWidget& widget, const QVariant& now, const char* base, const char* given) {
    if (!widget.property(base).isValid() || widget.property(given) != now) {
        widget.setProperty(base, now);
    }
    return widget.property(base);
}

// The font a component was given: a label fitting its text draws in a smaller one,
// which is not a size of its own.
QFont givenFont(const QWidget& widget) {
    const auto* fitting = dynamic_cast<const kit::FitWidthLabel*>(&widget);
    return fitting != nullptr ? fitting->givenFont() : widget.font();
}

}  // namespace

int TrayLayout::px(double value) const {
    return static_cast<int>(std::lround(value * m_scale));
}

void TrayLayout::centre(QWidget& component, int cx, int cy) const {
    const QSize size =
        baseValue(component, component.size(), kBaseSizeProperty, kGivenSizeProperty).toSize();
    component.resize(px(size.width()), px(size.height()));
    component.setProperty(kGivenSizeProperty, component.size());
    component.move(px(cx) - component.width() / 2, px(cy) - component.height() / 2);
}

void TrayLayout::place(QWidget& component, int x, int y, int width, int height) const {
    component.setGeometry(px(x), px(y), px(width), px(height));
}

void TrayLayout::scaleFont(QWidget& component) const {
    QFont font = baseValue(component, givenFont(component), kBaseFontProperty, kGivenFontProperty)
                     .value<QFont>();
    if (font.pixelSize() > 0) {
        font.setPixelSize(std::max(1, px(font.pixelSize())));
    } else {
        font.setPointSizeF(font.pointSizeF() * m_scale);
    }
    component.setFont(font);
    component.setProperty(kGivenFontProperty, givenFont(component));
}

}  // namespace ui::player
