/*
 * Checks the source behind one list of songs, a user playlist or an automatic list such as the
 * trash: its rows, paging, search and edits. A test opens a source on the fixture's song book, by
 * display name or by the row's own factory, acts on it and compares it with what the book then
 * holds. Edits run both ways: one made through the source must reach the book, and one made on the
 * book shows in the source after reloadData(). The fixture also records the table changes a source
 * announces, since a table relies on them to stay in step.
 */
#include "ui/library/playlist_data_source.h"
#include "list_fixture.h"

namespace ui::library {
namespace {

// A player setting kept per song and per playlist. The removal tests set it to see whose settings
// go along with the song.
const QString kTempo = "ZVB_PLAYER_PERSISTENCE_TEMPO";

// Gives the book four user playlists. One is named "Trash" like the library's own trash, and
// "Cherokee" stands in both Gig and Jam, so a change that reaches the wrong list shows up.
class PlaylistSource : public testing::ListFixture {
protected:
    void SetUp() override {
        // Must be stored before ListFixture::SetUp opens the book over it.
        world.store("PLAYLIST_NAMES", QStringList{"Gig", "Empty", "Trash", "Jam"});
        // Paired with the names by position: the fourth entry holds the titles of "Jam", the
        // fourth name.
        world.store("PLAYLISTS_ARRAY",
                    QVariantList{QStringList{"Autumn Leaves", "Cherokee", "Solar", "Evidence"},
                                 QStringList{}, QStringList{"Doxy"},
                                 QStringList{"Cherokee", "Blues For Alice"}});
        ListFixture::SetUp();
    }
    // Opens by display name, the way that lets an automatic list win over a user playlist of the
    // same name. The source is given the current *book, so a test that reopens the book does so
    // before calling this.
    std::unique_ptr<PlaylistDataSource> open(const QString& key) {
        auto source = std::make_unique<PlaylistDataSource>(
            ListServices{*book, world.defaults(), center, strings}, key);
        // Connected once the source is built, so the record holds nothing from its constructor.
        // The lambda keeps `this`, which outlives the sources because they are locals of the test
        // body.
        QObject::connect(source.get(), &PlaylistDataSource::tableChanged,
                         [this](TableChange change, int row) {
                             changes.append({change, row});
                         });
        return source;
    }
    QStringList playlist(const QString& name) const {
        return book->playlist(name).value_or(QStringList{"<none>"});
    }
    // Changes in the order they were announced, with the row they concern, or -1 where the whole
    // table is meant. Tests clear it just before the step they check.
    QList<QPair<TableChange, int>> changes;
};

TEST_F(PlaylistSource, UserPlaylistRowsAreNumbered) {
    auto gig = open("Gig");
    // Composers are filed family name first and shown the other way round: "Kosma Joseph" becomes
    // "Joseph Kosma", while the single word "Monk" stays. Solar is filed under "Composer Unknown",
    // which is shown as an empty detail.
    EXPECT_EQ(rows(*gig), (QStringList{"1. Autumn Leaves / Joseph Kosma", "2. Cherokee / Ray Noble",
                                       "3. Solar / ", "4. Evidence / Monk"}));
    EXPECT_EQ(gig->name(), "Gig");
    EXPECT_EQ(gig->navigationBarName(), "Gig");
    EXPECT_EQ(gig->playlistIndex(), 0);
    // The index is the position among the stored names, so the fourth, "Jam", is 3.
    EXPECT_EQ(open("Jam")->playlistIndex(), 3);
    EXPECT_FALSE(gig->isAutomaticPlaylist());
    EXPECT_FALSE(gig->footerText());
    EXPECT_EQ(gig->songForIndexPath({0, 3})->title, "Evidence");
    // Four songs fill rows 0 to 3; the row after the last yields no song.
    EXPECT_FALSE(gig->songForIndexPath({0, 4}));
    for (const ListOperation op : {ListOperation::Name, ListOperation::ReloadData,
                                   ListOperation::PlaylistIndex, ListOperation::IsSearching}) {
        EXPECT_TRUE(gig->supports(op));
    }
    EXPECT_FALSE(gig->supports(ListOperation::SetCurrentSong));
}

TEST_F(PlaylistSource, EmptyAndUnknownPlaylists) {
    auto empty = open("Empty");
    EXPECT_EQ(empty->numberOfRows(0), 0);
    EXPECT_EQ(empty->footerText(), strings.text("EMPTY_PLAYLIST_WARNING"));
    // Had the lookup merely handed back its key, the comparison above would still pass; this one
    // would not.
    EXPECT_NE(*empty->footerText(), "EMPTY_PLAYLIST_WARNING");

    changes.clear();
    // A name that no list bears still gives a usable source. It has no rows and no footer, unlike
    // a playlist that exists but is empty, and paging hands back the song it was given.
    auto gone = open("Renamed Meanwhile");
    EXPECT_EQ(gone->numberOfRows(0), 0);
    EXPECT_FALSE(gone->footerText());
    EXPECT_EQ(gone->nextSong(song("Solar")).title, "Solar");
    gone->reloadData();
    EXPECT_TRUE(changes.isEmpty());  // no table is reloaded for a list that is not there
}

TEST_F(PlaylistSource, AutomaticListsByTheirDisplayNames) {
    book->addToRecentList(::library::RecentList::LastViewed, "Doxy");
    book->addToRecentList(::library::RecentList::LastViewed, "Solar");
    book->addToRecentList(::library::RecentList::LastEdited, "Evidence");
    ASSERT_TRUE(book->trashSong("Cherokee"));
    ASSERT_TRUE(book->trashSong("Blues For Alice"));

    auto viewed = open(strings.text("LAST_VIEWED"));
    EXPECT_EQ(strings.text("LAST_VIEWED"), "Last Viewed");
    EXPECT_TRUE(viewed->isAutomaticPlaylist());
    EXPECT_FALSE(viewed->isTrashPlaylist());
    // The song viewed last comes first: Doxy was added before Solar, so Solar leads.
    EXPECT_EQ(rows(*viewed), (QStringList{"Solar / ", "Doxy / "}));  // unnumbered
    EXPECT_EQ(viewed->name(), "Last Viewed");
    EXPECT_FALSE(viewed->canEditRow(0));
    EXPECT_EQ(rows(*open(strings.text("LAST_EDITED"))), QStringList{"Evidence / Monk"});
    EXPECT_EQ(open(strings.text("LAST_IMPORTED"))->numberOfRows(0), 0);
    // Having no songs doesn't bring up the footer here; the empty user playlist "Empty" does show
    // one.
    EXPECT_FALSE(open(strings.text("LAST_IMPORTED"))->footerText());

    // The user's playlist named "Trash" opens as the trash.
    auto trash = open("Trash");
    EXPECT_TRUE(trash->isTrashPlaylist());
    EXPECT_EQ(rows(*trash),
              (QStringList{"Blues For Alice / Charlie Parker", "Cherokee / Ray Noble"}));
}

// Regression: the playlists screen opened a row by its name, so the user's playlist
// "Trash" opened as the trash and offered Empty Trash on the user's own songs. A row
// opens its own list.
TEST_F(PlaylistSource, ListsOpenedByTheirRowAreNeverMistakenForEachOther) {
    // With Cherokee trashed, the two lists named "Trash" differ in content: the user's holds Doxy
    // and the library's holds Cherokee.
    ASSERT_TRUE(book->trashSong("Cherokee"));
    ListServices services{*book, world.defaults(), center, strings};
    auto mine = PlaylistDataSource::userPlaylist(services, "Trash");
    EXPECT_FALSE(mine->isAutomaticPlaylist());
    EXPECT_FALSE(mine->isTrashPlaylist());
    EXPECT_EQ(rows(*mine), QStringList{"1. Doxy / "});
    EXPECT_TRUE(mine->canEditRow(0));
    // What a source was opened as has to survive a reload. Looking the list up by name again would
    // turn this one into the trash.
    mine->reloadData();
    EXPECT_FALSE(mine->isTrashPlaylist());

    auto trash = PlaylistDataSource::automaticList(services, AutomaticList::Trash);
    EXPECT_TRUE(trash->isTrashPlaylist());
    EXPECT_EQ(trash->name(), "Trash");
    EXPECT_EQ(rows(*trash), QStringList{"Cherokee / Ray Noble"});
}

TEST_F(PlaylistSource, PagingThroughTheListAndItsEnds) {
    auto gig = open("Gig");
    struct Case {
        QString from, next, previous;
    };
    // Paging stops at the ends instead of wrapping: after Evidence comes Evidence, and before
    // Autumn Leaves comes Autumn Leaves. Doxy counts as row 0, so the next song is row 1,
    // Cherokee, while the previous one is Doxy itself.
    for (const Case& c :
         {Case{"Autumn Leaves", "Cherokee", "Autumn Leaves"}, Case{"Solar", "Evidence", "Cherokee"},
          Case{"Evidence", "Evidence", "Solar"},
          // Not in the list: taken as standing first.
          Case{"Doxy", "Cherokee", "Doxy"}}) {
        SCOPED_TRACE(c.from.toStdString());
        EXPECT_EQ(gig->nextSong(song(c.from)).title, c.next);
        EXPECT_EQ(gig->previousSong(song(c.from)).title, c.previous);
    }
    auto jam = open("Jam");
    // Trashing takes Cherokee out of Jam as well. After the reload one song is left, which is then
    // its own next and previous.
    ASSERT_TRUE(book->trashSong("Cherokee"));
    jam->reloadData();
    EXPECT_EQ(rows(*jam), QStringList{"1. Blues For Alice / Charlie Parker"});
    EXPECT_EQ(jam->nextSong(song("Blues For Alice")).title, "Blues For Alice");
    EXPECT_EQ(jam->previousSong(song("Blues For Alice")).title, "Blues For Alice");
}

TEST_F(PlaylistSource, SearchByWordsInAnyOrder) {
    // Puts the whole library into one playlist so that all twelve records can be searched, then
    // reopens the book over the new store before a source is opened on it.
    world.store("PLAYLIST_NAMES", QStringList{"All"});
    world.store("PLAYLISTS_ARRAY", QVariantList{book->mainLibrary()});
    book = world.open();
    auto all = open("All");
    ASSERT_EQ(all->numberOfRows(0), 12);
    struct Case {
        QString query;
        QStringList found;
    };
    // A song is found when every word of the query occurs in its title or its composer, in any
    // order and any case. "carlos girl" takes one word from each. "unknown" also finds 2 Degrees
    // East, whose empty composer was filed as "Composer Unknown", although rows show no composer
    // for such songs.
    const Case cases[] = {
        {"", {}},
        {"   ", titles(all->songsList())},  // blanks only: empty words find everything
        {"jobim", {"Girl From Ipanema, The", "Dindi", "Águas De Março"}},
        {"the girl", {"Girl From Ipanema, The"}},  // article in front
        {"carlos girl", {"Girl From Ipanema, The"}},
        {"girl carlos", {"Girl From Ipanema, The"}},
        {"kenny blue", {"blue Bossa"}},
        {"BLUE", {"blue Bossa", "Blues For Alice"}},
        {"unknown", {"2 Degrees East", "Solar", "Doxy"}},
        {"tom jobim", {"Águas De Março"}},
        {"joseph kosma", {"Autumn Leaves"}},  // composer given name first
        {"kosma joseph", {"Autumn Leaves"}},
        {"águas", {"Águas De Março"}},
        {"blue  alice", {"Blues For Alice"}},  // two blanks: an empty word
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        all->buildSearchArrayFrom(c.query);
        QStringList found = titles(all->searchList());
        QStringList expected = c.found;
        // Both sides are sorted, so this fixes which songs are found but not their order.
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected);
    }
}

TEST_F(PlaylistSource, SearchResultsAreNumberedAndPagedOnTheirOwn) {
    auto gig = open("Gig");
    // searchTextDidChange turns searching on, and the string passed to
    // shouldReloadTableForSearchString decides the results: after "o" here, the list is still the
    // one for "e".
    gig->searchTextDidChange("o");
    EXPECT_TRUE(gig->isSearching());
    EXPECT_TRUE(gig->shouldReloadTableForSearchString("e"));
    // "e" is in Autumn Leaves, Cherokee and Evidence, and in Solar's composer.
    ASSERT_EQ(titles(gig->searchList()),
              (QStringList{"Autumn Leaves", "Cherokee", "Solar", "Evidence"}));
    gig->shouldReloadTableForSearchString("ee");
    // While searching, the source's rows are the results, numbered from 1: Cherokee is row 2 in
    // Gig but shows as "1.". A word also matches inside another, as "ee" does at the end of
    // Cherokee.
    EXPECT_EQ(rows(*gig), (QStringList{"1. Cherokee / Ray Noble"}));
    gig->shouldReloadTableForSearchString("s");
    EXPECT_EQ(rows(*gig), (QStringList{"1. Autumn Leaves / Joseph Kosma", "2. Solar / "}));
    EXPECT_EQ(gig->songForIndexPath({0, 1})->title, "Solar");
    EXPECT_FALSE(gig->songForIndexPath({0, 2}));
    // Paging follows the results as well. Cherokee comes next in the playlist, but it has no "s",
    // so Solar is next.
    EXPECT_EQ(gig->nextSong(song("Autumn Leaves")).title, "Solar");
    EXPECT_EQ(gig->nextSong(song("Solar")).title, "Solar");
    EXPECT_EQ(gig->previousSong(song("Solar")).title, "Autumn Leaves");
    // Result rows don't line up with playlist rows: row 1 is Solar here and Cherokee in Gig.
    // Moving and removing by row therefore do nothing during a search.
    EXPECT_FALSE(gig->canEditRow(0));
    gig->moveRow(0, 1);
    gig->removeRow(0);
    EXPECT_EQ(playlist("Gig"), (QStringList{"Autumn Leaves", "Cherokee", "Solar", "Evidence"}));

    // A search without results pages through the whole list.
    gig->shouldReloadTableForSearchString("zzz");
    EXPECT_EQ(gig->numberOfRows(0), 0);
    EXPECT_EQ(gig->nextSong(song("Autumn Leaves")).title, "Cherokee");

    changes.clear();
    // Emptying the text ends the search: all four rows are back, and a reload of the whole list is
    // announced.
    gig->searchTextDidChange("");
    EXPECT_FALSE(gig->isSearching());
    EXPECT_EQ(gig->numberOfRows(0), 4);
    EXPECT_TRUE(changes.contains(QPair{TableChange::ReloadList, -1}));

    gig->searchTextDidChange("a");
    gig->shouldReloadTableForSearchString("a");
    // Ending the search has to drop the results too, so that paging goes by the playlist again.
    gig->searchDidEnd();
    EXPECT_FALSE(gig->isSearching());
    EXPECT_TRUE(gig->searchList().isEmpty());
    EXPECT_EQ(gig->nextSong(song("Autumn Leaves")).title, "Cherokee");
}

TEST_F(PlaylistSource, ReloadingWhileSearchingKeepsTheResultsCurrent) {
    auto gig = open("Gig");
    gig->searchTextDidChange("s");
    gig->shouldReloadTableForSearchString("s");
    // Trashed through the book, so the source learns of it at the reload, which runs the search
    // for "s" again over what is left of Gig.
    ASSERT_TRUE(book->trashSong("Solar"));
    changes.clear();
    gig->reloadData();
    EXPECT_EQ(titles(gig->searchList()), QStringList{"Autumn Leaves"});
    // The whole record is compared: while searching, a reload announces the results table and not
    // the list's.
    EXPECT_EQ(changes, (QList<QPair<TableChange, int>>{{TableChange::ReloadSearchResults, -1}}));
}

TEST_F(PlaylistSource, MovingRowsReordersThePlaylist) {
    auto gig = open("Gig");
    changes.clear();
    // The second number is the row the song ends up in. Evidence goes from 3 to 0 and pushes the
    // others down; below, Autumn Leaves goes from 1 to 2 and changes places with Cherokee.
    gig->moveRow(3, 0);
    EXPECT_EQ(playlist("Gig"), (QStringList{"Evidence", "Autumn Leaves", "Cherokee", "Solar"}));
    EXPECT_EQ(titles(gig->songsList()), playlist("Gig"));
    // Row texts carry their numbers, so a move leaves them out of date until the list is reloaded.
    EXPECT_EQ(changes, (QList<QPair<TableChange, int>>{{TableChange::ReloadListLater, -1}}));
    gig->moveRow(1, 2);
    EXPECT_EQ(playlist("Gig"), (QStringList{"Evidence", "Cherokee", "Autumn Leaves", "Solar"}));
    // Outside the list nothing moves.
    gig->moveRow(0, 4);
    // Both ends are checked: row 4 is one past the last of four, and -1 lies before the first.
    gig->moveRow(-1, 0);
    EXPECT_EQ(titles(gig->songsList()), playlist("Gig"));
    EXPECT_EQ(playlist("Jam"), (QStringList{"Cherokee", "Blues For Alice"}));
}

TEST_F(PlaylistSource, RemovingARowTakesTheSongAndItsSettingsOutOfThatListOnly) {
    // The same song gets a different tempo in two playlists, so dropping the setting in one can be
    // told from dropping it in both.
    book->setPlayerSetting(kTempo, "90", "Cherokee", "Gig");
    book->setPlayerSetting(kTempo, "80", "Cherokee", "Jam");
    auto gig = open("Gig");
    changes.clear();
    gig->removeRow(1);
    EXPECT_EQ(playlist("Gig"), (QStringList{"Autumn Leaves", "Solar", "Evidence"}));
    EXPECT_EQ(rows(*gig), (QStringList{"1. Autumn Leaves / Joseph Kosma", "2. Solar / ",
                                       "3. Evidence / Monk"}));
    EXPECT_FALSE(book->playerSetting(kTempo, "Cherokee", "Gig"));
    EXPECT_EQ(book->playerSetting(kTempo, "Cherokee", "Jam"), "80");
    EXPECT_FALSE(book->isTrashed("Cherokee"));
    // The order counts: the table first hears which row went, then that the source is to be
    // reloaded later.
    EXPECT_EQ(changes, (QList<QPair<TableChange, int>>{{TableChange::DeleteListRow, 1},
                                                       {TableChange::ReloadSourceLater, -1}}));
    gig->removeRow(3);  // past the end: nothing
    EXPECT_EQ(playlist("Gig").size(), 3);
}

TEST_F(PlaylistSource, RemovingToTheTrashTakesTheSongOutOfEveryList) {
    // With this switch on, removing a row trashes the song instead of just taking it out of the
    // list, and a trashed song leaves Gig as well as Jam.
    world.store(QString(kRemovedSongsToTrashKey), true);
    auto jam = open("Jam");
    jam->removeRow(0);
    EXPECT_TRUE(book->isTrashed("Cherokee"));
    EXPECT_EQ(playlist("Gig"), (QStringList{"Autumn Leaves", "Solar", "Evidence"}));
    // Blues For Alice has moved up to row 0, so the same call now empties the playlist and its
    // footer appears.
    jam->removeRow(0);
    jam->reloadData();  // as the screen does 0.3 s later
    EXPECT_EQ(playlist("Jam"), QStringList{});
    EXPECT_EQ(jam->numberOfRows(0), 0);
    EXPECT_EQ(jam->footerText(), strings.text("EMPTY_PLAYLIST_WARNING"));
}

TEST_F(PlaylistSource, DuplicateTitlesGoByTheirRow) {
    // Adds a second Cherokee at the end, making Jam Cherokee, Blues For Alice, Cherokee. Removing
    // row 2 must spare the copy in row 0; going by title could take the wrong one.
    ASSERT_TRUE(book->addSongToPlaylist("Jam", "Cherokee"));
    auto jam = open("Jam");
    ASSERT_EQ(jam->numberOfRows(0), 3);
    jam->removeRow(2);
    EXPECT_EQ(playlist("Jam"), (QStringList{"Cherokee", "Blues For Alice"}));
    ASSERT_TRUE(book->addSongToPlaylist("Jam", "Cherokee"));
    jam->reloadData();
    // Removal by song has no row to go by and takes both copies, rows 0 and 2.
    jam->removeSongFromCurrentPlaylist(song("Cherokee"));
    EXPECT_EQ(playlist("Jam"), QStringList{"Blues For Alice"});
    EXPECT_EQ(rows(*jam), QStringList{"1. Blues For Alice / Charlie Parker"});
}

TEST_F(PlaylistSource, RemovingTheShownSong) {
    book->setPlayerSetting(kTempo, "90", "Solar", "Gig");
    auto gig = open("Gig");
    changes.clear();
    gig->removeSongFromCurrentPlaylist(song("Solar"));
    EXPECT_EQ(playlist("Gig"), (QStringList{"Autumn Leaves", "Cherokee", "Evidence"}));
    EXPECT_EQ(titles(gig->songsList()), playlist("Gig"));
    EXPECT_FALSE(book->playerSetting(kTempo, "Solar", "Gig"));
    EXPECT_FALSE(book->isTrashed("Solar"));
    // Solar stood in row 2. Checking the first and last change leaves open what is announced in
    // between.
    EXPECT_EQ(changes.first(), (QPair{TableChange::DeleteListRow, 2}));
    EXPECT_EQ(changes.last(), (QPair{TableChange::ReloadListLater, -1}));

    // A song the list does not hold takes no row away.
    gig->removeSongFromCurrentPlaylist(song("Doxy"));
    EXPECT_EQ(gig->numberOfRows(0), 3);
    // The user's own playlist "Trash" does hold Doxy and must keep it, since the removal concerns
    // Gig alone.
    EXPECT_EQ(playlist("Trash"), QStringList{"Doxy"});

    // While searching the results lose the row too.
    gig->searchTextDidChange("e");
    gig->shouldReloadTableForSearchString("e");
    changes.clear();
    gig->removeSongFromCurrentPlaylist(song("Cherokee"));
    EXPECT_EQ(titles(gig->searchList()), (QStringList{"Autumn Leaves", "Evidence"}));
    // The deleted row is counted within the results, where Cherokee stands second, and the search
    // changes are announced in place of the list's.
    EXPECT_EQ(changes, (QList<QPair<TableChange, int>>{{TableChange::DeleteSearchRow, 1},
                                                       {TableChange::ReloadSearchResults, -1}}));
    EXPECT_EQ(playlist("Gig"), (QStringList{"Autumn Leaves", "Evidence"}));
}

TEST_F(PlaylistSource, ClearingEmptiesOnlyTheLastLists) {
    book->addToRecentList(::library::RecentList::LastViewed, "Solar");
    book->addToRecentList(::library::RecentList::LastImported, "Doxy");
    ASSERT_TRUE(book->trashSong("Evidence"));
    auto viewed = open(strings.text("LAST_VIEWED"));
    viewed->clearPlaylist();
    EXPECT_EQ(viewed->numberOfRows(0), 0);
    EXPECT_TRUE(book->recentList(::library::RecentList::LastViewed).isEmpty());
    EXPECT_EQ(book->recentList(::library::RecentList::LastImported), QStringList{"Doxy"});
    // The next song viewed starts the list again.
    book->addToRecentList(::library::RecentList::LastViewed, "Doxy");
    viewed->reloadData();
    EXPECT_EQ(viewed->numberOfRows(0), 1);

    // Clearing leaves the trash as it is; Evidence stays trashed.
    open(strings.text("TRASH"))->clearPlaylist();
    EXPECT_EQ(book->trashedSongs(), QStringList{"Evidence"});
    open("Gig")->clearPlaylist();
    // Clearing leaves a user playlist alone too. Evidence is absent because it was trashed at the
    // start of the test.
    EXPECT_EQ(playlist("Gig"), (QStringList{"Autumn Leaves", "Cherokee", "Solar"}));
}

}  // namespace
}  // namespace ui::library
