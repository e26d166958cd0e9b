/*
 * Scales the tray's components from their scale 1 design and supplies the parts several pages
 * share, from the title to the plus and minus pair. Layout can be repeated without drift because
 * each widget carries its own scale 1 size or font as dynamic properties, next to the result of
 * the last scaling. Shared parts are made on first use, so a layout or a text change is enough to
 * create them. The pair reports presses through handlers that the page gives it.
 */
#include "ui/player/tray_page_frame.h"

#include <QLabel>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "ui/kit/fit_width_label.h"
#include "ui/kit/label_kerning.h"
#include "ui/kit/style_kit.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_slider.h"
#include "ui/player/tray_text.h"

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
    // A 70 x 70 button laid out at scale 0.5 is left at 35 x 35. The next layout finds that same
    // 35 x 35 and scales from 70 again; without the test it would shrink to half each time. Had
    // the button been resized to 40 x 40 in between, 40 x 40 would become the new base.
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
    // Halves round away from zero: 22 points at scale 0.75 are 16.5 and give 17 pixels.
    return static_cast<int>(std::lround(value * m_scale));
}

void TrayLayout::centre(QWidget& component, int cx, int cy) const {
    const QSize size =
        baseValue(component, component.size(), kBaseSizeProperty, kGivenSizeProperty).toSize();
    component.resize(px(size.width()), px(size.height()));
    // The size is read back, not taken from the request, since a widget's minimum or maximum can
    // change what resize() gives. The stored value must equal what the next layout will find.
    component.setProperty(kGivenSizeProperty, component.size());
    component.move(px(cx) - component.width() / 2, px(cy) - component.height() / 2);
}

void TrayLayout::place(QWidget& component, int x, int y, int width, int height) const {
    // The size comes from the caller on each call, so no base is kept here, unlike in centre().
    component.setGeometry(px(x), px(y), px(width), px(height));
}

void TrayLayout::scaleFont(QWidget& component) const {
    QFont font = baseValue(component, givenFont(component), kBaseFontProperty, kGivenFontProperty)
                     .value<QFont>();
    // Qt reports a pixel size of -1 for a font set in points. The floor of 1 is there because
    // setPixelSize() refuses zero.
    if (font.pixelSize() > 0) {
        font.setPixelSize(std::max(1, px(font.pixelSize())));
    } else {
        font.setPointSizeF(font.pointSizeF() * m_scale);
    }
    component.setFont(font);
    // Read back after setFont(), as Qt resolves a font against inherited attributes; the next call
    // compares with what it reads then.
    component.setProperty(kGivenFontProperty, givenFont(component));
}

QLabel* TrayTitle::label() {
    return madeOnce(m_label, [this] { return m_frame.makeLabel(); });
}

void TrayTitle::setText(const QString& text) {
    kit::setTextWithKerning(*label(), text, 3);
    label()->setAccessibleName(text);
}

void TrayTitle::layOut(const TrayLayout& layout) {
    layout.place(*label(), 0, 20, 384, 28);
}

QLabel* makeBigValueLabel(TrayPageFrame& frame) {
    QLabel* label = frame.makeLabel();
    label->setFont(kit::StyleKit::glassTrayBigTextFont());
    label->setTextFormat(Qt::RichText);
    return label;
}

void placeBigValue(const TrayLayout& layout, QLabel& label) {
    layout.place(label, 0, 70, 384, 100);
}

void placeHint(const TrayLayout& layout, QLabel& label) {
    // Inside the glass, clear of its rim.
    constexpr int kInset = 14;
    layout.place(label, kInset, 375, 384 - 2 * kInset, 22);
}

void placeCountInButton(const TrayLayout& layout, QWidget& button) {
    layout.centre(button, 30, 30);
}

PlusMinusButtons::PlusMinusButtons(TrayPageFrame& frame, QObject& owner, Handlers handlers)
    : m_frame(frame), m_owner(owner), m_handlers(std::move(handlers)) {}

RoundGlassButton* PlusMinusButtons::plus() {
    make();
    return m_plus;
}

RoundGlassButton* PlusMinusButtons::minus() {
    make();
    return m_minus;
}

void PlusMinusButtons::make() {
    // Both buttons are made in the same call, so testing one is enough.
    if (m_plus != nullptr) {
        return;
    }
    m_minus = RoundGlassButton::minusButton(&m_frame.surface());
    m_plus = RoundGlassButton::plusButton(&m_frame.surface());
    for (RoundGlassButton* button : {m_minus.data(), m_plus.data()}) {
        button->resize(70, 70);
        m_frame.addComponent(*button);
        // Qt drops the connection when m_owner is destroyed, but the lambda uses this object, so
        // the pair belongs inside its owner.
        QObject::connect(button, &QAbstractButton::released, &m_owner, [this] {
            if (m_handlers.released) {
                m_handlers.released();
            }
        });
    }
    // The step comes on the press, not on the click, so that a held button can go on stepping
    // until `released`.
    QObject::connect(m_plus, &QAbstractButton::pressed, &m_owner, [this] {
        if (m_handlers.plusPressed) {
            m_handlers.plusPressed();
        }
    });
    QObject::connect(m_minus, &QAbstractButton::pressed, &m_owner, [this] {
        if (m_handlers.minusPressed) {
            m_handlers.minusPressed();
        }
    });
    // Tab reads the page as it is drawn: minus, then plus.
    QWidget::setTabOrder(m_minus, m_plus);
}

void PlusMinusButtons::layOut(const TrayLayout& layout) {
    for (RoundGlassButton* button : {minus(), plus()}) {
        button->setScale(layout.scale());
    }
    // 60 and 324 both lie 132 from 192, the middle of the 384 points.
    layout.centre(*minus(), 60, 250);
    layout.centre(*plus(), 324, 250);
}

void PlusMinusButtons::setAccessibleNames(const QString& what) {
    plus()->setAccessibleName(QStringLiteral("%1 %2").arg(loc("__INCREASE__"), what));
    minus()->setAccessibleName(QStringLiteral("%1 %2").arg(loc("__DECREASE__"), what));
}

void PlusMinusButtons::setAccessibleDescription(const QString& description) {
    plus()->setAccessibleDescription(description);
    minus()->setAccessibleDescription(description);
}

}  // namespace ui::player
