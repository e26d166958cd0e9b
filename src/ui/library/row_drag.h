#pragma once

#include <QPoint>

#include <functional>

class QEvent;

namespace ui::library {

// Drag-to-reorder on a table's viewport, for the playlist screens' edit mode: a press
// on a row that may move, a move of more than a few pixels up or down with the left
// button held, and the release that drops it. A press and release without that move
// stay an ordinary click.
class RowDrag {
public:
    // How far the pointer must move up or down before a press becomes a drag, in pixels.
    static constexpr int kThresholdPx = 6;

    // Feeds one event of the viewport. `pickUp(point)` is the row a press at `point`
    // takes (-1: a row that does not move); `drop(from, point)` moves row `from` for the
    // release at `point` that ends a drag. True when the drag takes the event, so the
    // table never sees it.
    bool filter(QEvent* event, const std::function<int(QPoint)>& pickUp,
                const std::function<void(int, QPoint)>& drop);

private:
    int m_from = -1;
    QPoint m_start;
    bool m_dragging = false;
};

}  // namespace ui::library
