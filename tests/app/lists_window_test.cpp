#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/opened_imports.h"
#include "app/startup_load.h"
#include "app/startup_steps.h"
#include "app_test_support.h"
#include "foundation/defaults.h"
#include "foundation/dispatch.h"
#include "foundation/notification_center.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "started_window.h"
#include "styles/style_catalog.h"
#include "ui/library/indexed_songs_data_source.h"
#include "ui/library/playlist_name_screen.h"
#include "ui/library/playlist_view.h"
#include "ui/library/playlists_tab.h"
#include "ui/library/playlists_view.h"
#include "ui/library/song_list_model.h"
#include "ui/library/songs_tab.h"
#include "ui/library/songs_table_view.h"
#include "ui/library/title_list_view.h"
#include "ui/more/more_view_controller.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/tab_bar_controller.h"
#include "ui/song/song_view.h"

namespace app {
namespace {

using ui::library::PlaylistsRow;
using ui::library::RootList;
using ui::platform::MainTab;

// The window started on a home of its own (the exercises), as the program starts.
class ListsWindow : public test::StartedWindow {
protected:
    void SetUp() override { startWindow(QSize(1100, 800)); }
    void TearDown() override {
        foundation::waitForBackgroundWork();
        QCoreApplication::processEvents();
    }
    QString shownSong() const { return window.songScreen()->songView()->song().title; }
    void settle() {
        for (int i = 0; i < 30; ++i) {
            foundation::waitForBackgroundWork();
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(ListsWindow, TheSortSheetsComposerListOpensAComposersSongsAndASong) {
    ui::library::SongsTab& songs = *window.songsTab();
    ui::platform::NavigationController& stack =
        *window.tabBarController()->navigationController(MainTab::Songs);
    EXPECT_EQ(songs.shownRoot(), RootList::Title);
    // The sort sheet's "__COMPOSER__".
    Q_EMIT songs.rootView(RootList::Title).sortChosen(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(songs.shownRoot(), RootList::Composer);
    EXPECT_TRUE(songs.rootView(RootList::Composer).isVisible());
    EXPECT_EQ(defaults.integerForKey("PERSISTENCE_SONG_SORTING"), 2);

    // The first composer of the first letter.
    ui::library::TitleListView& composers = songs.rootView(RootList::Composer);
    const QAbstractItemModel& model = *composers.table().model();
    QModelIndex first;
    for (int section = 0; section < model.rowCount() && !first.isValid(); ++section) {
        first = model.index(0, 0, model.index(section, 0));
    }
    ASSERT_TRUE(first.isValid());
    composers.table().scrollTo(first);
    QTest::mouseClick(composers.table().viewport(), Qt::LeftButton, {},
                      composers.table().visualRect(first).center());
    ui::library::SongsTableView* list = songs.songsTable();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(stack.depth(), 2);
    EXPECT_FALSE(stack.isNavigationBarHidden());
    ASSERT_GT(list->dataSource().numberOfRows(0), 0);

    const auto song = list->dataSource().songForIndexPath({0, 0});
    ASSERT_TRUE(song);
    const QModelIndex row = list->table().model()->index(0, 0, list->table().model()->index(0, 0));
    QTest::mouseClick(list->table().viewport(), Qt::LeftButton, {},
                      list->table().visualRect(row).center());
    EXPECT_EQ(shownSong(), song->title);
}

TEST_F(ListsWindow, PlaylistsAreCreatedReorderedByDragAndTheTrashRestoresAndEmpties) {
    window.tabBarController()->select(MainTab::Playlists);
    ui::library::PlaylistsView& playlists = window.playlistsTab()->playlistsView();
    ASSERT_TRUE(playlists.isVisible());
    EXPECT_FALSE(playlists.footer()->isHidden());

    // Create two playlists through the name screen.
    playlists.editAction().trigger();
    for (const QString name : {"Monday", "Friday"}) {
        playlists.selectRow(playlists.rows().last());
        ui::library::PlaylistNameScreen* screen = nullptr;
        ASSERT_TRUE(test::spinUntil([&] {
            screen = window.findChild<ui::library::PlaylistNameScreen*>();
            return screen != nullptr;
        }));
        screen->nameField().setText(name);
        screen->saveAction();
        ASSERT_TRUE(test::spinUntil(
            [&] { return window.findChild<ui::library::PlaylistNameScreen*>() == nullptr; }));
    }
    EXPECT_EQ(book->playlistNames(), (QStringList{"Monday", "Friday"}));
    EXPECT_TRUE(playlists.footer()->isHidden());

    // "Friday" dragged above "Monday".
    const QList<PlaylistsRow> rows = playlists.rows();
    ASSERT_EQ(rows.at(5).name, "Friday");
    QWidget* viewport = playlists.table().viewport();
    const QPoint from = playlists.rowRect(rows.at(5)).center();
    const QPoint to = playlists.rowRect(rows.at(4)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) {
        const QPoint at = from + (to - from) * i / 4;
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    EXPECT_EQ(book->playlistNames(), (QStringList{"Friday", "Monday"}));
    playlists.editAction().trigger();

    // A song trashed from the title list shows in the trash; restored, then emptied.
    const QString title = book->mainLibrary().first();
    ASSERT_TRUE(book->trashSong(title));
    settle();
    EXPECT_EQ(playlists.rows().at(3).name, "Trash");
    ui::library::PlaylistView* trash = window.playlistsTab()->openList(
        ui::library::AutomaticList::Trash, playlists.rows().at(3).name);
    ASSERT_NE(trash, nullptr);
    ASSERT_EQ(trash->dataSource().numberOfRows(0), 1);
    trash->selectRow(0);
    ASSERT_NE(trash->alert(), nullptr);
    trash->alert()->dismissWithButtonIndex(1);
    EXPECT_FALSE(book->isTrashed(title));
    ASSERT_TRUE(book->trashSong(title));
    settle();
    trash->emptyTrash();
    ASSERT_NE(trash->actionSheet(), nullptr);
    trash->actionSheet()->dismissWithIndex(0);
    ASSERT_TRUE(test::spinUntil([&] { return !book->containsSong(title); }));
    settle();
    EXPECT_EQ(trash->dataSource().numberOfRows(0), 0);
}

TEST_F(ListsWindow, ASongFileDroppedOnTheWindowIsImported) {
    foundation::NotificationCenter center;
    OpenedImports imports([](std::function<void()> work) { work(); },
                          [this]() -> library::SongBook& { return *book; }, center);
    window.presentImports(imports);
    // A song file of another library.
    QTemporaryDir other;
    foundation::Defaults otherDefaults(other.filePath("d.plist"));
    library::SongBook otherBook(otherDefaults, other.path());
    ASSERT_TRUE(otherBook.addUserSong("Dropped Blues", "Me", "Medium Swing", "4/4", "C",
                                      "*A[C   |F   |C   |C   Z"));
    const auto data = otherBook.dataForSong(*otherBook.song("Dropped Blues"), "");
    ASSERT_TRUE(data);
    const QString path = home.filePath("Dropped.zvb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*data);
    file.close();

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(home.filePath("notes.txt"))});
    const QPoint at(window.width() / 2, window.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QSignalSpy dropped(&window, &MainWindow::importsDropped);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toStringList(), QStringList{path});
    ASSERT_TRUE(test::spinUntil([&] { return book->containsSong("Dropped Blues"); }));
    ASSERT_TRUE(test::spinUntil([&] { return shownSong() == "Dropped Blues"; }));

    // Anything else is refused.
    QMimeData text;
    text.setText("just words");
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QApplication::sendEvent(&window, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

}  // namespace
}  // namespace app
