/*
 * Implements a slider over the range 0 to 1, painted as a capsule with a glowing fill and a text.
 * The pointer, the wheel, the keys and the accessibility actions each set the value and then send
 * valueChangedByUser, whereas setValue on its own is silent, so code can update the slider without
 * an echo. A drag also ends with a released signal. The wording for screen readers is separate
 * from the value and has to be set by the owner.
 */
#include "ui/player/glass_slider.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "gfx/painter_canvas.h"
#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/player/glass_accessibility.h"

namespace ui::player {
namespace {

using kit::StyleKit;

// The X mark: a disc with an X cut out of it, in a 36 x 36 box.
void drawXMark(gfx::Canvas& canvas, double boxY) {
    constexpr double kBox = 36;
    // The disc is 16.56 wide, centred in the box, which itself starts 6 from the left edge.
    constexpr double kDisc = kBox * 0.46;
    const double cx = 6 + kBox / 2;
    const double cy = boxY + kBox / 2;
    gfx::Path mark = gfx::Path::ellipse({cx - kDisc / 2, cy - kDisc / 2, kDisc, kDisc});
    // Each stroke of the X as a thin rotated bar (two quadrilaterals).
    const double arm = kDisc * 0.28;
    const double half = 0.9;
    // The sign mirrors the bar vertically, giving one diagonal per pass.
    for (const int sign : {1, -1}) {
        mark.moveTo({cx - arm - half, cy - sign * (arm - half)});
        mark.lineTo({cx - arm + half, cy - sign * (arm + half)});
        mark.lineTo({cx + arm + half, cy + sign * (arm - half)});
        mark.lineTo({cx + arm - half, cy + sign * (arm + half)});
        mark.close();
    }
    // Under the even-odd rule a point inside both the disc and one bar is enclosed twice and stays
    // unpainted, which is what makes the bar a cut.
    kit::icon::fill(canvas, mark, StyleKit::mainTintColor().withAlpha(0.25),
                    gfx::FillRule::EvenOdd);
}

}  // namespace

GlassSlider::GlassSlider(QWidget* parent) : QWidget(parent) {
    installGlassAccessibility();
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    // The text's font; a tray shrunk to a small window makes it smaller with the slider.
    setFont(StyleKit::mediumTextFont());
}

// Stores the value as given, with no clamping and no signal. Callers keep it within 0 to 1, as the
// pointer and step paths do.
void GlassSlider::setValue(float value) {
    m_value = value;
    update();
}

void GlassSlider::setText(const QString& text) {
    m_text = text;
    update();
}

void GlassSlider::setShowX(bool show) {
    m_showX = show;
    update();
}

void GlassSlider::setTextOnly(bool textOnly) {
    m_textOnly = textOnly;
    update();
}

void GlassSlider::setAccessibilityValue(const QString& value) {
    // The same wording again sends no event, so a screen reader is not prompted to repeat itself.
    if (m_accessibilityValue == value) {
        return;
    }
    m_accessibilityValue = value;
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
}

float GlassSlider::valueForPosition(double x) const {
    const double length = width();
    const double thickness = height();
    // A slider no longer than it is high has no travel; returning here also avoids dividing by
    // zero.
    if (length - thickness <= 0) {
        return 0;
    }
    // The travel is the length less the height, starting a tenth of the length in. At 300 by 50, x
    // = 30 gives 0, 155 gives 0.5 and 280 gives 1; positions beyond are clamped, so a drag may
    // leave the widget.
    const double v = (x - 0.1 * length) / (length - thickness);
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

void GlassSlider::accessibilityIncrement() {
    // Within one step of the end the value goes straight to 1, so it cannot overshoot: with a step
    // of 0.1, 0.93 becomes 1 and 0.5 becomes 0.6.
    stepTo(m_value >= 1 - m_increment ? 1.0f : m_value + m_increment);
}

void GlassSlider::accessibilityDecrement() {
    stepTo(m_value <= m_increment ? 0.0f : m_value - m_increment / 2);
}

void GlassSlider::stepByKey(bool up) {
    if (up) {
        accessibilityIncrement();
    } else {
        // Keys and wheel go down by a whole step, unlike accessibilityDecrement, which takes off
        // half of one: with a step of 0.1, 0.5 becomes 0.4 here and 0.45 there.
        stepTo(m_value <= m_increment ? 0.0f : m_value - m_increment);
    }
}

void GlassSlider::stepTo(float value) {
    setValue(value);
    Q_EMIT valueChangedByUser(m_value);
}

void GlassSlider::moveTo(double x) {
    setValue(valueForPosition(x));
    Q_EMIT valueChangedByUser(m_value);
}

void GlassSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Moves and the release count only after a left press set this flag; the press itself already
    // jumps to the pointer.
    m_tracking = true;
    moveTo(event->position().x());
}

void GlassSlider::mouseMoveEvent(QMouseEvent* event) {
    if (m_tracking) {
        moveTo(event->position().x());
    }
}

void GlassSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_tracking || event->button() != Qt::LeftButton) {
        return;
    }
    m_tracking = false;
    // The release does not read its own position: it reports the value left by the last press or
    // move.
    Q_EMIT released(m_value);
}

void GlassSlider::wheelEvent(QWheelEvent* event) {
    // Horizontal scrolling counts only when there is no vertical part. Just the sign matters, so
    // each event is one step however large its delta.
    const int delta =
        event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta != 0) {
        stepByKey(delta > 0);
    }
    // Accepted even when nothing moved, so that a scrolling parent does not take the event.
    event->accept();
}

void GlassSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Up:
            stepByKey(true);
            break;
        case Qt::Key_Left:
        case Qt::Key_Down:
            stepByKey(false);
            break;
        default:
            QWidget::keyPressEvent(event);
            // Returns before the accept below, so that keys the slider has no use for can go on to
            // the parent.
            return;
    }
    event->accept();
}

void GlassSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double t = height();
    const gfx::Color tint = StyleKit::mainTintColor();
    {
        gfx::PainterCanvas canvas(painter);
        if (m_value > 0 && m_showX && !m_textOnly) {
            drawXMark(canvas, (t - 36) / 2);
        }
        const gfx::Rect inner{0.1 * t, 0.1 * t, w - 0.2 * t, t - 0.2 * t};
        const double radius = 0.4 * t;
        if (!m_textOnly && inner.width > 0 && inner.height > 0) {
            // At value 0 the fill is a full circle as wide as the capsule is high, and it grows
            // over the same travel as in valueForPosition. At 300 by 50 it is 40 wide at 0, 165 at
            // 0.5 and 290 at 1.
            const double fillWidth =
                0.8 * t + (inner.width - 0.8 * t) * static_cast<double>(m_value);
            const gfx::Rect fillRect{inner.x, inner.y, std::max(0.0, fillWidth), inner.height};
            const double midY = inner.y + inner.height / 2;
            gfx::LinearGradientFill glow;
            // The gradient runs from the fill's right end, where it is strongest, to nothing at
            // the left, so the glow moves with the value.
            glow.start = {fillRect.x + fillRect.width, midY};
            glow.end = {inner.x, midY};
            glow.gradient = gfx::Gradient({{tint.withAlpha(0.4), 0}, {tint.withAlpha(0), 1}});
            canvas.beginTransparencyLayer();
            canvas.fillPathWithLinearGradient(kit::icon::roundedRect(fillRect, radius), glow);
            canvas.endTransparencyLayer();
            kit::icon::stroke(canvas, kit::icon::roundedRect(inner, radius), tint,
                              kit::icon::strokeStyle(1));
        }
    }
    if (!m_text.isEmpty()) {
        // The text's top margin follows the height in steps: 13 at a height of 50, 10 at 44 and 8
        // at 41.
        const double drop = t > 45 ? 13 : (t > 41 ? 10 : 8);
        painter.setFont(font());
        painter.setPen(kit::toQColor(tint));
        const QRectF textRect(0, drop, w, t);
        const QString shown =
            painter.fontMetrics().elidedText(m_text, Qt::ElideRight, static_cast<int>(w));
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, shown);
    }
}

}  // namespace ui::player
