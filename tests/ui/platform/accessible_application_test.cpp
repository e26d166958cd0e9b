#include "ui/platform/accessible_application.h"

#include <QAccessible>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace ui::platform {
namespace {

QStringList childNames(const QAccessibleInterface& parent) {
    QStringList names;
    for (int i = 0; i < parent.childCount(); ++i) {
        names.append(parent.child(i) != nullptr ? parent.child(i)->text(QAccessible::Name)
                                                : QStringLiteral("<none>"));
    }
    return names;
}

// Qt's own root leaves popups out: a shown menu must be a child of the program, with
// its items, and leave again once closed; the windows keep their places before it.
TEST(ApplicationAccessibility, AShownPopupMenuIsAChildWithItsItems) {
    QWidget window;
    window.setAccessibleName(QStringLiteral("Window"));
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ApplicationAccessible application;
    const int windows = application.childCount();
    ASSERT_GE(windows, 1);
    const int windowIndex = childNames(application).indexOf(QStringLiteral("Window"));
    ASSERT_GE(windowIndex, 0);

    QMenu menu(&window);
    menu.setAccessibleName(QStringLiteral("Bossa Practice"));
    menu.addAction(QStringLiteral("Trash"));
    menu.addAction(QStringLiteral("More"));
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

    ASSERT_EQ(application.childCount(), windows + 1);
    EXPECT_EQ(childNames(application).indexOf(QStringLiteral("Window")), windowIndex);
    QAccessibleInterface* popup = application.child(windows);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->object(), &menu);
    EXPECT_EQ(popup->role(), QAccessible::PopupMenu);
    EXPECT_EQ(popup->text(QAccessible::Name), QStringLiteral("Bossa Practice"));
    EXPECT_EQ(application.indexOfChild(popup), windows);
    EXPECT_EQ(childNames(*popup), (QStringList{QStringLiteral("Trash"), QStringLiteral("More")}));
    ASSERT_NE(popup->child(0), nullptr);
    EXPECT_EQ(popup->child(0)->role(), QAccessible::MenuItem);

    menu.close();
    EXPECT_EQ(application.childCount(), windows);
    // A count read while the menu showed: that index answers no child now.
    EXPECT_EQ(application.child(windows), nullptr);
}

// A submenu is reached through the item that opens it, not a second time at the root.
TEST(ApplicationAccessibility, ASubmenuStandsUnderItsItemOnly) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ApplicationAccessible application;
    const int windows = application.childCount();

    QMenu menu(&window);
    QMenu* sub = menu.addMenu(QStringLiteral("New Song"));
    sub->addAction(QStringLiteral("Blank"));
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    sub->popup(window.mapToGlobal(QPoint(60, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));

    EXPECT_EQ(application.childCount(), windows + 1);
    ASSERT_NE(application.child(windows), nullptr);
    EXPECT_EQ(application.child(windows)->object(), &menu);
    sub->close();
    menu.close();
}

}  // namespace
}  // namespace ui::platform
