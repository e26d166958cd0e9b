#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

#include "platform_test_support.h"
#include "ui/kit/style_kit.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/screen.h"
#include "ui/platform/share_dialog.h"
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

// What a picture shows, measured: how many colours it has (a flat or empty grab has one
// or two), and how many pixels are light enough to be text or a mark on the dark look.
struct Look {
    int colours = 0;
    int light = 0;
    int red = 0;  // a badge's or a destructive item's colour
};

Look lookOf(const QImage& image) {
    Look look;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            colours.insert(c.rgb());
            look.light += c.lightness() > 170 ? 1 : 0;
            look.red += c.red() > 170 && c.green() < 110 && c.blue() < 110 ? 1 : 0;
        }
    }
    look.colours = int(colours.size());
    return look;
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
    // Both sides drawn, with their titles, tabs and bar items, and the tab's red badge.
    const double scale = image.devicePixelRatio();
    const int half = int(image.width() / 2);
    const Look left = lookOf(image.copy(0, 0, int(300 * scale), image.height()));
    const Look right = lookOf(image.copy(half, 0, image.width() - half, image.height()));
    EXPECT_GT(left.colours, 20);
    EXPECT_GT(right.colours, 20);
    EXPECT_GT(left.light, int(200 * scale * scale)) << "the list side's titles and tabs";
    EXPECT_GT(right.light, int(100 * scale * scale)) << "the song side's title and items";
    EXPECT_GT(left.red, int(20 * scale * scale)) << "the badge";
}

// A presented container's picture: drawn in the dark look, with its texts.
void expectDrawnWithText(const QImage& image, int lightAtLeast, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(image.isNull());
    const double scale = image.devicePixelRatio();
    const Look look = lookOf(image);
    EXPECT_GT(look.colours, 12) << "a flat or empty picture";
    EXPECT_GT(look.light, int(lightAtLeast * scale * scale)) << "too little text";
}

// The presented containers, each grabbed on its own: an alert with a field, the centred
// action sheet, a form sheet, the share dialog and the overlay's forms over a window.
TEST(PlatformGallery, ThePresentedContainers) {
    QWidget window;
    window.resize(600, 420);
    window.setPalette(QPalette(QColor(0x1b, 0x27, 0x30)));
    window.setAutoFillBackground(true);
    window.show();

    Alert alert(QStringLiteral("New Playlist"), QStringLiteral("Enter a name for the playlist."),
                &window);
    alert.addTextField(QStringLiteral("Name"), QStringLiteral("Gigs"));
    alert.addButton(QStringLiteral("Cancel"), ButtonStyle::Cancel);
    alert.addButton(QStringLiteral("Save"));
    alert.present();
    expectDrawnWithText(test::saveScreenshot(alert, QStringLiteral("platform_alert")), 150,
                        "the alert");

    ActionSheet sheet(QStringLiteral("Share Chord Chart"));
    for (const char* item : {"Zorvi Pro Format", "PDF", "Forums", "MusicXML"}) {
        sheet.addItem(QLatin1String(item));
    }
    sheet.addItem(QStringLiteral("Delete"), ButtonStyle::Destructive);
    sheet.addItem(QStringLiteral("Cancel"), ButtonStyle::Cancel);
    sheet.showCentred(&window);
    ASSERT_NE(sheet.sheet(), nullptr);
    const QImage sheetShot =
        test::saveScreenshot(*sheet.sheet(), QStringLiteral("platform_action_sheet"));
    expectDrawnWithText(sheetShot, 150, "the action sheet");
    EXPECT_GT(lookOf(sheetShot).red, 10) << "the destructive item";
    sheet.dismissWithIndex(-1);

    // Anchored at a row, a menu under its two-line heading.
    ActionSheet rowMenu(QStringLiteral("Bossa Practice\nAdd to Playlist"));
    for (const char* item : {"Gig", "Practice", "+ New Playlist"}) {
        rowMenu.addItem(QLatin1String(item));
    }
    rowMenu.addItem(QStringLiteral("Cancel"), ButtonStyle::Cancel);
    rowMenu.showFromRect(&window, QRect(20, 40, 300, 44));
    ASSERT_NE(rowMenu.menu(), nullptr);
    QApplication::processEvents();
    expectDrawnWithText(test::saveScreenshot(*rowMenu.menu(), QStringLiteral("platform_row_menu")),
                        100, "the row menu");
    rowMenu.dismissWithIndex(-1);

    FormSheet form(titled(QStringLiteral("Chart Settings"), QStringLiteral("(settings screen)")),
                   &window, FormSheet::Buttons::DoneAndCancel);
    form.presentSheet();
    expectDrawnWithText(test::saveScreenshot(form, QStringLiteral("platform_form_sheet")), 100,
                        "the form sheet");
    form.finishCancelled();

    auto environment = makeDesktopShareEnvironment();
    ShareDialog share(QStringLiteral("/tmp/Autumn Leaves.pdf"), QStringLiteral("Autumn Leaves"),
                      *environment, &window);
    share.presentFrom(nullptr);
    expectDrawnWithText(test::saveScreenshot(share, QStringLiteral("platform_share")), 100,
                        "the share dialog");
    share.reject();

    foundation::ManualClock clock;
    Scheduler scheduler(clock);
    ProgressOverlay overlay(&window, scheduler);
    const struct {
        const char* name;
        std::function<void()> show;
    } forms[] = {
        {"activity", [&] { overlay.showActivity(QStringLiteral("Importing…")); }},
        {"progress", [&] { overlay.showProgress(0.4); }},
        {"success", [&] { overlay.showSuccess(); }},
        {"error", [&] { overlay.showError(QStringLiteral("The file could not be opened.")); }},
        {"status", [&] { overlay.showStatus(QStringLiteral("Copied to the clipboard.")); }},
    };
    for (const auto& shown : forms) {
        shown.show();
        clock.advance(ProgressOverlay::kFadeMs);
        const QImage shot = test::saveScreenshot(
            window, QStringLiteral("platform_overlay_") + QLatin1String(shown.name));
        // The box stands over the window's middle, its mark or text light on it.
        const double scale = shot.devicePixelRatio();
        const QImage box = shot.copy(QRect(QPoint(int(200 * scale), int(110 * scale)),
                                           QSize(int(200 * scale), int(200 * scale))));
        EXPECT_NE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0x1b, 0x27, 0x30))
            << shown.name << ": no box";
        EXPECT_GT(lookOf(box).light, int(40 * scale * scale)) << shown.name << ": no mark or text";
    }
}

}  // namespace
}  // namespace ui::platform
