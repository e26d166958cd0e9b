/*
 * Exercises a controller that keeps a navigation stack for each of its four tabs and shows the
 * stack of the selected one. The tests change the selection by call and by click, then follow it
 * through the index, the signal, the visible stack and the appear and disappear signals of the top
 * screens. Badges and accessible names are read back from the controller's tab bar.
 */
#include "ui/platform/tab_bar_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/screen.h"

namespace ui::platform {
namespace {

using test::nameOf;
using test::roleOf;
using test::titled;

struct MainTabs : ::testing::Test {
    MainTabs() {
        tabs.setMainTabs(titled(QStringLiteral("Titles")), titled(QStringLiteral("Playlists")),
                         titled(QStringLiteral("Forums")), titled(QStringLiteral("More")));
        tabs.resize(360, 600);
        tabs.show();
    }
    TabBarController tabs;
};

TEST_F(MainTabs, HasTheFourTabsWithTheirTitlesAndIconsAndStartsOnSongs) {
    ASSERT_EQ(tabs.count(), 4);
    // The first tab reads "Songs" although the fixture's first screen is titled "Titles": the
    // tab's text does not come from the screen's title.
    const QString titles[] = {"Songs", "Playlists", "Forums", "More"};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const TabItem item = tabs.tabBar().item(index);
        EXPECT_EQ(item.title, titles[index]);
        EXPECT_FALSE(item.image.isNull());
        EXPECT_FALSE(item.selectedImage.isNull());
        EXPECT_NE(item.image, item.selectedImage) << "the selected icon is drawn apart";
        ASSERT_NE(tabs.navigationController(index), nullptr);
        // A depth of 1 means that the stack holds just its root screen, the one passed to
        // setMainTabs().
        EXPECT_EQ(tabs.navigationController(index)->depth(), 1);
    }
    EXPECT_EQ(tabs.selectedIndex(), 0);
    EXPECT_EQ(tabs.navigationController(MainTab::More)->rootScreen()->title(),
              QStringLiteral("More"));
    EXPECT_TRUE(tabs.navigationController(0)->isVisible());
    EXPECT_FALSE(tabs.navigationController(1)->isVisible());
}

TEST_F(MainTabs, SelectingATabShowsItsStackAndTellsBothScreens) {
    QSignalSpy selected(&tabs, &TabBarController::selectedIndexChanged);
    Screen* songs = tabs.navigationController(0)->topScreen();
    Screen* playlists = tabs.navigationController(1)->topScreen();
    // The spies are attached before the selection changes, so they count only this switch and not
    // the signals sent while the fixture was shown.
    QSignalSpy songsHidden(songs, &Screen::didDisappear);
    QSignalSpy playlistsShown(playlists, &Screen::willAppear);

    tabs.select(MainTab::Playlists);
    EXPECT_EQ(tabs.selectedIndex(), 1);
    EXPECT_EQ(tabs.selectedNavigationController(), tabs.navigationController(1));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 1);
    EXPECT_EQ(songsHidden.count(), 1);
    EXPECT_EQ(playlistsShown.count(), 1);

    // Clicking a tab selects it as well.
    QTest::mouseClick(&tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar().tabRect(3).center());
    EXPECT_EQ(tabs.selectedIndex(), 3);
    tabs.setSelectedIndex(7);  // out of range: nothing
    EXPECT_EQ(tabs.selectedIndex(), 3);
    // One signal came from select() and one from the click; the index out of range added none.
    EXPECT_EQ(selected.count(), 2);
}

TEST_F(MainTabs, ABadgeShowsOnItsTabAndIsReadOutWithIt) {
    tabs.setBadge(3, QStringLiteral("3"));
    EXPECT_EQ(tabs.badge(3), QStringLiteral("3"));
    EXPECT_EQ(tabs.tabBar().accessibleTabName(3), QStringLiteral("More (3)"));
    // An empty text removes the badge, and the brackets leave the spoken name with it.
    tabs.setBadge(3, {});
    EXPECT_TRUE(tabs.badge(3).isEmpty());
    EXPECT_EQ(tabs.tabBar().accessibleTabName(3), QStringLiteral("More"));
}

TEST_F(MainTabs, TheTabBarIsAPageTabListOfNamedPageTabs) {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(&tabs.tabBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::PageTabList);
    EXPECT_EQ(nameOf(&tabs.tabBar()), QStringLiteral("Songs")) << "named after its current tab";
    QStringList names;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface* child = bar->child(i);
        // The bar may have children that are not tabs, so they are filtered by role, and the names
        // are collected in child order.
        if (child != nullptr && child->role() == QAccessible::PageTab) {
            names << child->text(QAccessible::Name);
        }
    }
    EXPECT_EQ(names, (QStringList{"Songs", "Playlists", "Forums", "More"}));
    // The page's content must have a role of its own, so that it is not announced as one more tab.
    EXPECT_EQ(roleOf(tabs.navigationController(0)->topScreen()), QAccessible::Client);
}

}  // namespace
}  // namespace ui::platform
