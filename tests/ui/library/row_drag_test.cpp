#include <gtest/gtest.h>

#include <QMouseEvent>

#include <optional>
#include <utility>

#include "ui/library/row_drag.h"

namespace ui::library {
namespace {

QMouseEvent mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    return QMouseEvent(type, QPointF(at), QPointF(at), button, held, Qt::NoModifier);
}

// A press at (10, 20) on row `row`, one move to `to` with `held`, and the release there.
struct Case {
    const char* what;
    int row;
    QPoint to;
    Qt::MouseButtons held;
    bool dragged;
};

TEST(RowDrag, OnlyAMovableRowMovedPastTheThresholdWithTheLeftButtonIsDropped) {
    const QPoint from(10, 20);
    const Case cases[] = {
        {"down past the threshold", 3, {10, 20 + RowDrag::kThresholdPx + 1}, Qt::LeftButton, true},
        {"up past the threshold", 3, {10, 20 - RowDrag::kThresholdPx - 1}, Qt::LeftButton, true},
        {"just at the threshold", 3, {10, 20 + RowDrag::kThresholdPx}, Qt::LeftButton, false},
        {"sideways only", 3, {200, 20}, Qt::LeftButton, false},
        {"with the right button", 3, {10, 80}, Qt::RightButton, false},
        {"a row that does not move", -1, {10, 80}, Qt::LeftButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowDrag drag;
        std::optional<std::pair<int, QPoint>> dropped;
        const auto pickUp = [&](QPoint at) {
            EXPECT_EQ(at, from);
            return c.row;
        };
        const auto drop = [&](int row, QPoint at) { dropped = std::pair(row, at); };

        auto press = mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        EXPECT_FALSE(drag.filter(&press, pickUp, drop));  // the table still sees the press
        auto move = mouse(QEvent::MouseMove, c.to, c.held);
        EXPECT_EQ(drag.filter(&move, pickUp, drop), c.dragged);
        auto release = mouse(QEvent::MouseButtonRelease, c.to, Qt::NoButton);
        EXPECT_EQ(drag.filter(&release, pickUp, drop), c.dragged);
        EXPECT_EQ(dropped.has_value(), c.dragged);
        if (dropped) {
            EXPECT_EQ(dropped->first, c.row);
            EXPECT_EQ(dropped->second, c.to);
        }

        // The release ends the drag: a later move and release without a press drop nothing.
        dropped.reset();
        EXPECT_FALSE(drag.filter(&move, pickUp, drop));
        EXPECT_FALSE(drag.filter(&release, pickUp, drop));
        EXPECT_FALSE(dropped.has_value());
    }
}

}  // namespace
}  // namespace ui::library
