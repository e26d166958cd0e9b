/*
 * Wraps the widget's painter in a canvas and lets the subclass draw on it, directly or as one
 * faded layer. A press stores a square around its point, and a release inside that square clears
 * the selection and emits chordSelected. The selected flag is set from outside and read at the
 * next paint, which may then schedule the removal of the shadow.
 */
#include "ui/chords/chord_view_base.h"

#include "gfx/painter_canvas.h"
#include "ui/chords/chord_accessibility.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace ui::chords {
namespace {

constexpr double kTapSquare = 40;

}  // namespace

ChordViewBase::ChordViewBase(const QRect& frame, Shadow shadow, QWidget* parent) : QWidget(parent) {
    installChordAccessibility();
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    if (shadow == Shadow::Cast) {
        auto* effect = new QGraphicsDropShadowEffect(this);  // owned by the widget
        effect->setOffset(0, 0);
        effect->setBlurRadius(3);
        effect->setColor(QColor::fromRgbF(0, 0, 0, 0.3f));
        setGraphicsEffect(effect);
    }
}

bool ChordViewBase::castsShadow() const {
    // The effect itself is the state, so this turns false once dropShadow has done its work.
    return graphicsEffect() != nullptr;
}

void ChordViewBase::setOpacity(double opacity) {
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    // A see-through view is no target, as a hidden one would be.
    setAttribute(Qt::WA_TransparentForMouseEvents, m_opacity <= 0.01);
    update();
}

void ChordViewBase::dropShadow() {
    // Not from inside the paint event: the effect is drawing this very widget.
    QPointer<ChordViewBase> self(this);
    // A zero timer fires once control is back in the event loop, after the paint. Several paints
    // may queue several calls, hence the second look at the effect; setting null deletes it.
    QTimer::singleShot(0, this, [self] {
        if (self && self->graphicsEffect()) {
            self->setGraphicsEffect(nullptr);
        }
    });
}

void ChordViewBase::paintEvent(QPaintEvent*) {
    if (m_isSelected && castsShadow() && losesShadowWhenSelected()) {
        dropShadow();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    gfx::PainterCanvas canvas(painter);
    const gfx::Size size{static_cast<double>(width()), static_cast<double>(height())};
    if (m_opacity >= 1) {
        draw(canvas, size);
        return;
    }
    if (m_opacity <= 0)
        return;
    // Faded as one picture, so the panel does not show through what lies on it.
    canvas.setAlpha(m_opacity);
    canvas.beginTransparencyLayer();
    draw(canvas, size);
    canvas.endTransparencyLayer();
}

void ChordViewBase::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // A press at (50, 30) gives the square from (30, 10) to (70, 50). It isn't clipped to the
    // widget, so a release slightly outside the edge can still count.
    m_touchBeganHereRect = {at.x() - kTapSquare / 2, at.y() - kTapSquare / 2, kTapSquare,
                            kTapSquare};
    event->accept();
}

void ChordViewBase::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!m_touchBeganHereRect.contains(event->position())) {
        return;
    }
    // Cleared before the signal, so a slot that selects the view again has the last word.
    m_isSelected = false;
    update();
    Q_EMIT chordSelected();
}

}  // namespace ui::chords
