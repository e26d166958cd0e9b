#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "ui/kit/style_kit.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/screen.h"
#include "ui/platform/split_view_controller.h"
#include "ui/platform/tab_bar_controller.h"

namespace ui::platform {
namespace {

Screen* titled(const QString& title, const QString& text = {}) {
    auto* screen = new Screen;
    screen->setTitle(title);
    if (!text.isEmpty()) {
        auto* label = new QLabel(text, screen);
        label->setStyleSheet(QStringLiteral("color: #e6e3da; font-size: 15px;"));
        label->move(16, 16);
    }
    return screen;
}

// The window's frame as the screens will sit in it: the tabs with a pushed list on
// the left, the song screen's stack with its bar items on the right. Written to
// build/screenshots/platform_frame@Nx.png (N the screen scale the test runs at).
TEST(PlatformGallery, TheFrameOfTabsAndSplitView) {
    SplitViewController split;
    auto* tabs = new TabBarController;
    tabs->setMainTabs(titled(QStringLiteral("Songs"), QStringLiteral("(title list)")),
                      titled(QStringLiteral("Playlists")), titled(QStringLiteral("Forums")),
                      titled(QStringLiteral("More")));
    tabs->select(MainTab::Playlists);
    Screen* gigs = titled(QStringLiteral("Gigs"), QStringLiteral("(a playlist)"));
    auto* sort = new QAction(QStringLiteral("Sort"), gigs);
    auto* trash = new QCheckBox(QStringLiteral("Trash"), gigs);
    trash->setStyleSheet(QStringLiteral("color: #e6e3da;"));
    gigs->navigationItem().setRightItem(new QAction(QStringLiteral("Edit"), gigs));
    gigs->navigationItem().setToolbarItems(
        {BarItem::action(sort), BarItem::flexibleSpace(), BarItem::widget(trash)});
    tabs->navigationController(MainTab::Playlists)->push(gigs);
    tabs->navigationController(MainTab::Playlists)->setToolbarHidden(false);
    tabs->setBadge(3, QStringLiteral("3"));

    Screen* song = titled(QStringLiteral("Autumn Leaves"), QStringLiteral("(song screen)"));
    auto* share = new QAction(QStringLiteral("Share"), song);
    share->setIcon(QIcon(QPixmap::fromImage(kit::StyleKit::imageOfShareIcon())));
    song->navigationItem().setLeftItem(&split.listsAction());
    song->navigationItem().setRightItems({BarItem::action(share)});
    split.setLists(tabs);
    split.setDetail(new NavigationController(song));
    split.resize(900, 560);
    split.show();
    QApplication::processEvents();

    const QImage image = test::saveScreenshot(split, QStringLiteral("platform_frame"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.deviceIndependentSize().toSize(), split.size());
}

}  // namespace
}  // namespace ui::platform
