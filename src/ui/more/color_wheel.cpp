/*
 * Draws a hue and saturation disc and turns clicks, drags, arrow keys and a bound slider into one
 * HSBA selection. The disc, the mark and the slider position are all derived from m_selection.
 * User input changes it, repaints and emits selectionChanged, while setSelectionColor() changes it
 * silently. The two free functions undo each other inside the disc, so drawing and picking share
 * one geometry.
 */
#include "ui/more/color_wheel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui::more {

namespace {
constexpr int kSliderSteps = 1000;
constexpr double kKeyStep = 0.02;
constexpr double kTwoPi = 2 * std::numbers::pi;
}  // namespace

// With radius 100, hue 0.25 and saturation 0.5 the angle is a quarter turn and the distance 50,
// giving (0, -50). The sine is negated because widget y grows downwards.
QPointF wheelOffsetForColor(const gfx::Hsba& color, double radius) {
    const double angle = color.hue * kTwoPi;
    const double distance = std::clamp(color.saturation, 0.0, 1.0) * radius;
    return {distance * std::cos(angle), -distance * std::sin(angle)};
}

gfx::Hsba wheelColorAt(const QPointF& offset, double radius, double brightness, double alpha) {
    const double distance = std::hypot(offset.x(), offset.y());
    // atan2 returns -pi to pi, so the lower half comes out negative and is shifted up by one:
    // offset (0, 50) gives -0.25, then 0.75. The centre has no angle and takes hue 0.
    double hue = distance > 0 ? std::atan2(-offset.y(), offset.x()) / kTwoPi : 0;
    if (hue < 0) {
        hue += 1;
    }
    // Adding 1 to a tiny negative hue can round to exactly 1, the same angle as 0.
    if (hue >= 1) {
        hue -= 1;
    }
    const double saturation = radius > 0 ? std::min(1.0, distance / radius) : 0;
    return {hue, saturation, std::clamp(brightness, 0.0, 1.0), alpha};
}

ColorWheel::ColorWheel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(120, 120);
}

double ColorWheel::radius() const {
    return std::max(1.0, std::min(width(), height()) / 2.0 - 1);
}

QPointF ColorWheel::centre() const {
    return {width() / 2.0, height() / 2.0};
}

void ColorWheel::setSelectionColor(const gfx::Color& color) {
    m_selection = color.toHsba();
    updateSlider();
    update();
}

void ColorWheel::bindBrightnessSlider(QSlider* slider) {
    m_slider = slider;
    // The range comes first because setValue() clamps to it; connecting last keeps this setup from
    // reaching the handler.
    slider->setRange(0, kSliderSteps);
    updateSlider();
    connect(slider, &QSlider::valueChanged, this, [this](int value) {
        const double brightness = double(value) / kSliderSteps;
        // Slider positions are rounded to 1/1000, so the exact brightness can lie up to half a
        // step from its position. Such a difference is not a move and must not overwrite it. Going
        // from 500 to 501 at brightness 0.5 differs by 0.001 and passes.
        if (std::abs(brightness - m_selection.brightness) < 0.5 / kSliderSteps) {
            return;  // the wheel moved the slider
        }
        m_selection.brightness = brightness;
        update();
        Q_EMIT selectionChanged();
    });
}

void ColorWheel::updateSlider() {
    if (m_slider) {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(std::lround(m_selection.brightness * kSliderSteps)));
    }
}

void ColorWheel::selectAt(const QPointF& point) {
    m_selection =
        wheelColorAt(point - centre(), radius(), m_selection.brightness, m_selection.alpha);
    update();
    Q_EMIT selectionChanged();
}

void ColorWheel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The image's size follows the radius; a null image makes the next paint rebuild it.
    m_disc = QImage();
}

void ColorWheel::paintEvent(QPaintEvent*) {
    const double r = radius();
    // Filling the disc converts a colour for each pixel inside it, so the image is kept until the
    // brightness changes or a resize drops it. Moving the mark reuses it.
    if (m_disc.isNull() || m_drawnBrightness != m_selection.brightness) {
        const qreal dpr = devicePixelRatioF();
        const int side = int(std::ceil(2 * r * dpr));
        m_disc = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        m_disc.fill(Qt::transparent);
        const double half = side / 2.0;
        for (int y = 0; y < side; ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_disc.scanLine(y));
            for (int x = 0; x < side; ++x) {
                // The pixel's centre in logical units, to match r. At ratio 2 and r = 159, side is
                // 636 and x = 0 maps to -158.75.
                const QPointF offset((x + 0.5 - half) / dpr, (y + 0.5 - half) / dpr);
                if (std::hypot(offset.x(), offset.y()) > r) {
                    continue;
                }
                const gfx::Color c =
                    gfx::Color::fromHsba(wheelColorAt(offset, r, m_selection.brightness));
                line[x] =
                    qRgb(int(c.red * 255 + 0.5), int(c.green * 255 + 0.5), int(c.blue * 255 + 0.5));
            }
        }
        m_disc.setDevicePixelRatio(dpr);
        m_drawnBrightness = m_selection.brightness;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centre();
    QPainterPath circle;
    circle.addEllipse(c, r, r);
    painter.setClipPath(circle);
    painter.drawImage(QPointF(c.x() - r, c.y() - r), m_disc);
    // At full saturation the mark is centred on the rim, and the clip would cut off its outer
    // half.
    painter.setClipping(false);
    const QPointF mark = c + wheelOffsetForColor(m_selection, r);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(mark, 7, 7);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(mark, 7, 7);
    if (hasFocus()) {
        painter.setPen(QPen(QColor(255, 255, 255, 120), 1));
        painter.drawEllipse(c, r, r);
    }
}

void ColorWheel::mousePressEvent(QMouseEvent* event) {
    selectAt(event->position());
}

void ColorWheel::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        selectAt(event->position());
    }
}

void ColorWheel::keyPressEvent(QKeyEvent* event) {
    // Arrows move the selection: left and right turn the hue, up and down the saturation.
    gfx::Hsba next = m_selection;
    switch (event->key()) {
        case Qt::Key_Left:
            // Adding 1 first keeps the value from going negative: 0.01 becomes 0.99.
            next.hue = std::fmod(next.hue + 1 - kKeyStep, 1.0);
            break;
        case Qt::Key_Right:
            next.hue = std::fmod(next.hue + kKeyStep, 1.0);
            break;
        case Qt::Key_Up:
            next.saturation = std::min(1.0, next.saturation + kKeyStep);
            break;
        case Qt::Key_Down:
            next.saturation = std::max(0.0, next.saturation - kKeyStep);
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    m_selection = next;
    update();
    Q_EMIT selectionChanged();
}

}  // namespace ui::more
