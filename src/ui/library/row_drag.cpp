/*
 * Turns the press, move and release events of a viewport into the move of one row, with a painted
 * line over the viewport as a preview. The press stores the row and point, a long enough move
 * turns them into a drag, and the release clears both before it reports. Rows and rectangles come
 * from the caller's functions at each event, so nothing here depends on how the table is laid out.
 */
#include "ui/library/row_drag.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"

namespace ui::library {
namespace {

// The line itself: painted, as the tables' style sheets would draw a plain widget's
// background in their own colour.
class DropMarker final : public QWidget {
public:
    explicit DropMarker(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("dropMarker"));
        // The line may lie right under the pointer; mouse events must still reach the viewport,
        // which feeds the drag.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), kit::toQColor(kit::StyleKit::mainTintColor()));
    }
};

}  // namespace

RowDrag::RowDrag() = default;

RowDrag::~RowDrag() {
    // The marker is the viewport's child and may have gone with it; the guarded pointer is then
    // null and this deletes nothing.
    delete m_marker.data();
}

bool RowDrag::filter(QWidget* viewport, QEvent* event, const std::function<int(QPoint)>& pickUp,
                     const std::function<std::optional<Landing>(QPoint)>& landing,
                     const std::function<void(int, int)>& drop) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_from = pickUp(at);
            m_start = at;
            m_dragging = false;
            hideMarker();
            return false;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Only the vertical distance counts: after a press at y 100, y 106 is still a click
            // and y 107 a drag. Once begun, it stays a drag even back at the start.
            if (m_from >= 0 && (mouse->buttons() & Qt::LeftButton) &&
                (m_dragging || std::abs(mouse->position().y() - m_start.y()) > kThresholdPx)) {
                m_dragging = true;
                mark(viewport, landing(mouse->position().toPoint()));
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            // Copied and cleared first, so that whatever `drop` sets off finds no drag under way.
            const int from = m_from;
            const bool dragged = m_dragging;
            m_from = -1;
            m_dragging = false;
            hideMarker();
            if (!dragged) {
                return false;
            }
            if (const auto to = landing(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                drop(from, to->row);
            }
            return true;
        }
        default:
            return false;
    }
}

void RowDrag::mark(QWidget* viewport, const std::optional<Landing>& landing) {
    // Where the row goes: below the row it lands on when it moves down, above it when it
    // moves up; no line where it would not move.
    if (viewport == nullptr || !landing || landing->row == m_from) {
        hideMarker();
        return;
    }
    if (m_marker == nullptr || m_marker->parentWidget() != viewport) {
        delete m_marker.data();
        m_marker = new DropMarker(viewport);
    }
    // bottom() is the last pixel inside the rectangle, hence the + 1. A row at top 40, 20 high,
    // gives edge 60 when moving down, and the line covers 59 to 61. The clamp keeps the whole line
    // in view at either end.
    const int edge = landing->row > m_from ? landing->rect.bottom() + 1 : landing->rect.top();
    const int top =
        std::clamp(edge - kMarkerPx / 2, 0, std::max(0, viewport->height() - kMarkerPx));
    m_marker->setGeometry(0, top, viewport->width(), kMarkerPx);
    m_marker->show();
    m_marker->raise();
}

void RowDrag::hideMarker() {
    if (m_marker != nullptr) {
        m_marker->hide();
    }
}

}  // namespace ui::library
