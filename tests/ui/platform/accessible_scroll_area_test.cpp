#include "ui/platform/accessible_roles.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace ui::platform {
namespace {

// A screen reader asks for children by an index from a count it read before: a scroll
// bar that hid meanwhile (a shorter chart opened) leaves that index past the end.
TEST(ScrollAreaAccessibility, AnIndexPastTheLastChildAnswersNoChild) {
    installAccessibleRoles();
    QScrollArea area;
    area.resize(200, 100);
    auto* content = new QWidget;
    content->setFixedSize(150, 400);
    area.setWidget(content);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));

    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&area);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->childCount(), 2);  // the viewport and the vertical scroll bar
    ASSERT_NE(tree->child(1), nullptr);
    EXPECT_EQ(tree->indexOfChild(tree->child(1)), 1);

    content->setFixedSize(150, 50);
    QCoreApplication::processEvents();
    ASSERT_FALSE(area.verticalScrollBar()->isVisible());
    ASSERT_EQ(tree->childCount(), 1);
    ASSERT_NE(tree->child(0), nullptr);
    EXPECT_EQ(tree->child(0)->object(), area.viewport());
    for (const int stale : {1, 2, 7, -1}) {
        EXPECT_EQ(tree->child(stale), nullptr) << "child " << stale;
    }
}

}  // namespace
}  // namespace ui::platform
