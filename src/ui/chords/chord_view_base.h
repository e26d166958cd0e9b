#pragma once

#include "gfx/canvas.h"

#include <QRectF>
#include <QWidget>

namespace ui::chords {

// What the three diagram views share: a clear background, the soft black shadow of a
// diagram (offset 0, opacity 0.3, radius 3) unless made shadowless, a tap that begins
// and ends within the 40 x 40 square around where it began, and drawing through a
// gfx::Canvas. The desktop counts as a tablet: a selected view loses its shadow at
// its next draw and does not get it back, unless losesShadowWhenSelected() says no.
class ChordViewBase : public QWidget {
    Q_OBJECT
    // How opaque the view draws, 0 to 1 (the strips fade it); at 0 it takes no taps.
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    enum class Shadow { Cast, None };

    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected) { m_isSelected = selected; }
    // Where the last press began: the 40 x 40 square centred on it.
    QRectF touchBeganHereRect() const { return m_touchBeganHereRect; }
    bool castsShadow() const;
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

Q_SIGNALS:
    // A tap, after isSelected is cleared and a redraw is asked for.
    void chordSelected();

protected:
    ChordViewBase(const QRect& frame, Shadow shadow, QWidget* parent);

    // Draws the view over (0, 0, size).
    virtual void draw(gfx::Canvas& canvas, gfx::Size size) = 0;
    // The diagrams lose their shadow once selected; the chord-scale card keeps it.
    virtual bool losesShadowWhenSelected() const { return true; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void dropShadow();

    bool m_isSelected = false;
    double m_opacity = 1;
    QRectF m_touchBeganHereRect;
};

}  // namespace ui::chords
