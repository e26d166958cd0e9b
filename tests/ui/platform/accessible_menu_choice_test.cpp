#include "ui/platform/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace ui::platform {
namespace {

// A screen reader's choice of an item runs it and closes the menu, as a click does; a
// menu run with exec() returns.
TEST(MenuAccessibility, AnItemChosenByItsActionClosesTheMenu) {
    installAccessibleRoles();
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMenu menu(&window);
    int trashed = 0;
    menu.addAction(QStringLiteral("Trash"), &menu, [&trashed] { ++trashed; });
    menu.addAction(QStringLiteral("More"));

    bool chose = false;
    bool openAfterChoice = true;
    QTimer::singleShot(0, &menu, [&] {
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&menu);
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->childCount(), 2);
        QAccessibleActionInterface* item = tree->child(0)->actionInterface();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->actionNames().contains(QAccessibleActionInterface::pressAction()));
        item->doAction(QAccessibleActionInterface::pressAction());
        chose = true;
        openAfterChoice = menu.isVisible();
        // A fault would keep exec() running: end it so the test reports instead of hanging.
        QTimer::singleShot(2000, &menu, [&menu] { menu.hide(); });
    });
    menu.exec(window.mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(chose);
    EXPECT_EQ(trashed, 1);
    EXPECT_FALSE(openAfterChoice);
}

}  // namespace
}  // namespace ui::platform
