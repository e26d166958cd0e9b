#include "ui/platform/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QListView>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace ui::platform {
namespace {

// Titles, and composers in a second column when asked (a list shows the first only).
std::unique_ptr<QStandardItemModel> songs(int rows, int columns = 1) {
    auto model = std::make_unique<QStandardItemModel>(rows, columns);
    for (int row = 0; row < rows; ++row) {
        model->setItem(row, 0, new QStandardItem(QStringLiteral("Song %1").arg(row)));
        if (columns > 1) {
            model->setItem(row, 1, new QStandardItem(QStringLiteral("Composer %1").arg(row)));
        }
    }
    return model;
}

// The cells of the view (header cells included) and which of them say they are invisible.
struct Cells {
    int count = 0;
    int invisible = 0;
};

Cells cellsOf(QAccessibleInterface& view) {
    Cells cells;
    for (int i = 0; i < view.childCount(); ++i) {
        QAccessibleInterface* cell = view.child(i);
        if (cell == nullptr) {
            continue;
        }
        ++cells.count;
        cells.invisible += cell->state().invisible ? 1 : 0;
    }
    return cells;
}

struct ViewKind {
    const char* name;
    std::function<QAbstractItemView*()> make;
    int columns;
};

// A list on a tab not shown: a screen reader must not read its rows as on screen.
TEST(ItemViewAccessibility, TheCellsOfAViewNotShownAreNotVisible) {
    installAccessibleRoles();
    const ViewKind kinds[] = {
        {"table", [] { return new QTableView; }, 2},
        {"list", [] { return new QListView; }, 1},
        {"tree", [] { return new QTreeView; }, 2},
    };
    for (const ViewKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const auto model = songs(4, kind.columns);
        QStackedWidget tabs;
        QAbstractItemView* view = kind.make();
        view->setModel(model.get());
        tabs.addWidget(view);
        tabs.addWidget(new QWidget);
        tabs.resize(400, 300);
        tabs.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));

        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(tree->tableInterface(), nullptr);
        const Cells shown = cellsOf(*tree);
        ASSERT_GE(shown.count, 4);
        EXPECT_EQ(shown.invisible, 0);
        EXPECT_FALSE(tree->state().invisible);

        tabs.setCurrentIndex(1);
        EXPECT_TRUE(tree->state().invisible);
        EXPECT_EQ(cellsOf(*tree).invisible, shown.count);

        tabs.setCurrentIndex(0);
        EXPECT_EQ(cellsOf(*tree).invisible, 0);
        tabs.hide();
        EXPECT_EQ(cellsOf(*tree).invisible, shown.count);
    }
}

// The cells stand in the tree as Qt's do: named, placed, with their view for parent and
// table, and their actions.
TEST(ItemViewAccessibility, ACellAnswersAsQtsDoes) {
    installAccessibleRoles();
    const auto model = songs(3, 2);
    QTableView view;
    view.setModel(model.get());
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(tree, nullptr);
    QAccessibleTableInterface* table = tree->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 2);
    QAccessibleInterface* cell = table->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Song 1"));
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->parent(), tree);
    EXPECT_EQ(tree->child(tree->indexOfChild(cell)), cell);
    ASSERT_NE(cell->tableCellInterface(), nullptr);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(cell->tableCellInterface()->table(), tree);
    const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.front()->parent(), tree);
    EXPECT_GE(tree->indexOfChild(headers.front()), 0);
    const QRect place =
        view.visualRect(model->index(1, 0)).translated(view.viewport()->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(cell->rect(), place);
    EXPECT_EQ(tree->childAt(place.center().x(), place.center().y()), cell);

    ASSERT_NE(cell->actionInterface(), nullptr);
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(view.selectionModel()->isSelected(model->index(1, 0)));
    ASSERT_EQ(table->selectedCells().size(), 1);
    EXPECT_EQ(table->selectedCells().front(), cell);
}

// What a view tells its interface when the model changed (while a screen reader is on:
// the test has none, so it tells it itself).
void tell(QAbstractItemView& view, QAccessibleTableModelChangeEvent::ModelChangeType change,
          int firstRow = -1, int lastRow = -1) {
    QAccessibleTableModelChangeEvent event(&view, change);
    event.setFirstRow(firstRow);
    event.setLastRow(lastRow);
    QAccessible::queryAccessibleInterface(&view)->tableInterface()->modelChange(&event);
}

// Rows going (a song trashed) and the model reset (a list reloaded) leave no cell that
// reads a row that went; a view going leaves none that reads it at all.
TEST(ItemViewAccessibility, CellsFollowTheModel) {
    installAccessibleRoles();
    const auto model = songs(5);
    auto view = std::make_unique<QListView>();
    view->setModel(model.get());
    view->resize(300, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->childCount(), 5);
    QAccessibleInterface* first = tree->child(0);
    ASSERT_NE(first, nullptr);
    const QAccessible::Id firstId = QAccessible::uniqueId(first);
    QAccessibleInterface* last = tree->child(4);
    ASSERT_NE(last, nullptr);

    model->removeRows(0, 2);
    tell(*view, QAccessibleTableModelChangeEvent::RowsRemoved, 0, 1);
    ASSERT_EQ(tree->childCount(), 3);
    EXPECT_EQ(tree->child(0)->text(QAccessible::Name), QStringLiteral("Song 2"));
    EXPECT_EQ(tree->child(2)->text(QAccessible::Name), QStringLiteral("Song 4"));
    EXPECT_EQ(QAccessible::accessibleInterface(firstId), nullptr) << "a cell of a removed row";

    model->clear();
    model->appendRow(new QStandardItem(QStringLiteral("Blue Bossa")));
    tell(*view, QAccessibleTableModelChangeEvent::ModelReset);
    ASSERT_EQ(tree->childCount(), 1);
    EXPECT_EQ(tree->child(0)->text(QAccessible::Name), QStringLiteral("Blue Bossa"));
    EXPECT_EQ(tree->indexOfChild(tree->child(0)), 0);

    const QAccessible::Id cellId = QAccessible::uniqueId(tree->child(0));
    view.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(cellId), nullptr);
}

}  // namespace
}  // namespace ui::platform
