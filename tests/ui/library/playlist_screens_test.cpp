/*
 * Drives the playlists tab in a real window through clicks, drags, menus and sheets, and checks
 * the result both in the tables and in the song book. The tab's start screen lists the library's
 * own lists and the user's playlists; selecting a row or calling openList() brings up the screen
 * of one list on the navigation stack. Delayed steps hang on a manual clock and happen when a test
 * calls advance(), while work done in the background is collected with settle(). A test that reads
 * the screen too early sees the state before those steps.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include "foundation/clock.h"
#include "foundation/dispatch.h"
#include "list_fixture.h"
#include "ui/library/playlist_name_screen.h"
#include "ui/library/playlist_view.h"
#include "ui/library/playlists_tab.h"
#include "ui/library/playlists_view.h"
#include "ui/library/row_menus.h"
#include "ui/library/song_display.h"
#include "ui/library/song_list_model.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/scheduler.h"

namespace ui::library {
namespace {

using Kind = PlaylistsRow::Kind;

// Drags from one point of a view's viewport to another with the left button.
void drag(QWidget* viewport, QPoint from, QPoint to) {
    // Events go straight to the viewport and are handled before sendEvent returns, so the result
    // can be checked right after the drag.
    QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // The pointer travels in steps instead of jumping; the fifth, (to - from) * 5 / 5, lands
    // exactly on `to`.
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        // A move has no button of its own, hence NoButton, but reports the left one as still held;
        // without that it would be plain hovering. The release below is the reverse: it names the
        // left button and reports none held.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

// Builds the tab, the navigation stack and a window over three stored playlists. The user's
// "Trash" is among them, so the list of lists shows that name twice.
class PlaylistScreens : public testing::ListFixture {
protected:
    void SetUp() override {
        world.store("PLAYLIST_NAMES", QStringList{"Gig", "Empty", "Trash"});
        world.store("PLAYLISTS_ARRAY",
                    QVariantList{QStringList{"Autumn Leaves", "Cherokee", "Solar", "Evidence"},
                                 QStringList{}, QStringList{"Doxy"}});
        ListFixture::SetUp();
        window.resize(420, 700);
        tab = std::make_unique<PlaylistsTab>(ListServices{*book, world.defaults(), center, strings},
                                             scheduler);
        // The order is fixed: the stack needs the tab's start screen, and the tab is then attached
        // to the finished stack.
        stack = new platform::NavigationController(tab->startScreen(), &window);
        stack->resize(window.size());
        tab->attach(*stack);
        window.show();
        // Lets the window be shown and laid out, since the drags take their points from the rows'
        // rectangles.
        QApplication::processEvents();
    }
    void TearDown() override {
        // Background work ends and its results are delivered while the screens they may touch
        // still exist. Then the stack goes before the tab whose screens it shows, and the book
        // finishes its saves last, while the world it was opened from is still there.
        foundation::waitForBackgroundWork();
        QApplication::processEvents();
        delete stack;
        tab.reset();
        book->finishSaves();
    }
    // Moves the scheduler's clock by hand, so a delay of 350 ms takes no real time and is the same
    // on each run.
    void advance(qint64 ms) {
        clock.advance(ms);
        QApplication::processEvents();
    }
    // Runs the background work and what it hands back.
    void settle() {
        // What a finished job hands back may start another, so waiting and delivering take turns.
        // Fifty rounds is a fixed limit, not a test that nothing is left.
        for (int i = 0; i < 50; ++i) {
            foundation::waitForBackgroundWork();
            QApplication::processEvents();
        }
    }
    // Reads the model as the table sees it: sections at the top level with their rows below,
    // flattened in order. Positions in the result therefore run on across the sections.
    QStringList shownRows(const PlaylistsView& view) const {
        QStringList out;
        const QAbstractItemModel& model = *view.table().model();
        for (int section = 0; section < model.rowCount(); ++section) {
            const QModelIndex parent = model.index(section, 0);
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex item = model.index(row, 0, parent);
                out.append(item.data().toString() + " / " +
                           item.data(SongListModel::kDetailRole).toString());
            }
        }
        return out;
    }
    // Takes the first section and leaves out the detail, so a row reads "3. Solar" without a
    // composer.
    QStringList listRows(const PlaylistView& view) const {
        QStringList out;
        const QAbstractItemModel& model = *view.table().model();
        const QModelIndex section = model.index(0, 0);
        for (int row = 0; row < model.rowCount(section); ++row) {
            out.append(model.index(row, 0, section).data().toString());
        }
        return out;
    }
    // In viewport coordinates, as drag() expects them.
    QRect rectOfRow(const PlaylistView& view, int row) const {
        const QAbstractItemModel& model = *view.table().model();
        return view.table().visualRect(model.index(row, 0, model.index(0, 0)));
    }

    foundation::ManualClock clock;
    // Holds on to the clock, which is therefore declared before it.
    platform::Scheduler scheduler{clock};
    QWidget window;
    std::unique_ptr<PlaylistsTab> tab;
    // A child of the window, but deleted by hand in TearDown so that it goes before the tab.
    platform::NavigationController* stack = nullptr;
};

TEST_F(PlaylistScreens, TheLibrarysListsThenThePlaylistsWithTheirCounts) {
    book->addToRecentList(::library::RecentList::LastViewed, "Dindi");
    ASSERT_TRUE(book->trashSong("Cherokee"));
    PlaylistsView& view = tab->playlistsView();
    view.reloadData();
    // Trashing took Cherokee out of Gig; an empty list shows no count.
    EXPECT_EQ(shownRows(view), (QStringList{"Last Viewed / 1", "Last Imported / ", "Last Edited / ",
                                            "Trash / 1", "Gig / 3", "Empty / ", "Trash / 1"}));
    const QModelIndex first = view.table().model()->index(0, 0, view.table().model()->index(0, 0));
    EXPECT_FALSE(first.data(Qt::DecorationRole).value<QImage>().isNull());
    EXPECT_TRUE(view.footer()->isHidden());

    // Edit adds the new-playlist row after the last playlist.
    view.editAction().trigger();
    EXPECT_EQ(view.rows().last().kind, Kind::NewPlaylist);
    EXPECT_EQ(shownRows(view).last(), "New Playlist / ");
    // The action toggles: triggered again it leaves edit mode, and the extra row goes.
    view.editAction().trigger();
    EXPECT_NE(view.rows().last().kind, Kind::NewPlaylist);
}

// The footer tells how to add the first playlist; in edit mode the new-playlist row
// stands in its place, so the words "Press Edit" go.
TEST_F(PlaylistScreens, TheNoPlaylistsFooterShowsOnlyOutsideEditMode) {
    ASSERT_TRUE(book->deletePlaylist("Gig"));
    ASSERT_TRUE(book->deletePlaylist("Empty"));
    ASSERT_TRUE(book->deletePlaylist("Trash"));
    PlaylistsView& view = tab->playlistsView();
    view.reloadData();
    EXPECT_FALSE(view.footer()->isHidden());
    EXPECT_EQ(view.footer()->toPlainText(), strings.text("NO_PLAYLISTS_WARNING"));

    view.editAction().trigger();
    EXPECT_EQ(view.rows().last().kind, Kind::NewPlaylist);
    EXPECT_TRUE(view.footer()->isHidden());
    view.reloadData();  // as each appearance does
    EXPECT_TRUE(view.footer()->isHidden());

    // The new-playlist row goes with edit mode, and as there is still no playlist the footer comes
    // back without a reload.
    view.editAction().trigger();
    EXPECT_FALSE(view.footer()->isHidden());
}

TEST_F(PlaylistScreens, AUserPlaylistNamedTrashOpensAsThatPlaylist) {
    ASSERT_TRUE(book->trashSong("Solar"));
    PlaylistsView& view = tab->playlistsView();
    view.reloadData();
    // A copy, used again after the pop below. Rows 0 to 3 are the library's lists and 4 to 6 the
    // playlists, so 3 is the trash and 6 the user's "Trash".
    const QList<PlaylistsRow> rows = view.rows();
    // Regression: the row named "Trash" in the Playlists section opened the trash and
    // offered Empty Trash on the user's own songs.
    view.selectRow(rows.at(6));
    PlaylistView* mine = tab->playlistView();
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(mine->dataSource().isTrashPlaylist());
    // What a screen offers depends on its list: the user's playlist can be edited and has no Empty
    // Trash button, while the trash has the button but no edit action.
    EXPECT_EQ(mine->emptyTrashButton(), nullptr);
    ASSERT_NE(mine->editAction(), nullptr);
    EXPECT_EQ(listRows(*mine), QStringList{"1. Doxy"});

    stack->pop();
    view.selectRow(rows.at(3));
    PlaylistView* trash = tab->playlistView();
    ASSERT_NE(trash, nullptr);
    EXPECT_TRUE(trash->dataSource().isTrashPlaylist());
    EXPECT_NE(trash->emptyTrashButton(), nullptr);
    EXPECT_EQ(trash->editAction(), nullptr);
    EXPECT_TRUE(trash->searchField().isHidden());
    EXPECT_EQ(listRows(*trash), QStringList{"Solar"});
}

TEST_F(PlaylistScreens, PlaylistsAreCreatedRenamedMovedByDragAndDeleted) {
    PlaylistsView& view = tab->playlistsView();
    // The new-playlist row exists in edit mode only, where it is the last one.
    view.setEditing(true);
    // The new-playlist row opens the name screen, which makes an empty playlist.
    view.selectRow(view.rows().last());
    auto* screen = window.findChild<PlaylistNameScreen*>();
    ASSERT_NE(screen, nullptr);
    screen->nameField().setText("Encore");
    screen->saveAction();
    EXPECT_EQ(book->playlistNames(), (QStringList{"Gig", "Empty", "Trash", "Encore"}));
    // Four library lists come first, so the fourth playlist is row 7.
    EXPECT_EQ(shownRows(view).at(7), "Encore / ");

    // "Gig" dragged onto "Trash" moves there with its titles.
    const QList<PlaylistsRow> rows = view.rows();
    // Gig is row 4 and "Trash" row 6. The dragged playlist takes the place of the one it is
    // dropped on, and those between move up: Empty, Trash, Gig.
    drag(view.table().viewport(), view.rowRect(rows.at(4)).center(),
         view.rowRect(rows.at(6)).center());
    EXPECT_EQ(book->playlistNames(), (QStringList{"Empty", "Trash", "Gig", "Encore"}));
    // Names and titles are stored apart, so the four songs must have moved along with the name.
    EXPECT_EQ(book->playlist("Gig")->size(), 4);
    // Dropped into the library's lists it goes nowhere.
    drag(view.table().viewport(), view.rowRect(view.rows().at(4)).center(),
         view.rowRect(view.rows().at(1)).center());
    EXPECT_EQ(book->playlistNames(), (QStringList{"Empty", "Trash", "Gig", "Encore"}));

    // An empty playlist goes without asking, 0.35 s later.
    view.deletePlaylistRow(view.rows().at(4));
    EXPECT_TRUE(book->playlistNames().contains("Empty"));
    // Reaches the delay exactly; the check above shows that the playlist is still there until
    // then.
    advance(350);
    EXPECT_EQ(book->playlistNames(), (QStringList{"Trash", "Gig", "Encore"}));

    // One with songs asks: the playlist only, its songs stay.
    view.deletePlaylistRow(view.rows().at(4));
    ASSERT_NE(view.actionSheet(), nullptr);
    EXPECT_EQ(view.actionSheet()->title(), "Delete Playlist");
    // The first choice deletes the playlist alone, here the user's "Trash", whose song Doxy stays
    // out of the real trash.
    view.actionSheet()->dismissWithIndex(0);
    EXPECT_EQ(book->playlistNames(), (QStringList{"Gig", "Encore"}));
    EXPECT_FALSE(book->isTrashed("Doxy"));

    // With its songs: they go to the trash behind the overlay.
    view.deletePlaylistRow(view.rows().at(4));
    ASSERT_NE(view.actionSheet(), nullptr);
    // The second choice trashes the songs as well. Row 4 is now Gig with its four titles.
    view.actionSheet()->dismissWithIndex(1);
    EXPECT_EQ(platform::ProgressOverlay::of(&view).mode(),
              platform::ProgressOverlay::Mode::Progress);
    // The songs are trashed in the background, so the overlay shows progress until the work is
    // done and its outcome delivered.
    settle();
    EXPECT_EQ(book->playlistNames(), QStringList{"Encore"});
    for (const QString title : {"Autumn Leaves", "Cherokee", "Solar", "Evidence"}) {
        EXPECT_TRUE(book->isTrashed(title)) << title.toStdString();
    }
    EXPECT_EQ(platform::ProgressOverlay::of(&view).mode(),
              platform::ProgressOverlay::Mode::Success);
}

// The song screen beside the lists: what it shows, and each time a list lets go of it.
class ShownSong final : public SongDisplay {
public:
    bool showSongFromList(const model::Song& song, SongsDataSource*, ListKind) override {
        shown = song;
        return true;
    }
    std::optional<model::Song> shownSong() const override { return shown; }
    void stopPlayback() override {}
    // Called without a song, the display goes blank; called with one, it keeps what it shows. Both
    // count as letting go.
    void songsLeaveList(const std::optional<model::Song>& song) override {
        ++letGo;
        if (!song) {
            shown.reset();
        }
    }
    std::optional<model::Song> shown;
    int letGo = 0;
};

// A playlist deleted leaves the song screen alone unless it holds the song shown (which
// the screen may be paging through it): an empty playlist, or one of other songs, or
// the playlist and its songs, each deleted with "Solar" on the screen.
TEST_F(PlaylistScreens, ADeletedPlaylistBlanksTheSongScreenOnlyWhenItHeldTheSongShown) {
    // "Other" holds a song that isn't shown and "Solo" holds just the one that is, so the cases
    // differ in whether the deleted list contains Solar.
    ASSERT_TRUE(book->createPlaylist("Other"));
    ASSERT_TRUE(book->addSongToPlaylist("Other", "Doxy"));
    ASSERT_TRUE(book->createPlaylist("Solo"));
    ASSERT_TRUE(book->addSongToPlaylist("Solo", "Solar"));
    ShownSong display;
    PlaylistsView& view = tab->playlistsView();
    view.setSongDisplay(&display);
    view.reloadData();
    // Found afresh for each case, since every deletion shifts the rows. The kind is compared along
    // with the name because a library list may bear the same name as a playlist.
    const auto rowOf = [&view](const QString& name) {
        for (const PlaylistsRow& row : view.rows()) {
            if (row.kind == PlaylistsRow::Kind::Playlist && row.name == name) {
                return row;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return PlaylistsRow{};
    };
    struct Case {
        const char* playlist;
        int choice;  // in the sheet; -1: an empty playlist goes without one
        bool blanks;
    };
    // Gig has to come last: its choice 1 trashes Solar, which would also take it out of Solo. Solo
    // would then be empty and go without the sheet its case waits for.
    for (const Case c : {Case{"Empty", -1, false}, Case{"Other", 0, false}, Case{"Solo", 0, true},
                         Case{"Gig", 1, true}}) {
        SCOPED_TRACE(c.playlist);
        // A case that blanks the display leaves no song behind, so each one starts with Solar
        // shown again and the count at zero.
        display.shown = song("Solar");
        display.letGo = 0;
        view.deletePlaylistRow(rowOf(c.playlist));
        if (c.choice >= 0) {
            ASSERT_NE(view.actionSheet(), nullptr);
            view.actionSheet()->dismissWithIndex(c.choice);
        }
        // Both waits run for every case: the clock brings the delayed deletion of an empty
        // playlist, and settle() the trashing of songs.
        advance(350);
        settle();
        EXPECT_FALSE(book->playlistNames().contains(c.playlist));
        EXPECT_EQ(display.shown.has_value(), !c.blanks);
        // Exactly one call when the song was held; a second would be as wrong as none.
        EXPECT_EQ(display.letGo, c.blanks ? 1 : 0);
    }
}

TEST_F(PlaylistScreens, ThePlaylistsRowsMoveByDragAndGoOrGoToTheTrash) {
    // Without an automatic list the name picks a user playlist; the trash test passes
    // AutomaticList::Trash instead.
    PlaylistView* gig = tab->openList(std::nullopt, "Gig");
    ASSERT_NE(gig, nullptr);
    EXPECT_EQ(listRows(*gig),
              (QStringList{"1. Autumn Leaves", "2. Cherokee", "3. Solar", "4. Evidence"}));
    ASSERT_NE(gig->sortButton(), nullptr);
    ASSERT_NE(gig->shareButton(), nullptr);
    gig->editAction()->trigger();
    ASSERT_TRUE(gig->isEditing());
    // Row 0 dropped on row 2 ends up there: Autumn Leaves becomes third, and Cherokee and Solar
    // move up.
    drag(gig->table().viewport(), rectOfRow(*gig, 0).center(), rectOfRow(*gig, 2).center());
    EXPECT_EQ(book->playlist("Gig"),
              (QStringList{"Cherokee", "Solar", "Autumn Leaves", "Evidence"}));
    // The book has the new order at once, but the numbers in the row texts follow with a delayed
    // reload, so the table is read after the clock has moved.
    advance(300);
    EXPECT_EQ(listRows(*gig),
              (QStringList{"1. Cherokee", "2. Solar", "3. Autumn Leaves", "4. Evidence"}));

    // Removed only, with the switch on Remove: the song stays in the library.
    gig->removeRow(0);
    EXPECT_EQ(book->playlist("Gig"), (QStringList{"Solar", "Autumn Leaves", "Evidence"}));
    EXPECT_FALSE(book->isTrashed("Cherokee"));
    // The switch on Trash: stored for every playlist, and the row's button says so.
    gig->setRemovedSongsGoToTrash(true);
    EXPECT_TRUE(world.defaults().boolForKey(QString(kRemovedSongsToTrashKey)));
    gig->rowMenus().openMenu(gig->table().model()->index(0, 0, gig->table().model()->index(0, 0)));
    ASSERT_NE(gig->rowMenus().trashButton(), nullptr);
    EXPECT_EQ(gig->rowMenus().trashButton()->text(), "Trash");
    // Solar is in row 0 since Cherokee was removed. Going to the trash takes it out of the
    // playlist too.
    gig->rowMenus().trashButton()->click();
    EXPECT_TRUE(book->isTrashed("Solar"));
    EXPECT_EQ(book->playlist("Gig"), (QStringList{"Autumn Leaves", "Evidence"}));
}

TEST_F(PlaylistScreens, TheTrashRestoresOneSongOrAllAndEmpties) {
    for (const QString title : {"Doxy", "Solar", "Cherokee"}) {
        ASSERT_TRUE(book->trashSong(title));
    }
    PlaylistView* trash = tab->openList(AutomaticList::Trash, strings.text("TRASH"));
    ASSERT_NE(trash, nullptr);
    // The trash is listed by title and not by when a song was trashed: Cherokee went in last and
    // stands first.
    EXPECT_EQ(listRows(*trash), (QStringList{"Cherokee", "Doxy", "Solar"}));

    // A click never opens a trashed song: it offers to restore it.
    QSignalSpy opened(trash, &PlaylistView::songOpened);
    trash->selectRow(0);
    EXPECT_EQ(opened.size(), 0);
    ASSERT_NE(trash->alert(), nullptr);
    EXPECT_EQ(trash->alert()->title(), "This song can't be opened because it is in the trash.");
    // Button 1 restores the song, which returns to the main library at once; its row leaves the
    // table later, hence the clock below.
    trash->alert()->dismissWithButtonIndex(1);
    EXPECT_FALSE(book->isTrashed("Cherokee"));
    EXPECT_TRUE(book->mainLibrary().contains("Cherokee"));
    advance(500);
    EXPECT_EQ(listRows(*trash), (QStringList{"Doxy", "Solar"}));

    // Restore All asks, then brings every song back.
    trash->restoreAll();
    ASSERT_NE(trash->actionSheet(), nullptr);
    EXPECT_EQ(trash->actionSheet()->itemTitle(0), "Restore");
    trash->actionSheet()->dismissWithIndex(0);
    // Restoring all runs in the background, so the book and the table are checked once it has
    // settled.
    settle();
    EXPECT_TRUE(book->trashedSongs().isEmpty());
    EXPECT_TRUE(listRows(*trash).isEmpty());

    // Empty Trash deletes for good; on an empty trash it does nothing at all.
    trash->emptyTrash();
    // Nothing to delete means no question: no sheet comes up, and the one from Restore All is
    // gone.
    EXPECT_EQ(trash->actionSheet(), nullptr);
    ASSERT_TRUE(book->trashSong("Evidence"));
    // Evidence was trashed through the book while this screen was open, so the source is read
    // again first and the table filled from it after.
    trash->dataSource().reloadData();
    trash->reload();
    trash->emptyTrash();
    ASSERT_NE(trash->actionSheet(), nullptr);
    EXPECT_EQ(trash->actionSheet()->itemTitle(0), "Empty Trash");
    trash->actionSheet()->dismissWithIndex(0);
    settle();
    // Being trashed leaves a song in the book; emptying the trash takes it out altogether.
    EXPECT_FALSE(book->containsSong("Evidence"));
    EXPECT_TRUE(listRows(*trash).isEmpty());
}

TEST_F(PlaylistScreens, SearchNarrowsAPlaylistAndHidesItsToolbar) {
    PlaylistView* gig = tab->openList(std::nullopt, "Gig");
    ASSERT_NE(gig, nullptr);
    // Lets no time pass, but delivers what opening the screen left pending before the toolbar is
    // looked at.
    advance(0);
    EXPECT_FALSE(stack->isToolbarHidden());
    gig->searchField().setText("so");
    // Typing searches at once. "so" occurs in Solar and in no other title or composer of Gig, and
    // the result is numbered from 1.
    EXPECT_EQ(listRows(*gig), QStringList{"1. Solar"});
    EXPECT_TRUE(stack->isToolbarHidden());
    // Result rows aren't the playlist's rows, so editing is shut off until the field is cleared.
    EXPECT_FALSE(gig->editAction()->isEnabled());
    gig->searchField().clear();
    EXPECT_EQ(listRows(*gig).size(), 4);
    EXPECT_FALSE(stack->isToolbarHidden());
    EXPECT_TRUE(gig->editAction()->isEnabled());
}

TEST_F(PlaylistScreens, SortingAndClearingChangeTheLists) {
    PlaylistView* gig = tab->openList(std::nullopt, "Gig");
    gig->sortAlphabetically();
    EXPECT_EQ(book->playlist("Gig"),
              (QStringList{"Autumn Leaves", "Cherokee", "Evidence", "Solar"}));
    gig->sortRandomly();
    // A shuffle may give any order, even the sorted one, so the test checks just that no title was
    // lost or doubled.
    QStringList shuffled = *book->playlist("Gig");
    shuffled.sort();
    EXPECT_EQ(shuffled, (QStringList{"Autumn Leaves", "Cherokee", "Evidence", "Solar"}));

    book->addToRecentList(::library::RecentList::LastViewed, "Dindi");
    stack->pop();
    PlaylistView* viewed = tab->openList(AutomaticList::LastViewed, strings.text("LAST_VIEWED"));
    ASSERT_NE(viewed->clearAllButton(), nullptr);
    viewed->clearList();
    ASSERT_NE(viewed->actionSheet(), nullptr);
    // Clearing asks first, and the list is emptied once the first choice is taken.
    viewed->actionSheet()->dismissWithIndex(0);
    EXPECT_TRUE(book->recentList(::library::RecentList::LastViewed).isEmpty());
}

}  // namespace
}  // namespace ui::library
