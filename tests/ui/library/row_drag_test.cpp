#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>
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
        QWidget viewport;
        std::optional<std::pair<int, int>> dropped;
        const auto pickUp = [&](QPoint at) {
            EXPECT_EQ(at, from);
            return c.row;
        };
        // Each pointer height is a row of its own, so the drop tells where it was.
        const auto landing = [](QPoint at) {
            return std::optional<RowDrag::Landing>({at.y(), QRect(0, at.y(), 100, 1)});
        };
        const auto drop = [&](int row, int to) { dropped = std::pair(row, to); };
        const auto filter = [&](QMouseEvent* event) {
            return drag.filter(&viewport, event, pickUp, landing, drop);
        };

        auto press = mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        EXPECT_FALSE(filter(&press));  // the table still sees the press
        auto move = mouse(QEvent::MouseMove, c.to, c.held);
        EXPECT_EQ(filter(&move), c.dragged);
        auto release = mouse(QEvent::MouseButtonRelease, c.to, Qt::NoButton);
        EXPECT_EQ(filter(&release), c.dragged);
        EXPECT_EQ(dropped.has_value(), c.dragged);
        if (dropped) {
            EXPECT_EQ(dropped->first, c.row);
            EXPECT_EQ(dropped->second, c.to.y());
        }

        // The release ends the drag: a later move and release without a press drop nothing.
        dropped.reset();
        EXPECT_FALSE(filter(&move));
        EXPECT_FALSE(filter(&release));
        EXPECT_FALSE(dropped.has_value());
    }
}

// While a row is dragged a line marks where it lands: the lower edge of the row it takes
// the place of when it moves down, the upper edge when it moves up, none over itself.
TEST(RowDrag, AMarkerShowsWhereTheDraggedRowLandsUntilTheRelease) {
    QWidget viewport;
    viewport.resize(300, 400);
    RowDrag drag;
    // Rows 40 high from the top; row 2 is picked up.
    const auto pickUp = [](QPoint at) { return at.y() / 40; };
    const auto landing = [](QPoint at) {
        const int row = at.y() / 40;
        return std::optional<RowDrag::Landing>({row, QRect(0, row * 40, 300, 40)});
    };
    const auto drop = [](int, int) {};
    const auto send = [&](QEvent::Type type, int y, Qt::MouseButtons held) {
        auto event = mouse(type, QPoint(50, y), held);
        drag.filter(&viewport, &event, pickUp, landing, drop);
    };
    const auto shown = [&] {
        return drag.marker() != nullptr && drag.marker()->isVisibleTo(&viewport);
    };

    send(QEvent::MouseButtonPress, 100, Qt::LeftButton);
    EXPECT_FALSE(shown());
    struct Step {
        const char* what;
        int y;
        bool shown;
        int middle;  // of the line, when shown
    };
    const Step steps[] = {
        {"down over row 4: below it", 180, true, 200},
        {"up over row 0: above it", 10, true, 0},
        {"back over itself: no line", 90, false, 0},
        {"down over row 3", 150, true, 160},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        send(QEvent::MouseMove, step.y, Qt::LeftButton);
        ASSERT_EQ(shown(), step.shown);
        if (step.shown) {
            const QRect line = drag.marker()->geometry();
            EXPECT_EQ(line.width(), viewport.width());
            EXPECT_EQ(line.height(), RowDrag::kMarkerPx);
            EXPECT_LE(std::abs(line.center().y() - step.middle), RowDrag::kMarkerPx);
        }
    }
    send(QEvent::MouseButtonRelease, 150, Qt::NoButton);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace ui::library
