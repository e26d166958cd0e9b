/*
 * Paints a treble staff with the flats or sharps of one key name, and reports a left click as a
 * signal. The scale and the key name are its whole state: a setter stores one of them and asks for
 * a repaint, and the paint handler works out the places of the accidentals afresh from both.
 */
#include "ui/player/transposition_staff_view.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "gfx/painter_canvas.h"
#include "ui/player/key_signature_staff.h"
#include "ui/player/staff_art.h"

namespace ui::player {

TranspositionStaffView::TranspositionStaffView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(0, 0, kWidth, kHeight);
}

void TranspositionStaffView::setScale(double scale) {
    m_scale = scale;
    resize(static_cast<int>(std::lround(kWidth * scale)),
           static_cast<int>(std::lround(kHeight * scale)));
    // Passing the stored key back in asks for the repaint, which a resize to the same rounded size
    // would not do.
    configureForKeySignature(m_key);
}

void TranspositionStaffView::configureForKeySignature(const QString& key) {
    m_key = key;
    setAccessibleDescription(key);
    update();
}

void TranspositionStaffView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    gfx::PainterCanvas canvas(painter);
    const double s = m_scale;
    // The 5 pixels above the staff don't grow with the scale; at scale 1 the staff spans 5 to 95
    // of the view's 100.
    staff_art::drawStaff(canvas,
                         {0, 5, staff_art::kStaffSize.width * s, staff_art::kStaffSize.height * s});
    for (const auto& placed : key_signature_staff::placedAccidentals(m_key, s)) {
        if (placed.kind == key_signature_staff::Accidental::Flat) {
            staff_art::drawFlat(canvas, {placed.x, placed.y, staff_art::kFlatSize.width * s,
                                         staff_art::kFlatSize.height * s});
        } else {
            staff_art::drawSharp(canvas, {placed.x, placed.y, staff_art::kSharpSize.width * s,
                                          staff_art::kSharpSize.height * s});
        }
    }
}

void TranspositionStaffView::mouseReleaseEvent(QMouseEvent* event) {
    // A button let go outside the view after a drag is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
    }
}

}  // namespace ui::player
