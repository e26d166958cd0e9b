#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/appearance.h"
#include "app/editor_presenter.h"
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
#include "ui/editor/song_editor_view_controller.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_view_cell.h"
#include "ui/kit/widget_colors.h"
#include "ui/library/indexed_songs_data_source.h"
#include "ui/library/playlist_name_screen.h"
#include "ui/library/playlist_view.h"
#include "ui/library/playlists_tab.h"
#include "ui/library/playlists_view.h"
#include "ui/library/row_menus.h"
#include "ui/library/section_index_bar.h"
#include "ui/library/song_list_model.h"
#include "ui/library/song_row_actions.h"
#include "ui/library/songs_tab.h"
#include "ui/library/songs_table_view.h"
#include "ui/library/title_list_source.h"
#include "ui/library/title_list_view.h"
#include "ui/more/more_view_controller.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/tab_bar_controller.h"
#include "ui/song/song_paging.h"
#include "ui/song/song_view.h"
#include "ui/song/song_view_controller.h"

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
    ui::library::TitleListView& titles() const {
        return window.songsTab()->rootView(RootList::Title);
    }
    // A click on the title list's row of `title`.
    void clickTitle(const QString& title) {
        const auto position = window.songsTab()->titleSource().positionOf(title);
        ASSERT_TRUE(position) << title.toStdString();
        const QAbstractItemModel& model = *titles().table().model();
        const QModelIndex row = model.index(position->row, 0, model.index(position->section, 0));
        titles().table().scrollTo(row);
        QTest::mouseClick(titles().table().viewport(), Qt::LeftButton, {},
                          titles().table().visualRect(row).center());
    }
    // The title list's marked row: the song it stands for, and whether it is in view.
    std::optional<QString> markedTitle() const {
        const QModelIndexList selected = titles().table().selectionModel()->selectedIndexes();
        if (selected.size() != 1 || titles().table().currentIndex() != selected.first()) {
            return std::nullopt;
        }
        return selected.first().data().toString();
    }
    bool markedRowInView() const {
        const QModelIndex row = titles().table().currentIndex();
        return titles().table().viewport()->rect().contains(titles().table().visualRect(row));
    }
    // The count the playlists screen shows beside an automatic list.
    QString automaticCount(int row) {
        ui::library::PlaylistsView& playlists = window.playlistsTab()->playlistsView();
        const QAbstractItemModel& model = *playlists.table().model();
        return model.index(row, 0, model.index(0, 0))
            .data(ui::kit::cell_role::kDetailText)
            .toString();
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
    const auto data = otherBook.exchange().dataForSong(*otherBook.song("Dropped Blues"), "");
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

// Every song the song screen shows goes first in the last-viewed list, once; the
// playlists screen counts it; clearing the list empties it and blanks the song screen.
TEST_F(ListsWindow, TheSongsViewedGoFirstInTheLastViewedListOnce) {
    using ::library::RecentList;
    const QStringList main = book->mainLibrary();
    ASSERT_GE(main.size(), 4);
    // The song shown at start-up is the first one viewed.
    EXPECT_EQ(book->recentList(RecentList::LastViewed), QStringList{main.at(0)});

    clickTitle(main.at(2));
    clickTitle(main.at(3));
    clickTitle(main.at(2));
    EXPECT_EQ(shownSong(), main.at(2));
    EXPECT_EQ(book->recentList(RecentList::LastViewed),
              (QStringList{main.at(2), main.at(3), main.at(0)}));
    // Paging on the song screen counts as viewing: the song it turned to, once the new
    // page has slid in, goes first.
    const QString left = shownSong();
    ASSERT_TRUE(window.songScreen()->nextSong());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.songScreen()->paging().isSliding(); }, 5000));
    settle();
    ASSERT_NE(shownSong(), left);
    EXPECT_EQ(book->recentList(RecentList::LastViewed).first(), shownSong());
    const QStringList viewed = book->recentList(RecentList::LastViewed);
    EXPECT_EQ(automaticCount(0), QString::number(viewed.size()));

    // A song trashed leaves the list.
    ASSERT_TRUE(book->trashSong(main.at(3)));
    EXPECT_FALSE(book->recentList(RecentList::LastViewed).contains(main.at(3)));

    // Cleared from its own screen: empty, no count, and the song screen is blank.
    window.tabBarController()->select(MainTab::Playlists);
    ui::library::PlaylistsView& playlists = window.playlistsTab()->playlistsView();
    ui::library::PlaylistView* list = window.playlistsTab()->openList(
        ui::library::AutomaticList::LastViewed, playlists.rows().at(0).name);
    ASSERT_NE(list, nullptr);
    list->clearList();
    ASSERT_NE(list->actionSheet(), nullptr);
    list->actionSheet()->dismissWithIndex(0);
    settle();
    EXPECT_TRUE(book->recentList(RecentList::LastViewed).isEmpty());
    EXPECT_EQ(shownSong(), QString());
    window.playlistsTab()->playlistsView().reloadData();
    EXPECT_EQ(automaticCount(0), QString());
    // The next song viewed starts it again.
    window.tabBarController()->select(MainTab::Songs);
    clickTitle(main.at(1));
    EXPECT_EQ(book->recentList(RecentList::LastViewed), QStringList{main.at(1)});
}

// After the editor saves a song (edited, duplicated, new), the title list brings its row
// into view and marks it, current and selected, and keeps it marked when it rereads.
TEST_F(ListsWindow, TheTitleListScrollsToAndMarksTheSongTheEditorSaved) {
    const QStringList main = book->mainLibrary();
    const QString last = main.last();
    {
        // The end of the list is out of view from its top.
        titles().table().scrollToTop();
        QCoreApplication::processEvents();
        const auto end = window.songsTab()->titleSource().positionOf(last);
        ASSERT_TRUE(end);
        const QAbstractItemModel& model = *titles().table().model();
        const QRect row =
            titles().table().visualRect(model.index(end->row, 0, model.index(end->section, 0)));
        ASSERT_GT(row.top(), titles().table().viewport()->height());
    }
    const auto save = [&](ui::editor::SongEditorViewController* editor) {
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(test::spinUntil([&] { return editor->isVisible(); }));
        editor->saveButtonPressed();
        editor->doneButtonPressed();
        ASSERT_TRUE(test::spinUntil([&] { return window.editorPresenter()->editor() == nullptr; }));
        settle();
    };
    struct Case {
        const char* what;
        std::function<ui::editor::SongEditorViewController*()> open;
    };
    const Case cases[] = {
        {"a duplicate of the last song (its row's More sheet)",
         [&] {
             window.songsTab()->rowActions().editSong(*book->song(last),
                                                      &window.songsTab()->titleSource(), true);
             return window.editorPresenter()->editor();
         }},
        {"a new song", [&] { return window.editorPresenter()->newSong("*A[C   |C   Z"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        titles().table().scrollToTop();
        QCoreApplication::processEvents();
        clickTitle(main.first());
        titles().table().scrollToTop();
        QCoreApplication::processEvents();
        const QStringList before = book->mainLibrary();
        save(c.open());
        QStringList added = book->mainLibrary();
        for (const QString& title : before) {
            added.removeOne(title);
        }
        ASSERT_EQ(added.size(), 1);
        EXPECT_EQ(markedTitle(), added.first());
        EXPECT_TRUE(markedRowInView());
        EXPECT_EQ(shownSong(), added.first());
        // Read again (an import, a save elsewhere): still marked.
        window.songsTab()->reloadLists();
        settle();
        EXPECT_EQ(markedTitle(), added.first());
    }
}

// Trashing the shown song from a list turns the song screen to its neighbour first;
// trashing another song leaves the screen alone.
TEST_F(ListsWindow, TrashingTheShownSongFromTheTitleListTurnsTheSongScreenToItsNeighbour) {
    const QStringList main = book->mainLibrary();
    clickTitle(main.at(1));
    ASSERT_EQ(shownSong(), main.at(1));
    const QString next = window.songsTab()->titleSource().nextSong(*book->song(main.at(1))).title;
    ASSERT_NE(next, main.at(1));

    // Another song trashed: the screen stays.
    window.songsTab()->rowActions().trashSong(*book->song(main.at(3)));
    EXPECT_EQ(shownSong(), main.at(1));

    // The shown one, through the Delete key on its marked row.
    titles().table().setFocus();
    QTest::keyClick(&titles().table(), Qt::Key_Delete);
    settle();
    EXPECT_TRUE(book->isTrashed(main.at(1)));
    EXPECT_EQ(shownSong(), next);
    EXPECT_EQ(markedTitle(), next);
}

// A search's rows follow the library: a song trashed while its row is shown goes (no row
// is left to reopen it), and comes back when taken out of the trash; a song added that
// the search finds gets a row.
TEST_F(ListsWindow, ASearchsRowsFollowTheLibrary) {
    const auto rows = [&] {
        QStringList titles;
        const QAbstractItemModel& model = *this->titles().table().model();
        for (int section = 0; section < model.rowCount(); ++section) {
            const QModelIndex parent = model.index(section, 0);
            for (int row = 0; row < model.rowCount(parent); ++row) {
                titles << model.index(row, 0, parent).data().toString();
            }
        }
        return titles;
    };
    titles().searchField().setFocus();
    titles().searchField().setText("blues");
    Q_EMIT titles().searchField().textEdited("blues");
    settle();
    const QStringList found = rows();
    ASSERT_GE(found.size(), 2);
    const QString trashed = found.at(1);

    window.songsTab()->rowActions().trashSong(*book->song(trashed));
    settle();
    ASSERT_TRUE(book->isTrashed(trashed));
    EXPECT_FALSE(rows().contains(trashed));
    EXPECT_EQ(rows().size(), found.size() - 1);
    EXPECT_EQ(window.songsTab()->titleSource().searchArray().size(), found.size() - 1);

    ASSERT_TRUE(book->untrashSong(trashed));
    settle();
    EXPECT_EQ(rows(), found);

    model::Song added = *book->song(found.at(0));
    added.title = "Zzz Blues Of The Night";
    ASSERT_TRUE(book->addSongToLibrary(added));
    book->sortEverything();
    settle();
    EXPECT_TRUE(rows().contains(added.title));
    EXPECT_EQ(titles().searchField().text(), "blues");
}

// A song taken out of the playlist it is shown from turns the screen to its neighbour
// in that playlist; the last one blanks it; a deleted playlist blanks it too.
TEST_F(ListsWindow, RemovingOrDeletingWhatTheSongScreenShowsMovesOrBlanksIt) {
    const QStringList main = book->mainLibrary();
    ASSERT_TRUE(book->createPlaylist("Gig"));
    for (const int i : {4, 2, 5}) {
        ASSERT_TRUE(book->addSongToPlaylist("Gig", main.at(i)));
    }
    window.tabBarController()->select(MainTab::Playlists);
    ui::library::PlaylistView* gig = window.playlistsTab()->openList(std::nullopt, "Gig");
    ASSERT_NE(gig, nullptr);
    settle();
    gig->selectRow(1);
    ASSERT_EQ(shownSong(), main.at(2));
    gig->setEditing(true);
    gig->removeRow(1);
    settle();
    EXPECT_EQ(book->playlist("Gig"), (QStringList{main.at(4), main.at(5)}));
    EXPECT_EQ(shownSong(), main.at(5));
    gig->removeRow(1);
    settle();
    EXPECT_EQ(shownSong(), main.at(4));
    gig->removeRow(0);
    settle();
    EXPECT_EQ(shownSong(), QString());
    EXPECT_TRUE(book->containsSong(main.at(4)));

    // A playlist deleted (its songs kept) blanks the screen, whatever it shows.
    ASSERT_TRUE(book->addSongToPlaylist("Gig", main.at(6)));
    gig->setEditing(false);
    settle();
    window.playlistsTab()->openList(std::nullopt, "Gig")->selectRow(0);
    ASSERT_EQ(shownSong(), main.at(6));
    ui::library::PlaylistsView& playlists = window.playlistsTab()->playlistsView();
    window.tabBarController()->navigationController(MainTab::Playlists)->popToRoot();
    playlists.reloadData();
    playlists.setEditing(true);
    playlists.deletePlaylistRow(playlists.rows().at(4));
    ASSERT_NE(playlists.actionSheet(), nullptr);
    playlists.actionSheet()->dismissWithIndex(0);
    settle();
    EXPECT_TRUE(book->playlistNames().isEmpty());
    EXPECT_TRUE(book->containsSong(main.at(6)));
    EXPECT_EQ(shownSong(), QString());
}

// The row of the song on screen is filled with the kit's selected-row colour, plainly
// apart from the others; no scroll bar takes width from the titles.
TEST_F(ListsWindow, TheShownSongsRowIsPlainlyMarkedAndTheTitlesHaveTheRowsWidth) {
    const QStringList main = book->mainLibrary();
    clickTitle(main.at(2));
    ASSERT_GT(titles().table().currentIndex().row(), 0);
    QCoreApplication::processEvents();
    QTreeView& table = titles().table();
    const QImage shot = table.viewport()->grab().toImage();
    const auto fillOf = [&](const QModelIndex& row) {
        // Left of the texts, inside the row.
        const QRect rect = table.visualRect(row);
        return shot.pixelColor(rect.left() + 4, rect.top() + 3);
    };
    const QModelIndex marked = table.currentIndex();
    // The row above, in the same letter.
    const QModelIndex other = marked.sibling(marked.row() - 1, 0);
    ASSERT_TRUE(other.isValid());
    const QColor kit = ui::kit::toQColor(ui::kit::StyleKit::glassTableViewSeparatorColor());
    const QColor plain = ui::kit::toQColor(ui::kit::StyleKit::tableViewCellBackgroundColor());
    EXPECT_EQ(fillOf(marked).name().toStdString(), kit.name().toStdString());
    EXPECT_EQ(fillOf(other).name().toStdString(), plain.name().toStdString());
    EXPECT_GT(std::abs(fillOf(marked).value() - fillOf(other).value()), 60);

    EXPECT_FALSE(table.verticalScrollBar()->isVisible());
    EXPECT_EQ(table.viewport()->width(), titles().width() - titles().sectionIndex().width());
}

// A playlist named like one there is stays unmade; the name screen says so in the
// text a song title in use gets too, and stays open for another name.
TEST_F(ListsWindow, ANameInUseIsRefusedWithTheOneTextForNamesAndTitles) {
    ASSERT_TRUE(book->createPlaylist("Gig"));
    window.tabBarController()->select(MainTab::Playlists);
    ui::library::PlaylistsView& playlists = window.playlistsTab()->playlistsView();
    playlists.reloadData();
    playlists.setEditing(true);
    playlists.selectRow(playlists.rows().last());
    ui::library::PlaylistNameScreen* screen = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        screen = window.findChild<ui::library::PlaylistNameScreen*>();
        return screen != nullptr;
    }));
    screen->nameField().setText(" Gig ");
    screen->saveAction();
    ui::platform::ProgressOverlay& overlay = ui::platform::ProgressOverlay::of(screen);
    EXPECT_EQ(overlay.mode(), ui::platform::ProgressOverlay::Mode::Error);
    EXPECT_EQ(overlay.status(), "This name is already in use");
    EXPECT_EQ(screen->nameField().text(), "Gig");
    EXPECT_EQ(book->playlistNames(), QStringList{"Gig"});
    screen->nameField().setText("Gig Two");
    screen->saveAction();
    ASSERT_TRUE(test::spinUntil(
        [&] { return window.findChild<ui::library::PlaylistNameScreen*>() == nullptr; }));
    EXPECT_EQ(book->playlistNames(), (QStringList{"Gig", "Gig Two"}));
}

// The sort sheet and a row's context menu, which Qt keeps out of the accessibility bus's
// tree: their items carry their names and the menu-item role here, where a screen
// reader's focus events take them from.
TEST_F(ListsWindow, TheSortSheetAndTheRowMenuNameTheirItems) {
    const auto itemsOfNextMenu = [](std::function<void()> open) {
        QStringList items;
        // The menu runs until it closes: it is read, then closed, from inside.
        QTimer::singleShot(0, [&items] {
            QWidget* popup = QApplication::activePopupWidget();
            QAccessibleInterface* menu =
                popup ? QAccessible::queryAccessibleInterface(popup) : nullptr;
            if (menu != nullptr) {
                for (int i = 0; i < menu->childCount(); ++i) {
                    QAccessibleInterface* item = menu->child(i);
                    if (item->role() == QAccessible::MenuItem) {
                        items.append(item->text(QAccessible::Name));
                    }
                }
            }
            if (popup != nullptr) {
                popup->close();
            }
        });
        open();
        return items;
    };
    EXPECT_EQ(itemsOfNextMenu([this] { titles().sortButton().click(); }),
              (QStringList{"Title", "Composer", "Style"}));

    // The sort sheet's heading stands above its items and names the menu; it is none of
    // its items (the keys start at Title).
    QString menuName;
    bool headingAboveItems = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != nullptr) {
            menuName = QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name);
            const auto* heading = menu->findChild<QLabel*>();
            headingAboveItems =
                heading != nullptr && heading->isVisible() && heading->text() == "Sort by" &&
                !menu->actions().isEmpty() &&
                heading->geometry().bottom() < menu->actionGeometry(menu->actions().first()).top();
            menu->close();
        }
    });
    titles().sortButton().click();
    EXPECT_EQ(menuName, "Sort by");
    EXPECT_TRUE(headingAboveItems);

    const QModelIndex row =
        titles().table().model()->index(0, 0, titles().table().model()->index(1, 0));
    const QPoint at = titles().table().visualRect(row).center();
    EXPECT_EQ(itemsOfNextMenu([&] {
                  QContextMenuEvent menu(QContextMenuEvent::Mouse, at,
                                         titles().table().viewport()->mapToGlobal(at));
                  QApplication::sendEvent(titles().table().viewport(), &menu);
              }),
              (QStringList{"Trash", "More"}));
}

// Every list screen as the window shows it, at 1x and 2x, for looking at (written to
// ZORVI_SCREENSHOTS, or the test's home).
TEST_F(ListsWindow, Screenshots) {
    const QPalette platformColors = QApplication::palette();
    setupAppearance(*qApp);
    const QString folder = qEnvironmentVariable("ZORVI_SCREENSHOTS", home.path());
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto shoot = [&](const QString& name) {
        settle();
        for (const qreal scale : {1.0, 2.0}) {
            QImage image(window.size() * scale, QImage::Format_ARGB32);
            image.setDevicePixelRatio(scale);
            window.render(&image);
            EXPECT_TRUE(image.save(
                QDir(folder).filePath(QStringLiteral("lists_%1_%2x.png").arg(name).arg(scale))));
        }
    };
    ui::library::SongsTab& songs = *window.songsTab();
    const QStringList main = book->mainLibrary();
    clickTitle(main.at(3));
    shoot("title");
    ui::library::RowMenus* menus = titles().findChild<ui::library::RowMenus*>();
    ASSERT_NE(menus, nullptr);
    menus->openMenu(titles().table().currentIndex());
    shoot("title_row_menu");
    menus->closeMenu();
    titles().searchField().setText("blues");
    Q_EMIT titles().searchField().textEdited("blues");
    shoot("title_search");
    titles().searchField().clear();

    Q_EMIT titles().sortChosen(2);
    shoot("composers");
    ui::library::TitleListView& composers = songs.rootView(RootList::Composer);
    const QAbstractItemModel& model = *composers.table().model();
    QModelIndex first;
    for (int section = 0; section < model.rowCount() && !first.isValid(); ++section) {
        first = model.index(0, 0, model.index(section, 0));
    }
    ASSERT_TRUE(first.isValid());
    composers.selectRow(*ui::library::SongListModel::positionOf(first));
    ASSERT_NE(songs.songsTable(), nullptr);
    songs.songsTable()->selectRow(0);
    shoot("composer_songs");
    Q_EMIT composers.sortChosen(3);
    shoot("styles");
    // No letters to offer: no empty index beside the styles.
    EXPECT_FALSE(songs.rootView(RootList::Styles).sectionIndex().isVisible());
    Q_EMIT songs.rootView(RootList::Styles).sortChosen(1);

    ASSERT_TRUE(book->createPlaylist("Monday Gig"));
    ASSERT_TRUE(book->createPlaylist("Jam Session With A Rather Long Name For A Playlist"));
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(book->addSongToPlaylist("Monday Gig", main.at(i)));
    }
    ASSERT_TRUE(book->trashSong(main.at(8)));
    ASSERT_TRUE(book->trashSong(main.at(9)));
    window.tabBarController()->select(MainTab::Playlists);
    window.playlistsTab()->playlistsView().reloadData();
    shoot("playlists");
    window.playlistsTab()->playlistsView().setEditing(true);
    shoot("playlists_editing");
    window.playlistsTab()->playlistsView().setEditing(false);
    ui::library::PlaylistView* gig = window.playlistsTab()->openList(std::nullopt, "Monday Gig");
    ASSERT_NE(gig, nullptr);
    gig->selectRow(2);
    shoot("playlist");
    gig->setEditing(true);
    shoot("playlist_editing");
    gig->setEditing(false);
    ASSERT_NE(window.playlistsTab()->openList(ui::library::AutomaticList::Trash, "Trash"), nullptr);
    shoot("trash");
    QApplication::setPalette(platformColors);
}

}  // namespace
}  // namespace app
