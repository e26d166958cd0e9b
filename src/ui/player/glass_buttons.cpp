/*
 * Paints the tray's round and rectangular buttons and its switch in the accent colour. Setters
 * only store what to show and ask for a repaint, save that a rectangular button also resizes to
 * its title; the paint handlers then read everything afresh, with the pressed, focused and checked
 * state coming from QAbstractButton, which also handles clicks and toggling. Shapes are drawn
 * first through a canvas wrapped around the painter, and the buttons' text and image follow on top
 * with the painter itself.
 */
#include "ui/player/glass_buttons.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "gfx/painter_canvas.h"
#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"

namespace ui::player {
namespace {

using kit::StyleKit;
namespace icon = kit::icon;

// Sizes are in points, not pixels: an image 56 pixels wide with a device pixel ratio of 2 takes 28
// points at scale 1 and 14 at scale 0.5. A null image draws nothing, so callers need not check.
void drawImageCentred(QPainter& painter, const QRectF& rect, const QImage& image,
                      double scale = 1) {
    if (image.isNull()) {
        return;
    }
    const QSizeF size = image.deviceIndependentSize() * scale;
    const QPointF origin(rect.center().x() - size.width() / 2,
                         rect.center().y() - size.height() / 2);
    painter.drawImage(QRectF(origin, size), image);
}

QFont roundTitleFont(double scale) {
    // The size is rounded and kept at 1 or more, since a small scale could round it to 0: scale
    // 0.5 gives 14, scale 0.01 gives 1.
    return StyleKit::ultraLightFont(std::max(1, static_cast<int>(std::lround(28 * scale))));
}

}  // namespace

RoundGlassButton::RoundGlassButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void RoundGlassButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // An ignored key event goes on to the parent widget, which is how the arrows get past
            // the button.
            event->ignore();
            return;
        default:
            QAbstractButton::keyPressEvent(event);
    }
}

RoundGlassButton* RoundGlassButton::plusButton(QWidget* parent) {
    auto* button = new RoundGlassButton(parent);
    button->setPlus(true);
    return button;
}

RoundGlassButton* RoundGlassButton::minusButton(QWidget* parent) {
    auto* button = new RoundGlassButton(parent);
    button->setPlus(false);
    return button;
}

RoundGlassButton* RoundGlassButton::glassButtonWithTitle(const QString& title, QWidget* parent) {
    auto* button = new RoundGlassButton(parent);
    button->setCTitle(title);
    return button;
}

RoundGlassButton* RoundGlassButton::glassButtonWithImage(const QImage& image, QWidget* parent) {
    auto* button = glassButtonWithTitle(QString(), parent);
    button->setImage(image);
    return button;
}

void RoundGlassButton::setPlus(bool plus) {
    m_plus = plus;
    update();
}

void RoundGlassButton::setCTitle(const std::optional<QString>& title) {
    m_title = title;
    update();
}

void RoundGlassButton::setImage(const QImage& image) {
    m_image = image;
    update();
}

void RoundGlassButton::setScale(double scale) {
    if (scale != m_scale) {
        m_scale = scale;
        update();
    }
}

void RoundGlassButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    const double s = m_scale;
    const gfx::Color tint = StyleKit::mainTintColor();
    // The inset follows the scale and the rest the widget's size: at scale 1 a button 80 wide has
    // a circle 64 wide, and at scale 0.5 one 40 wide has a circle of 32.
    const gfx::Rect circleRect{8 * s, 8 * s, w - 16 * s, h - 16 * s};
    {
        gfx::PainterCanvas canvas(painter);
        const gfx::Path circle = gfx::Path::ellipse(circleRect);
        if (isDown()) {
            icon::fill(canvas, circle, tint.withAlpha(0.2));
        }
        // Focus outranks the disabled look: a focused button has the full colour and a line of 2,
        // and only without focus does a disabled one fade to 0.4.
        icon::stroke(canvas, circle, hasFocus() ? tint : tint.withAlpha(isEnabled() ? 1 : 0.4),
                     icon::strokeStyle(hasFocus() ? 2 : 1));
        // Only an absent title brings the sign. One that is present but empty gets neither the
        // sign here nor the text below, which leaves the circle free for an image.
        if (!m_title) {
            const gfx::StrokeStyle sign = icon::strokeStyle(1.5);
            if (m_plus) {
                // The plus is measured in fractions of the widget, so it needs no scale: in a
                // width of 80 the bar runs from 22.4 to 57.6.
                icon::stroke(canvas, icon::polyline({{0.28 * w, h / 2}, {0.72 * w, h / 2}}), tint,
                             sign);
                icon::stroke(canvas, icon::polyline({{w / 2, 0.28 * h}, {w / 2, 0.72 * h}}), tint,
                             sign);
            } else {
                icon::stroke(canvas, icon::roundedRect({20 * s, h / 2 - 0.5, w - 40 * s, 1}, 0.5),
                             tint, sign);
            }
        }
    }
    if (m_title && !m_title->isEmpty()) {
        // The factors share out the free space around the box and put it right of and below the
        // middle. At 80 by 80 and scale 1, the 39 spare points across give a left edge of 30 and
        // the 54 down give a top of 39.
        const QRectF box(std::round((w - 41 * s) * 0.77), std::round((h - 26 * s) * 0.72), 41 * s,
                         26 * s);
        painter.setFont(roundTitleFont(s));
        painter.setPen(kit::toQColor(tint));
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, *m_title);
    }
    drawImageCentred(painter, rect(), m_image, s);
}

SquareGlassButton::SquareGlassButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
}

SquareGlassButton* SquareGlassButton::glassButtonWithTitle(const QString& title, QWidget* parent) {
    auto* button = new SquareGlassButton(parent);
    button->setCTitle(title);
    return button;
}

SquareGlassButton* SquareGlassButton::glassButtonWithImage(const QImage& image, QWidget* parent) {
    auto* button = glassButtonWithTitle(QString(), parent);
    // The image does not change the size: the button keeps the 40 by 48 that the empty title gave
    // it.
    button->setImage(image);
    return button;
}

void SquareGlassButton::setCTitle(const std::optional<QString>& title) {
    m_title = title;
    // The centre is taken in floating point because QRect's own centre is a whole number and would
    // shift the button as its width changes.
    const QPointF centre = QRectF(geometry()).center();
    // Measured in the font that paintEvent uses, so the two must change together. Of the 40 added,
    // 16 go to the box's inset on both sides, which leaves 12 between the text and each edge of
    // the box.
    const double textWidth =
        title ? QFontMetricsF(StyleKit::mediumTextFont()).horizontalAdvance(*title) : 0;
    const int newWidth = static_cast<int>(std::ceil(textWidth + 40));
    constexpr int kHeight = 48;
    setGeometry(static_cast<int>(std::lround(centre.x() - newWidth / 2.0)),
                static_cast<int>(std::lround(centre.y() - kHeight / 2.0)), newWidth, kHeight);
    update();
}

void SquareGlassButton::setImage(const QImage& image) {
    m_image = image;
    update();
}

void SquareGlassButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    const gfx::Color tint = StyleKit::mainTintColor();
    const gfx::Rect boxRect{8, 8, w - 16, h - 16};
    {
        gfx::PainterCanvas canvas(painter);
        const gfx::Path box = icon::roundedRect(boxRect, 4);
        if (isDown()) {
            icon::fill(canvas, box, tint.withAlpha(0.2));
        }
        icon::stroke(canvas, box, tint, icon::strokeStyle(hasFocus() ? 2 : 1));
    }
    if (m_title && !m_title->isEmpty()) {
        painter.setFont(StyleKit::mediumTextFont());
        painter.setPen(kit::toQColor(tint));
        // The same amount comes off the top and the bottom, so the text stays centred in the box:
        // at a height of 48 it gets 22.4 points, starting at 12.8.
        const QRectF textRect(boxRect.x, boxRect.y + 0.1 * h, boxRect.width,
                              boxRect.height - 0.2 * h);
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, *m_title);
    }
    drawImageCentred(painter, rect(), m_image);
}

GlassSwitch::GlassSwitch(QWidget* parent) : QAbstractButton(parent) {
    // Being checkable is what makes a click or Space flip the switch; the painting only reads the
    // result.
    setCheckable(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    resize(sizeHint());
}

void GlassSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    const gfx::Color tint = StyleKit::mainTintColor();
    gfx::PainterCanvas canvas(painter);
    // The inset of 1 leaves room for the focus outline, which is 2 wide and centred on this edge.
    const gfx::Rect track{1, 1, w - 2, h - 2};
    const gfx::Path capsule = icon::roundedRect(track, track.height / 2);
    if (isChecked()) {
        icon::fill(canvas, capsule, tint.withAlpha(0.6));
    }
    icon::stroke(canvas, capsule, tint, icon::strokeStyle(hasFocus() ? 2 : 1));
    // The knob keeps 2 points from the track all round. At 51 by 31 the track is 49 by 29 and the
    // knob 25 wide, starting at 3 while off and at 23 while on.
    const double knob = track.height - 4;
    const double knobX = isChecked() ? track.x + track.width - knob - 2 : track.x + 2;
    icon::fill(canvas, gfx::Path::ellipse({knobX, track.y + 2, knob, knob}),
               StyleKit::mainTintDarkerColor());
    icon::stroke(canvas, gfx::Path::ellipse({knobX, track.y + 2, knob, knob}), tint,
                 icon::strokeStyle(1));
}

}  // namespace ui::player
