#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include "gfx/color.h"

class QSlider;

namespace ui::more {

// The wheel's maps between a colour and a point. The point is an offset from the
// wheel's centre in pixels, y growing downwards; hue runs counter-clockwise from the
// right (0 at 3 o'clock, 1/4 at 12 o'clock), saturation from 0 at the centre to 1 at
// `radius`. Brightness is not on the wheel (the slider holds it).
QPointF wheelOffsetForColor(const gfx::Hsba& color, double radius);
// The colour at an offset; points outside the wheel take the rim's saturation 1.
gfx::Hsba wheelColorAt(const QPointF& offset, double radius, double brightness, double alpha = 1);

// A circular hue and saturation wheel whose selection can be read and set, with a
// brightness slider bound to it.
class ColorWheel : public QWidget {
    Q_OBJECT
public:
    explicit ColorWheel(QWidget* parent = nullptr);

    gfx::Color selectionColor() const { return gfx::Color::fromHsba(m_selection); }
    gfx::Hsba selection() const { return m_selection; }
    double brightness() const { return m_selection.brightness; }
    // Sets the selection without reporting it (as a program does).
    void setSelectionColor(const gfx::Color& color);
    // The slider bound to this wheel (owned by whoever places it).
    void bindBrightnessSlider(QSlider* slider);
    double radius() const;
    // Selects the colour at a point of the widget, as a click there does.
    void selectAt(const QPointF& point);

Q_SIGNALS:
    // The user changed the selection (on the wheel or the slider).
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateSlider();
    QPointF centre() const;

    gfx::Hsba m_selection{0, 0, 1, 1};
    QImage m_disc;  // the wheel at full brightness, redrawn on resize
    QSlider* m_slider = nullptr;
    double m_drawnBrightness = -1;
};

}  // namespace ui::more
