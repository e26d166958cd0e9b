#include "ui/library/row_drag.h"

#include <QMouseEvent>

#include <cstdlib>

namespace ui::library {

bool RowDrag::filter(QEvent* event, const std::function<int(QPoint)>& pickUp,
                     const std::function<void(int, QPoint)>& drop) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_from = pickUp(at);
            m_start = at;
            m_dragging = false;
            return false;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_from >= 0 && (mouse->buttons() & Qt::LeftButton) &&
                std::abs(mouse->position().y() - m_start.y()) > kThresholdPx) {
                m_dragging = true;
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            const int from = m_from;
            const bool dragged = m_dragging;
            m_from = -1;
            m_dragging = false;
            if (!dragged) {
                return false;
            }
            drop(from, static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        default:
            return false;
    }
}

}  // namespace ui::library
