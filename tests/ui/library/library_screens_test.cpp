/*
 * Drives the library screens as a user would, with clicks, keys, drags and sheet choices, and
 * checks the rows shown, the signals sent and the state of the book. One fixture puts a SongsTab
 * and its navigation controller into a real window; the other opens the playlist name screen by
 * itself. Work that the screens put off runs on a manual clock, so a test has to advance that
 * clock before it looks at the refreshed result. Library change notifications are counted, which
 * lets tests check that one user action is announced as one change.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "foundation/clock.h"
#include "foundation/notification_center.h"
#include "library/library_notifications.h"
#include "list_fixture.h"
#include "ui/library/composer_list_source.h"
#include "ui/library/indexed_songs_data_source.h"
#include "ui/library/playlist_name_screen.h"
#include "ui/library/row_menus.h"
#include "ui/library/song_list_model.h"
#include "ui/library/song_row_actions.h"
#include "ui/library/songs_tab.h"
#include "ui/library/songs_table_view.h"
#include "ui/library/title_list_source.h"
#include "ui/library/title_list_view.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/scheduler.h"

namespace ui::library {
namespace {

// The rows a tree of a SongListModel shows: a titled section as "[L]", a row as
// "text / detail".
QStringList shownRows(const QTreeView& table) {
    QStringList out;
    const QAbstractItemModel& model = *table.model();
    for (int section = 0; section < model.rowCount(); ++section) {
        const QModelIndex header = model.index(section, 0);
        // A header that takes no height or has no title is left out, so a list without visible
        // sections yields its rows alone. The rows are read from the model, which means that those
        // scrolled out of view are included as well.
        if (table.visualRect(header).height() > 0 && !header.data().toString().isEmpty()) {
            out.append("[" + header.data().toString() + "]");
        }
        for (int row = 0; row < model.rowCount(header); ++row) {
            const QModelIndex item = model.index(row, 0, header);
            out.append(item.data().toString() + " / " +
                       item.data(SongListModel::kDetailRole).toString());
        }
    }
    return out;
}

QModelIndex rowIndex(const QTreeView& table, int section, int row) {
    const QAbstractItemModel& model = *table.model();
    // The model has two levels, with sections at the top and rows as their children, so the
    // section's index must be passed as the parent.
    return model.index(row, 0, model.index(section, 0));
}

// Shows the songs tab in a window and counts library changes. The scheduler is built from the
// clock and so has to be declared after it. Tests set the change count back to 0 just before the
// action they measure.
class SongsTabScreens : public testing::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        window.resize(420, 640);
        // The tab comes first because the navigation controller is built around its start screen;
        // only then can the tab be attached to that controller.
        tab = std::make_unique<SongsTab>(*book, world.defaults(), strings, scheduler);
        stack = new platform::NavigationController(tab->startScreen(), &window);
        stack->resize(window.size());
        tab->attach(*stack);
        window.show();
        QApplication::processEvents();
        changed =
            center.addObserver(QString::fromLatin1(::library::kLibraryChangedNotification), nullptr,
                               [this](const foundation::Notification&) { ++changes; });
        auto& defaultCenter = foundation::NotificationCenter::defaultCenter();
        // The fixture's own centre and the default one feed the same counter, so a change is
        // counted whichever of the two it is posted to. A test that expects exactly 1 thereby also
        // rules out an announcement on both.
        defaultChanged = defaultCenter.addObserver(
            QString::fromLatin1(::library::kLibraryChangedNotification), nullptr,
            [this](const foundation::Notification&) { ++changes; });
    }
    void TearDown() override {
        defaultChanged = {};
        changed = {};
        // The window owns the stack as its parent and, being declared before the tab, would
        // outlive it. Deleting the stack here makes it go before the tab whose screens it shows.
        delete stack;
        tab.reset();
        book->finishSaves();
    }
    // Runs what the screens scheduled, `ms` on.
    void advance(qint64 ms) {
        // The clock has to move before events are processed, so that work falling due in between
        // can run. With 0 the time stays put and what is already due gets its turn.
        clock.advance(ms);
        QApplication::processEvents();
    }

    foundation::ManualClock clock;
    platform::Scheduler scheduler{clock};
    QWidget window;
    std::unique_ptr<SongsTab> tab;
    platform::NavigationController* stack = nullptr;
    foundation::ObserverToken changed;
    foundation::ObserverToken defaultChanged;
    int changes = 0;
};

TEST_F(SongsTabScreens, EachRootListShowsItsSectionsIndexAndRows) {
    struct Case {
        const char* name;
        RootList list;
        QStringList firstRows;
        QStringList lastRows;
    };
    const Case cases[] = {
        // Where the accented initial sorts depends on the user's language: the title
        // list's end is not checked.
        {"title", RootList::Title, {"[#]", "2 Degrees East / ", "[A]"}, {}},
        // Given name first; no count for one song, a count for two; the two
        // spellings of the unknown composer are two composers.
        {"composer", RootList::Composer, {"[C]"}, {"[P]", "Charlie Parker / "}},
        // Styles are the index's keys ("bossa nova" and "Bossa Nova" are one), and
        // every count shows, also 1.
        {"styles",
         RootList::Styles,
         {"Ballad Even / 1", "Bossa Nova / 3", "Even 8ths / 1"},
         {"Up Tempo Swing / 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sort choice is a number: 2 stands for composers and 3 for styles, and the title list
        // is recognised by asking the helper which list mode 1 means.
        tab->changeSortController(SongsSortHelper::rootListForMode(1) == c.list ? 1
                                  : c.list == RootList::Composer                ? 2
                                                                                : 3);
        QApplication::processEvents();
        EXPECT_EQ(tab->shownRoot(), c.list);
        TitleListView& view = tab->rootView(c.list);
        EXPECT_TRUE(view.isVisible());
        const QStringList rows = shownRows(view.table());
        ASSERT_GE(rows.size(), c.firstRows.size());
        EXPECT_EQ(rows.mid(0, c.firstRows.size()), c.firstRows);
        // An empty list of last rows compares the empty tail with itself, so the title case passes
        // here without checking its end.
        EXPECT_EQ(rows.mid(rows.size() - c.lastRows.size()), c.lastRows);
    }
    // The two spellings of the unknown composer (in either order: they compare
    // equal), then the next letter.
    const QStringList composers = shownRows(tab->rootView(RootList::Composer).table());
    EXPECT_EQ(composers.indexOf("[D]"), 3);
    EXPECT_TRUE(composers.contains("UNKNOWN COMPOSER / "));
    EXPECT_TRUE(composers.contains("Unknown Composer / 2"));
    EXPECT_TRUE(composers.contains("Kenny Dorham / "));
    // The index shows from 10 rows on: the title list has 12 songs, the composer list
    // 10 composers, the styles list 7 styles.
    EXPECT_TRUE(tab->rootView(RootList::Title).sectionIndexShown());
    EXPECT_TRUE(tab->rootView(RootList::Composer).sectionIndexShown());
    // isHidden() asks whether the field itself was hidden. isVisible() would also be false for a
    // field whose list is not on screen, as is the case for the composer list by now.
    EXPECT_TRUE(tab->rootView(RootList::Styles).searchField().isHidden());
    EXPECT_FALSE(tab->rootView(RootList::Composer).searchField().isHidden());
}

TEST_F(SongsTabScreens, TheSortSheetsChoiceReplacesTheStackAndIsStored) {
    EXPECT_EQ(tab->shownRoot(), RootList::Title);
    tab->changeSortController(2);
    // A depth of 1 shows that the composer list took the place of the title list and was not
    // pushed on top of it.
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_EQ(stack->rootScreen(), &tab->rootScreen(RootList::Composer));
    EXPECT_TRUE(stack->isNavigationBarHidden());
    EXPECT_EQ(world.defaults().integerForKey(QString(kSongSortingKey)), 2);
    // The next launch starts with it, and reading it stores nothing more.
    SongsTab next(*book, world.defaults(), strings, scheduler);
    EXPECT_EQ(next.startScreen(), &next.rootScreen(RootList::Composer));
}

TEST_F(SongsTabScreens, ComposerSearchNarrowsAndClearingWhileUnfocusedRestoresTheButtons) {
    tab->changeSortController(2);
    TitleListView& view = tab->rootView(RootList::Composer);
    view.searchField().setFocus();
    QTest::keyClicks(&view.searchField(), "jobim");
    // Both composers contain the typed word: one has three words and is shown as stored, the other
    // has two and is shown given name first. The results carry no section headers.
    EXPECT_EQ(shownRows(view.table()), (QStringList{"Jobim Antonio Carlos / 2", "Tom Jobim / "}));
    EXPECT_FALSE(view.sortButton().isEnabled());
    // Regression: the field cleared without the keyboard (its clear button) left Sort
    // and New disabled.
    view.table().setFocus();
    QApplication::processEvents();
    view.searchField().clear();
    QApplication::processEvents();
    EXPECT_FALSE(view.source().isSearching());
    EXPECT_TRUE(view.sortButton().isEnabled());
    EXPECT_TRUE(view.newSongButton().isEnabled());
    // Section headers contain no " / ", so the filter leaves the composer rows, and all ten must
    // be back.
    EXPECT_EQ(shownRows(view.table()).filter(" / ").size(), 10);
}

TEST_F(SongsTabScreens, AComposersSongsOpenAndPageThroughTheirList) {
    tab->changeSortController(2);
    TitleListView& composers = tab->rootView(RootList::Composer);
    const QStringList rows = shownRows(composers.table());
    const int jobim = int(rows.indexOf("[J]"));
    ASSERT_GE(jobim, 0);
    // The row is found through its section in the model, not through its line in the shown rows,
    // because headers take up lines there too. The position of "J" among the index titles is also
    // the number of its section.
    const auto position = SongListModel::positionOf(composers.table().model()->index(
        0, 0,
        composers.table().model()->index(int(composers.source().sectionIndexTitles().indexOf("J")),
                                         0)));
    ASSERT_TRUE(position);
    composers.selectRow(*position);
    SongsTableView* songs = tab->songsTable();
    ASSERT_NE(songs, nullptr);
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_FALSE(stack->isNavigationBarHidden());
    // Three words are shown as stored.
    EXPECT_EQ(songs->title(), QString("Jobim Antonio Carlos"));
    EXPECT_EQ(shownRows(songs->table()),
              (QStringList{"Dindi / Jobim Antonio Carlos",
                           "Girl From Ipanema, The / Jobim Antonio Carlos"}));

    QSignalSpy opened(tab.get(), &SongsTab::songOpened);
    // The signal carries both the song and the list it was opened from. Row 1 is the last of two,
    // so through that list the previous song is "Dindi" and the next is the song itself.
    songs->selectRow(1);
    ASSERT_EQ(opened.size(), 1);
    const auto song = opened.at(0).at(0).value<model::Song>();
    auto* list = opened.at(0).at(1).value<SongsDataSource*>();
    EXPECT_EQ(song.title, "Girl From Ipanema, The");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->name());
    EXPECT_EQ(list->previousSong(song).title, "Dindi");
    EXPECT_EQ(list->nextSong(song).title, song.title);
    // The row stays plainly marked as the song shown.
    EXPECT_TRUE(songs->table().selectionModel()->isSelected(rowIndex(songs->table(), 0, 1)));

    // Going back keeps the list the song screen pages through.
    stack->pop();
    EXPECT_EQ(list->previousSong(song).title, "Dindi");
}

TEST_F(SongsTabScreens, AStylesRowOpensItsSongsUnderTheIndexKey) {
    tab->changeSortController(3);
    TitleListView& styles = tab->rootView(RootList::Styles);
    // The styles list has a single section without a title, and row 1 follows "Ballad Even".
    styles.selectRow({0, 1});  // "Bossa Nova"
    SongsTableView* songs = tab->songsTable();
    ASSERT_NE(songs, nullptr);
    EXPECT_EQ(songs->title(), "Bossa Nova");
    EXPECT_EQ(songs->dataSource().numberOfRows(0), 3);

    // Regression: the styles list compared a song's raw style with its keys.
    auto& stylesSource = static_cast<StylesSortedByNameDataSource&>(styles.source());
    stylesSource.setCurrentSong(song("blue Bossa"));
    ASSERT_TRUE(stylesSource.currentSongIndexPath());
    // The song's style has to be turned into its index key before it can be found, which leads to
    // the same row 1 that was opened above.
    EXPECT_EQ(stylesSource.currentSongIndexPath()->row, 1);
    stylesSource.setCurrentSong(song("2 Degrees East"));  // "even 8ths"
    ASSERT_TRUE(stylesSource.currentSongIndexPath());
    EXPECT_EQ(*stylesSource.styleAt(stylesSource.currentSongIndexPath()->row), "Even 8ths");
}

TEST_F(SongsTabScreens, TrashFromTheRowMenuTheContextMenuAndTheDeleteKey) {
    TitleListView& titles = tab->rootView(RootList::Title);
    QTreeView& table = titles.table();
    RowMenus* menus = table.findChild<RowMenus*>();
    ASSERT_NE(menus, nullptr);

    // A drag to the left uncovers Trash and More at the row's right end.
    const QModelIndex solar =
        rowIndex(table, int(titles.source().sectionIndexTitles().indexOf("S")), 0);
    ASSERT_EQ(solar.data().toString(), "Solar");
    table.scrollTo(solar);
    const QRect rect = table.visualRect(solar);
    // The press starts right of the row's centre to leave room for the drag, which then goes left
    // in steps of 10 up to 60 pixels. Steps are sent because a single jump would not resemble a
    // real drag.
    const QPoint start = rect.center() + QPoint(100, 0);
    QMouseEvent press(QEvent::MouseButtonPress, start, table.viewport()->mapToGlobal(start),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &press);
    for (int dx = 10; dx <= 60; dx += 10) {
        const QPoint at = start - QPoint(dx, 0);
        // A move event names no button of its own, but the left one must be listed as held down,
        // or the move would not count as a drag. No release is sent: the buttons have to be open
        // already while the mouse is down.
        QMouseEvent move(QEvent::MouseMove, at, table.viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table.viewport(), &move);
    }
    ASSERT_TRUE(menus->isOpen());
    ASSERT_NE(menus->trashButton(), nullptr);
    ASSERT_NE(menus->moreButton(), nullptr);
    EXPECT_EQ(menus->trashButton()->text(), "Trash");
    EXPECT_EQ(menus->moreButton()->text(), "More");
    EXPECT_EQ(menus->trashButton()->width(), menus->moreButton()->width());
    // Over the row's right end (the buttons stand beside the table, over its viewport).
    const QPoint trashAt =
        table.viewport()->mapFromGlobal(menus->trashButton()->mapToGlobal(QPoint(0, 0)));
    EXPECT_GE(trashAt.x(), table.viewport()->width() / 2);
    EXPECT_EQ(trashAt.y(), table.visualRect(solar).top());
    EXPECT_FALSE(table.viewport()->isAncestorOf(menus->trashButton()));
    changes = 0;
    menus->trashButton()->click();
    EXPECT_TRUE(book->isTrashed("Solar"));
    EXPECT_GT(changes, 0);
    // The book has changed at once, but the list is refreshed by scheduled work, so without this
    // step the old row could still be shown.
    advance(0);
    EXPECT_FALSE(shownRows(table).contains("Solar / "));

    // The menu's Trash needs no word (its item said it); nothing is shown.
    EXPECT_FALSE(ui::platform::ProgressOverlay::of(&titles).isVisible());
    // The Delete key trashes the current row, and says where the song went.
    const QModelIndex first = rowIndex(table, 1, 0);
    ASSERT_EQ(first.data().toString(), "2 Degrees East");
    table.setCurrentIndex(first);
    QTest::keyClick(&table, Qt::Key_Delete);
    EXPECT_TRUE(book->isTrashed("2 Degrees East"));
    const ui::platform::ProgressOverlay& told = ui::platform::ProgressOverlay::of(&titles);
    EXPECT_TRUE(told.isVisible());
    EXPECT_EQ(told.status(), "“2 Degrees East” is in the Trash.");

    // While a search shows results no row offers a menu.
    titles.searchField().setFocus();
    QTest::keyClicks(&titles.searchField(), "doxy");
    // The search results stand in section 0, unlike the full list above. The row is made current
    // so that the key has something it could act on, and the song must still stay out of the
    // trash.
    table.setCurrentIndex(rowIndex(table, 0, 0));
    QTest::keyClick(&table, Qt::Key_Delete);
    EXPECT_FALSE(book->isTrashed("Doxy"));
}

TEST_F(SongsTabScreens, MoreAddsToAPlaylistOnceAndOffersANewOne) {
    ASSERT_TRUE(book->createPlaylist("Gig"));
    SongRowActions& actions = tab->rowActions();
    TitleListView& titles = tab->rootView(RootList::Title);
    actions.showMore(song("Dindi"), &tab->titleSource(), titles.table().viewport(),
                     QRect(0, 0, 100, 44));
    platform::ActionSheet* more = actions.actionSheet();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->title(), "Dindi");
    QStringList items;
    for (int i = 0; i < more->itemCount(); ++i) {
        items.append(more->itemTitle(i));
    }
    EXPECT_EQ(items, (QStringList{"Add to Playlist", "Share", "Edit", "Duplicate", "Cancel"}));
    more->dismissWithIndex(0);
    // Choosing "Add to Playlist" does not open the second sheet at once; it is scheduled. The
    // check further down that the two pointers differ makes sure that the new sheet is the one
    // examined.
    advance(0);
    platform::ActionSheet* playlists = actions.actionSheet();
    ASSERT_NE(playlists, nullptr);
    ASSERT_NE(playlists, more);
    EXPECT_EQ(playlists->title(), "Dindi\nAdd to Playlist");
    ASSERT_EQ(playlists->itemCount(), 3);
    EXPECT_EQ(playlists->itemTitle(1), "+ New Playlist");
    changes = 0;
    // The playlists come before "+ New Playlist", so index 0 is "Gig", the one playlist there is.
    playlists->dismissWithIndex(0);
    EXPECT_EQ(book->playlist("Gig"), QStringList{"Dindi"});
    EXPECT_EQ(changes, 1) << "the entry and its settings are one change";
    auto& overlay = platform::ProgressOverlay::of(&titles);
    EXPECT_EQ(overlay.mode(), platform::ProgressOverlay::Mode::Success);
    EXPECT_EQ(overlay.status(), "Dindi\n↓\nGig");
    // A second time: the error mark, the playlist as it was.
    actions.addSongToPlaylistAtIndex(0);
    // No song is named in the call: the actions still hold "Dindi" from the sheet. As the playlist
    // already has it, adding is refused and the entry does not appear twice.
    EXPECT_EQ(overlay.mode(), platform::ProgressOverlay::Mode::Error);
    EXPECT_EQ(overlay.status(), "The song is already in this playlist.");
    EXPECT_EQ(book->playlist("Gig"), QStringList{"Dindi"});

    // Edit and duplicate ask for the editor; the duplicate under a free title.
    QSignalSpy edit(tab.get(), &SongsTab::editRequested);
    actions.editSong(song("Dindi"), &tab->titleSource(), false);
    actions.editSong(song("Dindi"), &tab->titleSource(), true);
    // Both calls ask for the editor and differ in the last argument. For a duplicate the title
    // "Dindi" is taken, so the song arrives as "Dindi 1" and the signal's second value is true.
    ASSERT_EQ(edit.size(), 2);
    EXPECT_EQ(edit.at(0).at(0).value<model::Song>().title, "Dindi");
    EXPECT_FALSE(edit.at(0).at(1).toBool());
    EXPECT_EQ(edit.at(1).at(0).value<model::Song>().title, "Dindi 1");
    EXPECT_TRUE(edit.at(1).at(1).toBool());
}

TEST_F(SongsTabScreens, WithoutPlaylistsTheNewPlaylistScreenMakesOneHoldingTheSong) {
    SongRowActions& actions = tab->rowActions();
    TitleListView& titles = tab->rootView(RootList::Title);
    // This book has no playlists, so there is nothing to choose from and the name screen opens
    // straight away, without a sheet.
    actions.addSongToPlaylist(song("Solar"), titles.table().viewport(), QRect());
    auto* screen = window.findChild<PlaylistNameScreen*>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), "New Playlist");
    // The sheet is the active window, as on the desktop.
    QApplication::setActiveWindow(screen->window());
    screen->nameField().setFocus();
    QTest::keyClicks(&screen->nameField(), "  Friday  ");
    // The blanks stay in the field while typing and are trimmed on saving, so the playlist is
    // stored as "Friday".
    EXPECT_EQ(screen->nameField().text(), "  Friday  ");
    QSignalSpy returned(screen, &PlaylistNameScreen::nameReturned);
    changes = 0;
    QTest::keyClick(&screen->nameField(), Qt::Key_Return);
    EXPECT_EQ(returned.size(), 1);
    EXPECT_EQ(book->playlistNames(), QStringList{"Friday"});
    EXPECT_EQ(book->playlist("Friday"), QStringList{"Solar"});
    EXPECT_EQ(changes, 1) << "the playlist, its entry and the settings are one change";
}

TEST_F(SongsTabScreens, LibraryChangesReachTheListsOnScreen) {
    TitleListView& titles = tab->rootView(RootList::Title);
    ASSERT_TRUE(shownRows(titles.table()).contains("Doxy / "));
    // A change made elsewhere (the song screen's trash) announces itself.
    changes = 0;
    // This goes to the book directly, past the tab's own actions. The announcement is counted at
    // once, while the list on screen changes only after the reload and the advance below.
    ASSERT_TRUE(book->trashSong("Doxy"));
    EXPECT_EQ(changes, 1);
    tab->reloadLists();
    tab->reloadLists();  // a burst reads the library once
    advance(0);
    EXPECT_FALSE(shownRows(titles.table()).contains("Doxy / "));
}

TEST_F(SongsTabScreens, TheNewSongSheetOffersTheTemplates) {
    QSignalSpy requested(tab.get(), &SongsTab::newSongRequested);
    TitleListView& titles = tab->rootView(RootList::Title);
    titles.newSongButton().click();
    auto* sheet = tab->findChild<platform::ActionSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "New Song");
    EXPECT_EQ(sheet->itemCount(), 6);
    // Index 1 is the second of the six items; choosing it must send one request, with the
    // template's text as its first value.
    sheet->dismissWithIndex(1);
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString().size(), 155);
}

TEST(PlaylistNames, CleanedAsTheyWillBeSaved) {
    struct Case {
        const char* name;
        QString typed;
        QString saved;
    };
    const QString sixtyA(60, QLatin1Char('a'));
    const QString cases75(75, QLatin1Char('b'));
    // A character of two units straddling unit 60 stays whole.
    const QString straddle = QString(59, QLatin1Char('c')) + QString::fromUcs4(U"\U00020000") + "d";
    // The limit is 60 UTF-16 units, but a character is not cut in two. In the last case 59 letters
    // and a pair make 61 units, so the pair stays whole and "d" goes. The combining mark likewise
    // brings its case to 61. Dropping an emoji leaves the blanks on both sides of it, hence the
    // two in "Jam  Night".
    const Case cases[] = {
        {"blanks trimmed", "  Gig  ", "Gig"},
        {"only blanks", "    ", ""},
        {"emoji dropped", QString::fromUcs4(U"Jam \u2600 Night"), "Jam  Night"},
        {"only emoji", QString::fromUcs4(U"\U0001F3B5"), ""},
        {"sixty kept", sixtyA, sixtyA},
        {"seventy-five cut", cases75, QString(60, QLatin1Char('b'))},
        {"a combining mark stays with its letter",
         QString(59, QLatin1Char('e')) + QString::fromUtf8("e\u0301") + "x",
         QString(59, QLatin1Char('e')) + QString::fromUtf8("e\u0301")},
        {"surrogates not split", straddle, straddle.left(61)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cleanedPlaylistName(c.typed), c.saved);
    }
}

// Holds two playlists and a bare window for the name screen to open on, without the songs tab.
class NameScreens : public testing::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        ASSERT_TRUE(book->createPlaylist("Gig"));
        ASSERT_TRUE(book->createPlaylist("Jam"));
        window.resize(600, 700);
        window.show();
    }
    void TearDown() override { book->finishSaves(); }
    QWidget window;
};

TEST_F(NameScreens, NewAndRenameFollowTheRules) {
    struct Case {
        const char* name;
        PlaylistNameScreen::Mode mode;
        QString typed;
        QStringList namesAfter;
        bool staysOpen;
    };
    // Names are compared exactly, so "gig" can stand beside "Gig". Renaming a playlist to its own
    // name is no conflict, and a renamed playlist keeps its place in the order. A name of blanks
    // closes the screen without creating anything.
    const Case cases[] = {
        {"new, trimmed",
         PlaylistNameScreen::Mode::NewPlaylist,
         "  Set 2 ",
         {"Gig", "Jam", "Set 2"},
         false},
        {"new, in use", PlaylistNameScreen::Mode::NewPlaylist, "Gig", {"Gig", "Jam"}, true},
        {"new, other case accepted",
         PlaylistNameScreen::Mode::NewPlaylist,
         "gig",
         {"Gig", "Jam", "gig"},
         false},
        {"new, like an automatic list",
         PlaylistNameScreen::Mode::NewPlaylist,
         "Trash",
         {"Gig", "Jam", "Trash"},
         false},
        {"new, empty closes", PlaylistNameScreen::Mode::NewPlaylist, "   ", {"Gig", "Jam"}, false},
        {"rename", PlaylistNameScreen::Mode::Rename, "Late Gig", {"Late Gig", "Jam"}, false},
        {"rename to itself", PlaylistNameScreen::Mode::Rename, "Gig", {"Gig", "Jam"}, false},
        {"rename to another's name", PlaylistNameScreen::Mode::Rename, "Jam", {"Gig", "Jam"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the two playlists.
        for (const QString& name : book->playlistNames()) {
            book->deletePlaylist(name);
        }
        // The order matters, since the names are compared as an ordered list. Clearing first keeps
        // a playlist made by one case from counting as in use in the next.
        book->createPlaylist("Gig");
        book->createPlaylist("Jam");
        auto* screen = c.mode == PlaylistNameScreen::Mode::NewPlaylist
                           ? PlaylistNameScreen::presentNewPlaylist(
                                 &window, *book, strings, PlaylistNameScreen::Creation::ByScreen)
                           : PlaylistNameScreen::presentRename(&window, *book, strings, "Gig");
        QSignalSpy finished(screen, &PlaylistNameScreen::finished);
        screen->nameField().setText(c.typed);
        screen->saveAction();
        EXPECT_EQ(book->playlistNames(), c.namesAfter);
        // The finished signal stands for the screen closing: a refused name must not send it, and
        // an accepted or empty one sends it exactly once.
        EXPECT_EQ(finished.size(), c.staysOpen ? 0 : 1);
        if (c.staysOpen) {
            auto& overlay = platform::ProgressOverlay::of(screen);
            EXPECT_EQ(overlay.mode(), platform::ProgressOverlay::Mode::Error);
            // One text for a playlist name and a song title alike.
            EXPECT_EQ(overlay.status(), "This name is already in use");
            // A refused name leaves the screen open, so it is closed here before the next case
            // presents its own.
            screen->cancelAction();
        }
        QApplication::processEvents();
    }
    // Cancel never changes the library.
    auto* screen = PlaylistNameScreen::presentNewPlaylist(&window, *book, strings,
                                                          PlaylistNameScreen::Creation::ByScreen);
    screen->nameField().setText("Never");
    screen->cancelAction();
    EXPECT_FALSE(book->playlistNames().contains("Never"));
}

}  // namespace
}  // namespace ui::library
