#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class QEvent;

namespace ui::library {

// Drag-to-reorder on a table's viewport, for the playlist screens' edit mode: a press
// on a row that may move, a move of more than a few pixels up or down with the left
// button held, and the release that drops it. While the row is dragged a line across
// the viewport marks where it will land. A press and release without that move stay an
// ordinary click.
class RowDrag {
public:
    // How far the pointer must move up or down before a press becomes a drag, in pixels.
    static constexpr int kThresholdPx = 6;
    // The drop marker's thickness, in pixels.
    static constexpr int kMarkerPx = 3;

    // Where a dragged row lands: the row whose place it takes, and that row's rectangle
    // in the viewport.
    struct Landing {
        int row = -1;
        QRect rect;
    };

    RowDrag();
    ~RowDrag();
    RowDrag(const RowDrag&) = delete;
    RowDrag& operator=(const RowDrag&) = delete;

    // Feeds one event of `viewport`. `pickUp(point)` is the row a press at `point` takes
    // (-1: a row that does not move); `landing(point)` is where a row dragged to `point`
    // lands (none: nowhere it can go); `drop(from, to)` moves row `from` to row `to` when
    // a drag ends there. True when the drag takes the event, so the table never sees it.
    bool filter(QWidget* viewport, QEvent* event, const std::function<int(QPoint)>& pickUp,
                const std::function<std::optional<Landing>(QPoint)>& landing,
                const std::function<void(int, int)>& drop);

    // The marker's line, shown while a drag goes on (null before the first drag).
    const QWidget* marker() const { return m_marker; }

private:
    void mark(QWidget* viewport, const std::optional<Landing>& landing);
    void hideMarker();

    int m_from = -1;
    QPoint m_start;
    bool m_dragging = false;
    QPointer<QWidget> m_marker;
};

}  // namespace ui::library
