#include "ui/song/song_view.h"

#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "ui/platform/scheduler.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ui::song {
namespace {

using chart::EditorCell;
using chart::EditorCellGrid;
using chart::editorCellIndex;
using chart::EditorCellPosition;
using chart::EditorPasteboard;
using chart::unarchiveEditorCells;

class Editor : public SongViewEditorHost {
public:
    // Handed out by reference, so the view works on the very cells the test put in, with no copy
    // between them.
    EditorCellGrid grid;
    int rebuilds = 0;
    EditorCellGrid& cellGrid() override { return grid; }
    void writeBackAndRebuild() override { ++rebuilds; }
    std::optional<QString> chordProgressionFromGrid() const override {
        return QStringLiteral("|C |F |G |A |");
    }
};

// The scroller stays null until a test sets it, and the test keeps ownership of the area.
class ScrolledEditor : public Editor {
public:
    QScrollArea* scroller = nullptr;
    QScrollArea* songViewScroller() const override { return scroller; }
};

class Pasteboard : public EditorPasteboard {
public:
    // Empty until the first copy, which lets a test tell "nothing copied" from copied data.
    std::optional<QByteArray> data;
    std::optional<QByteArray> editorData() const override { return data; }
    void setEditorData(const QByteArray& d) override { data = d; }
};

// The centre of a cell at two points a design unit.
QPoint centre(int column, int row) {
    // Cell {5, 2} gives x = 2 * (95 + 2) = 194 and y = 2 * (96.6 + 6) = 205.2, cut to 205.
    return QPoint(2 * (19 * column + 2), static_cast<int>(2 * (48.3 * row + 6)));
}

TEST(SongViewEditor, DoubleClickDragAndCopy) {
    QTemporaryDir dir;
    foundation::Defaults defaults(dir.filePath("d.plist"));
    foundation::NotificationCenter center;
    foundation::ManualClock clock;
    ui::platform::Scheduler scheduler(clock);
    SongView view(defaults, center, scheduler);
    Editor editor;
    for (int c = 1; c <= 6; ++c) {
        editor.grid[{c, 1}] = EditorCell{.main = QString::number(c)};
    }
    Pasteboard pasteboard;
    model::Song song;
    song.title = QStringLiteral("Edited");
    view.setSong(song);
    view.resize(640, 1240);
    view.show();
    view.enterEditMode(editor, pasteboard);
    ASSERT_NE(view.editingCursor(), nullptr);
    // This rectangle is centred on cell {1, 1}: 22 + 20 = 42 and 68.6 + 40 = 108.6, the values
    // centre() works from.
    EXPECT_EQ(view.editingCursor()->geometry(), QRectF(2 * 11, 2 * 34.3, 40, 80).toRect());
    // The cursor blinks every half second.
    for (const bool shown : {true, false, true, false}) {
        // Checked before each advance, so the four looks fall at 0, 500, 1000 and 1500 ms.
        EXPECT_EQ(view.editingCursor()->isVisible(), shown) << clock.nowMs();
        clock.advance(500);
    }
    clock.advance(500);

    // A click moves the cursor to the cell.
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(5, 2));
    EXPECT_EQ(view.editorSurface()->cursor(), (EditorCellPosition{5, 2}));

    // A double click starts a selection; the drag extends it; the lift shows the menu.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centre(2, 1));
    EXPECT_FALSE(view.editingCursor()->isVisible());
    // Built by hand because a drag needs the left button among the held buttons, while the button
    // that caused a move event is none.
    QMouseEvent move(QEvent::MouseMove, QPointF(centre(4, 1)),
                     view.mapToGlobal(QPointF(centre(4, 1))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, centre(4, 1));
    EXPECT_EQ(view.editorSurface()->startTouchCell(), editorCellIndex({2, 1}));
    EXPECT_EQ(view.editorSurface()->endTouchCell(), editorCellIndex({4, 1}));
    view.repaint();  // the selection over the snapshot
    ASSERT_NE(view.editMenu(), nullptr);
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    for (QAction* action : view.editMenu()->actions()) {
        if (action->text() == "Copy") {
            copy = action;
        }
        if (action->text() == "Paste") {
            paste = action;
        }
    }
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(paste->isEnabled()) << "nothing on the pasteboard yet";
    copy->trigger();
    ASSERT_TRUE(pasteboard.data);
    const auto cells = unarchiveEditorCells(*pasteboard.data);
    ASSERT_TRUE(cells);
    // Columns 2, 3 and 4 of row 1, both ends included.
    EXPECT_EQ(cells->size(), 3);
    // The click had left the cursor on row 2; it now stands one column past the last selected
    // cell, {4, 1}.
    EXPECT_EQ(view.editorSurface()->cursor(), (EditorCellPosition{5, 1}));
    view.editMenu()->close();
}

TEST(SongViewEditor, CursorIsScrolledIntoViewAndADragScrollsAtTheEdges) {
    QTemporaryDir dir;
    foundation::Defaults defaults(dir.filePath("d.plist"));
    foundation::NotificationCenter center;
    foundation::ManualClock clock;
    ui::platform::Scheduler scheduler(clock);
    QScrollArea area;
    area.resize(700, 300);
    auto* view = new SongView(defaults, center, scheduler);  // owned by the area
    // The area keeps its widget's own size by default, so 1240 points of height in a 300 point
    // window leave plenty to scroll.
    view->resize(640, 1240);
    area.setWidget(view);
    ScrolledEditor editor;
    editor.scroller = &area;
    Pasteboard pasteboard;
    area.show();
    view->enterEditMode(editor, pasteboard);
    QScrollBar* bar = area.verticalScrollBar();
    // The viewport's height, not the area's 300, since a frame may take some of it.
    const int height = area.viewport()->height();
    EXPECT_EQ(bar->value(), 0);

    // The cursor on row 10 is brought into view with 10 points to spare below it.
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(3, 10));
    ASSERT_EQ(view->editorSurface()->cursor(), (EditorCellPosition{3, 10}));
    const QRect cursor = view->editingCursor()->geometry();
    EXPECT_GE(cursor.top(), bar->value());
    EXPECT_LE(cursor.bottom() + 10, bar->value() + height);

    // A selection drag near the bottom edge scrolls on until the button is released.
    QTest::mouseDClick(view, Qt::LeftButton, {}, centre(3, 10));
    // Read after the double click, so any scrolling that click causes is not counted as the
    // drag's.
    const int before = bar->value();
    // In the view's own coordinates the visible part starts at the bar's value, so this point lies
    // 5 above its bottom edge.
    const QPointF edge(centre(8, 10).x(), before + height - 5);
    QMouseEvent move(QEvent::MouseMove, edge, view->mapToGlobal(edge), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    EXPECT_TRUE(view->isScrolling());
    // Two points every 10 ms.
    clock.advance(9);
    EXPECT_EQ(bar->value(), before);
    // 9 + 91 = 100 ms make ten steps of two points, hence the 20.
    clock.advance(91);
    EXPECT_EQ(bar->value(), before + 20);
    QTest::mouseRelease(view, Qt::LeftButton, {}, edge.toPoint());
    EXPECT_FALSE(view->isScrolling());
    clock.advance(100);
    EXPECT_EQ(bar->value(), before + 20) << "the lift stops the scrolling";
    // The menu is optional here, as this test is about scrolling; an open one is closed so that it
    // doesn't linger.
    if (view->editMenu() != nullptr) {
        view->editMenu()->close();
    }
}

}  // namespace
}  // namespace ui::song
