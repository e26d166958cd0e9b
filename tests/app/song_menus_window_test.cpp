#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/editor_presenter.h"
#include "app/main_window.h"
#include "app/startup_load.h"
#include "app/startup_steps.h"
#include "app_test_support.h"
#include "foundation/defaults.h"
#include "foundation/paths.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "started_window.h"
#include "styles/style_catalog.h"
#include "ui/editor/song_editor_view_controller.h"
#include "ui/library/title_list_view.h"
#include "ui/more/more_view_controller.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/share_dialog.h"
#include "ui/song/song_exports.h"
#include "ui/song/song_menus.h"
#include "ui/song/song_view_controller.h"

namespace app {
namespace {

// The window started on a home of its own, then the song screen's two menus as a user
// reaches them: the bar's buttons, the menus at them, their items.
class SongMenusWindow : public test::StartedWindow {
protected:
    void SetUp() override { startWindow(QSize(1100, 800)); }

    // The visible bar button that shows `command`.
    QToolButton* buttonFor(QAction* command) const {
        for (QToolButton* button : window.findChildren<QToolButton*>()) {
            if (button->defaultAction() == command && button->isVisible()) {
                return button;
            }
        }
        return nullptr;
    }
    ui::song::SongMenus& menus() const { return window.songScreen()->menus(); }
    ui::platform::ActionSheet& sheet() const { return *menus().actionSheet(); }
    // Clicks the menu item titled `title`, as the user does, and lets the next turn run.
    void choose(const QString& title) {
        ASSERT_NE(menus().actionSheet(), nullptr);
        int index = -1;
        for (int i = 0; i < sheet().itemCount(); ++i) {
            if (sheet().itemTitle(i) == title) {
                index = i;
            }
        }
        ASSERT_GE(index, 0) << title.toStdString();
        QAction* action = sheet().menuAction(index);
        ASSERT_NE(action, nullptr) << "the menu opens at its button";
        QMenu* menu = sheet().menu();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        // The closed menu goes before the next turn, as the event loop does it after a
        // click (the test clicks from outside the loop).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(50);
    }
    // Waits for a menu other than `before` open at its button.
    bool menuOpens(const ui::platform::ActionSheet* before = nullptr) const {
        return test::spinUntil([&] {
            return menus().actionSheet() != nullptr && menus().actionSheet() != before &&
                   sheet().menu() != nullptr && sheet().menu()->isVisible();
        });
    }
};

TEST_F(SongMenusWindow, TheEditAndShareMenusOpenAtTheirButtonsAndDoWhatTheySay) {
    const QString title = window.songScreen()->song().title;
    ASSERT_FALSE(title.isEmpty());
    QToolButton* edit = buttonFor(window.songScreen()->editCommand());
    QToolButton* share = buttonFor(window.songScreen()->shareCommand());
    ASSERT_NE(edit, nullptr) << "the song screen's bar shows Edit";
    ASSERT_NE(share, nullptr) << "the song screen's bar shows Share";
    EXPECT_EQ(edit->text(), "Editor");  // the bar button speaks "__EDITOR__"
    EXPECT_EQ(share->text(), "Share");

    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(menuOpens());
    const QImage editMenu = window.grab().toImage();
    // The menu is a window of its own: its grab beside the window's.
    QDir().mkpath(ZORVI_BINARY_DIR "/screenshots");
    sheet().menu()->grab().save(ZORVI_BINARY_DIR "/screenshots/window-song-edit-menu@1x.png");
    editMenu.save(ZORVI_BINARY_DIR "/screenshots/window-song-edit-menu-window@1x.png");
    choose("Duplicate");
    ASSERT_TRUE(test::spinUntil([&] { return window.editorPresenter()->editor() != nullptr; }));
    ui::editor::SongEditorViewController* editor = window.editorPresenter()->editor();
    EXPECT_NE(editor->song().title, title);
    EXPECT_TRUE(editor->song().title.startsWith(title)) << editor->song().title.toStdString();
    // The duplicate is unsaved: Done asks first, and the menus go on over the window.
    editor->doneButtonPressed();

    QTest::mouseClick(share, Qt::LeftButton);
    ASSERT_TRUE(menuOpens());
    EXPECT_EQ(sheet().itemTitle(0), "Share Chord Chart");
    sheet().menu()->grab().save(ZORVI_BINARY_DIR "/screenshots/window-song-share-menu@1x.png");
    // The chart's PDF, as the share menu's "Share Chord Chart" sheet exports it.
    sheet().dismissWithIndex(-1);
    menus().exports().shareSongAsPdf();
    ASSERT_TRUE(test::spinUntil([&] { return menus().shareDialog() != nullptr; }));
    const QString pdf = menus().shareDialog()->filePath();
    EXPECT_EQ(QFileInfo(pdf).dir().absolutePath(),
              QDir(foundation::Paths::standard().temporary()).absolutePath());
    EXPECT_TRUE(pdf.endsWith(".pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    menus().shareDialog()->grab().save(ZORVI_BINARY_DIR
                                       "/screenshots/window-song-share-dialog@1x.png");
    menus().shareDialog()->close();
}

// The share menu's two items that lead on open their sheets in its place, on the next
// turn after the click. (Whether such a sheet stays open is checked on a real X server
// by song_accessibility.py: the offscreen platform closes a popup that opens while
// another one is closing, which no desktop does.)
TEST_F(SongMenusWindow, TheShareItemsOpenTheirSheetsInItsPlace) {
    QToolButton* share = buttonFor(window.songScreen()->shareCommand());
    ASSERT_NE(share, nullptr);
    const struct {
        const char* item;
        QStringList items;
    } subSheets[] = {{"Share Chord Chart", {"Zorvi Pro Format", "PDF", "Forums", "MusicXML"}},
                     {"Share Audio", {"WAV", "AAC", "MIDI", "Record Yourself…"}}};
    for (const auto& sub : subSheets) {
        SCOPED_TRACE(sub.item);
        QTest::mouseClick(share, Qt::LeftButton);
        ASSERT_TRUE(menuOpens());
        const ui::platform::ActionSheet* shareSheet = menus().actionSheet();
        choose(sub.item);
        ASSERT_TRUE(test::spinUntil([&] {
            return menus().actionSheet() != nullptr && menus().actionSheet() != shareSheet;
        })) << "the sheet opens";
        QStringList titles;
        for (int i = 0; i + 1 < sheet().itemCount(); ++i) {  // the last one is the cancel
            titles.append(sheet().itemTitle(i));
        }
        EXPECT_EQ(titles, sub.items);
        sheet().dismissWithIndex(-1);
        QTest::qWait(50);
    }
}

}  // namespace
}  // namespace app
