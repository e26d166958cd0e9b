/*
 * Checks the title, composer and style lists over a small song book: which sections and rows they
 * show, how they page from song to song and how they search. In the title and composer lists
 * section 0 is the search entry, which has no rows, and the letters start at section 1. Both read
 * the book when asked, so a song trashed after the list was built is missing from the next answer.
 * Between beginSearch and endSearch they show a single section of results instead. Tests that add
 * a song sort the book again before they build the list.
 */
#include "library/library_keys.h"
#include "list_fixture.h"
#include "ui/library/composer_list_source.h"
#include "ui/library/indexed_songs_data_source.h"
#include "ui/library/title_list_source.h"

namespace ui::library {
namespace {

using TitleList = testing::ListFixture;
using ComposerList = testing::ListFixture;

TEST_F(TitleList, SectionsByInitialLetterAfterTheSearchEntry) {
    TitleListSource list(*book);
    const QStringList index = list.sectionIndexTitles();
    // The lines below use places in the index as section numbers, so the test stops here if the
    // two do not match.
    ASSERT_EQ(list.numberOfSections(), index.size());
    EXPECT_EQ(index.first(), ::library::keys::kIndexSearch);
    EXPECT_EQ(index.at(1), "#");  // a title beginning with a digit
    EXPECT_TRUE(index.contains("B"));
    EXPECT_FALSE(index.contains("b"));
    EXPECT_EQ(list.numberOfRows(0), 0);
    EXPECT_FALSE(list.headerTitle(0));
    EXPECT_EQ(list.headerTitle(1), "#");
    // index.size() is one past the last section. Asking for it gives no header and, below, no
    // rows.
    EXPECT_FALSE(list.headerTitle(index.size()));
    EXPECT_EQ(list.numberOfRows(int(index.size())), 0);

    // Looked up by its letter, so the row checks hold wherever B falls in the index.
    const int b = int(index.indexOf("B"));
    // Case is ignored within a letter: "blue" before "Blues".
    EXPECT_EQ(list.rowAt({b, 0}), (ListRow{"blue Bossa", "Kenny Dorham"}));
    EXPECT_EQ(list.rowAt({b, 1}), (ListRow{"Blues For Alice", "Charlie Parker"}));
    EXPECT_FALSE(list.rowAt({b, 2}));
    EXPECT_FALSE(list.songForIndexPath({0, 0}));
    // The composer text of this row is empty, yet the search test below finds the same song by the
    // word "unknown".
    EXPECT_EQ(list.rowAt({1, 0}), (ListRow{"2 Degrees East", ""}));
    EXPECT_EQ(list.positionOf("Blues For Alice"), (TablePosition{b, 1}));
    EXPECT_FALSE(list.name());
}

TEST(TitleListEmpty, OnlyTheSearchEntry) {
    ::library::testing::LibraryWorld world;
    world.writeLibraryFile({});
    auto book = world.open();
    TitleListSource list(*book);
    EXPECT_EQ(list.numberOfSections(), 1);
    EXPECT_EQ(list.numberOfRows(0), 0);
    EXPECT_FALSE(list.headerTitle(0));
    model::Song ghost;
    ghost.title = "Ghost";
    // A song the list does not hold pages to itself in both directions, even when there are no
    // songs at all.
    EXPECT_EQ(list.nextSong(ghost).title, "Ghost");
    EXPECT_EQ(list.previousSong(ghost).title, "Ghost");
}

TEST_F(TitleList, PagingCrossesLettersAndStopsAtTheEnds) {
    TitleListSource list(*book);
    const QStringList index = list.sectionIndexTitles();
    const int a = int(index.indexOf("A")), b = int(index.indexOf("B")), c = int(index.indexOf("C"));
    struct Case {
        QString from, to;
        bool forward;
        // Where the list stands after the step: the position of the song returned, also when
        // paging stays on the same song.
        std::optional<TablePosition> remembered;
    };
    // Paging runs over the letters as one sequence. Blues For Alice is the last row of B, so the
    // next song is row 0 of C; going back from Cherokee lands on row 1 of B.
    const Case cases[] = {
        {"All The Things You Are", "Autumn Leaves", true, TablePosition{a, 1}},
        {"Blues For Alice", "Cherokee", true, TablePosition{c, 0}},
        {"2 Degrees East", "All The Things You Are", true, TablePosition{a, 0}},
        {"Blues For Alice", "blue Bossa", false, TablePosition{b, 0}},
        {"Cherokee", "Blues For Alice", false, TablePosition{b, 1}},
        {"blue Bossa", "Autumn Leaves", false, TablePosition{a, 1}},
        // The first song of the first letter is an end.
        {"2 Degrees East", "2 Degrees East", false, TablePosition{1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.from + (k.forward ? " >" : " <")).toStdString());
        // Without this, a position left by the case before could pass for one that this case set.
        list.forgetCurrentSongIndexPath();
        const model::Song shown = song(k.from);
        EXPECT_EQ((k.forward ? list.nextSong(shown) : list.previousSong(shown)).title, k.to);
        EXPECT_EQ(list.currentSongIndexPath(), k.remembered);
    }
    // The last song of the list, whichever letter sorts last here.
    const int last = int(index.size()) - 1;
    // Rows count from 0, so the last one is the row count less one. The assertion after it guards
    // the dereference.
    const auto lastSong = list.songForIndexPath({last, list.numberOfRows(last) - 1});
    ASSERT_TRUE(lastSong);
    EXPECT_EQ(list.nextSong(*lastSong).title, lastSong->title);
}

TEST_F(TitleList, ASongThatLeftTheListPagesNowhere) {
    TitleListSource list(*book);
    const model::Song doxy = song("Doxy");
    const model::Song cherokee = song("Cherokee");
    ASSERT_TRUE(book->trashSong("Doxy"));
    ASSERT_TRUE(book->trashSong("Cherokee"));  // the only C: its letter goes
    // The two songs leave different gaps: D still holds Dindi after Doxy is gone, while Cherokee
    // takes the whole letter C with it. Paging must cope with a missing row and with a missing
    // section.
    for (const model::Song& gone : {doxy, cherokee}) {
        SCOPED_TRACE(gone.title.toStdString());
        EXPECT_EQ(list.nextSong(gone).title, gone.title);
        EXPECT_EQ(list.previousSong(gone).title, gone.title);
    }
    // The remembered row is one that does not exist.
    list.nextSong(cherokee);
    // A remembered position is no proof that a song is there, so it has to be looked up before
    // use.
    ASSERT_TRUE(list.currentSongIndexPath());
    EXPECT_FALSE(list.songForIndexPath(*list.currentSongIndexPath()));
    // Neighbours close over the gap.
    EXPECT_EQ(list.nextSong(song("Blues For Alice")).title, "Dindi");
}

TEST_F(TitleList, SearchFindsTitlesAndComposersAndPagesThroughResults) {
    TitleListSource list(*book);
    // Evidence is Monk's only song, so with it in the trash the query "monk" has nothing left to
    // find.
    ASSERT_TRUE(book->trashSong("Evidence"));
    struct Case {
        QString query;
        QStringList found;  // in list order
    };
    // Words match in any order and case, but one matching word is not enough: "the girl" leaves
    // out All The Things You Are, which has only "the". An empty query finds nothing rather than
    // everything.
    for (const Case& c : {Case{"the girl", {"Girl From Ipanema, The"}},
                          Case{"GIRL the", {"Girl From Ipanema, The"}},
                          Case{"unknown", {"2 Degrees East", "Doxy", "Solar"}},
                          Case{"monk", {}},  // trashed songs are never found
                          Case{"blu", {"blue Bossa", "Blues For Alice"}}, Case{"", {}}}) {
        SCOPED_TRACE(c.query.toStdString());
        list.buildSearchArrayFrom(c.query);
        EXPECT_EQ(list.searchArray(), c.found);
    }

    // From here to endSearch every position has section 0, and its row counts through the results.
    list.beginSearch();
    list.setSearchText("blu");
    EXPECT_EQ(list.numberOfSections(), 1);
    EXPECT_TRUE(list.sectionIndexTitles().isEmpty());
    EXPECT_FALSE(list.headerTitle(1));
    EXPECT_EQ(list.numberOfRows(0), 2);
    EXPECT_EQ(list.songForIndexPath({0, 1})->title, "Blues For Alice");
    EXPECT_FALSE(list.songForIndexPath({0, 2}));

    // The step forward to another result leaves the position unset. The step that stays on the
    // last result and the step back both record the row of the song they return.
    EXPECT_EQ(list.nextSong(song("blue Bossa")).title, "Blues For Alice");
    EXPECT_FALSE(list.currentSongIndexPath());
    EXPECT_EQ(list.nextSong(song("Blues For Alice")).title, "Blues For Alice");
    EXPECT_EQ(list.currentSongIndexPath(), (TablePosition{0, 1}));
    EXPECT_EQ(list.previousSong(song("Blues For Alice")).title, "blue Bossa");
    EXPECT_EQ(list.currentSongIndexPath(), (TablePosition{0, 0}));
    EXPECT_EQ(list.previousSong(song("blue Bossa")).title, "blue Bossa");
    EXPECT_EQ(list.nextSong(song("Cherokee")).title, "Cherokee");  // not among the results

    // setCurrentSong leaves the position alone while searching.
    list.setCurrentSong(song("Cherokee"));
    EXPECT_EQ(list.currentSongIndexPath(), (TablePosition{0, 0}));
    // Paging is back on the full list, where Cherokee follows although it was not among the
    // results.
    list.endSearch();
    EXPECT_EQ(list.nextSong(song("Blues For Alice")).title, "Cherokee");
}

TEST_F(TitleList, RemembersTheSongTheEditorSaved) {
    TitleListSource list(*book);
    const int d = int(list.sectionIndexTitles().indexOf("D"));
    list.setCurrentSong(song("Doxy"));
    // Row 1, because Dindi comes before Doxy.
    EXPECT_EQ(list.currentSongIndexPath(), (TablePosition{d, 1}));
    list.setCurrentSong(std::nullopt);
    EXPECT_FALSE(list.currentSongIndexPath());
    model::Song unsaved;
    unsaved.title = "Not Yet Saved";
    // A song that is not in the list gets no position, and this is not an error.
    list.setCurrentSong(unsaved);
    EXPECT_FALSE(list.currentSongIndexPath());
}

TEST_F(ComposerList, SectionsRowsAndCounts) {
    // The book already has two songs by this composer, so Wave brings the count in the row to 3.
    ASSERT_TRUE(
        book->addUserSong("Wave", "Jobim Antonio Carlos", "Bossa Nova", "", "D", "[T44D^7   Z"));
    book->sortEverything();
    ComposerListSource list(*book);
    const QStringList index = list.sectionIndexTitles();
    // The places in this list are the section numbers used below: J is 3, K is 4 and M is 5.
    EXPECT_EQ(index,
              (QStringList{::library::keys::kIndexSearch, "C", "D", "J", "K", "M", "N", "P"}));
    EXPECT_EQ(list.numberOfSections(), 8);
    EXPECT_EQ(list.numberOfRows(0), 0);
    EXPECT_FALSE(list.headerTitle(0));
    EXPECT_EQ(list.headerTitle(3), "J");
    // Three words unchanged with a count; a single song shows no count.
    EXPECT_EQ(list.rowAt({3, 0}), (ListRow{"Jobim Antonio Carlos", "3"}));
    // A name of two words is turned round for display: the key is "Jobim Tom", as the search test
    // below shows.
    EXPECT_EQ(list.rowAt({3, 1}), (ListRow{"Tom Jobim", ""}));
    EXPECT_EQ(list.rowAt({5, 0}), (ListRow{"Monk", ""}));
    // This gives the composer's key as the book holds it, not the text made for the row.
    EXPECT_EQ(list.composerForIndexPath({4, 1}), "Kosma Joseph");
    EXPECT_FALSE(list.composerForIndexPath({4, 2}));
    EXPECT_FALSE(list.composerForIndexPath({0, 0}));
    EXPECT_FALSE(list.composerForIndexPath({9, 0}));

    // A composer list places a song by its composer, so Evidence stands at Monk, the first row of
    // M.
    list.setCurrentSong(song("Evidence"));
    EXPECT_EQ(list.currentSongIndexPath(), (TablePosition{5, 0}));
    list.setCurrentSong(std::nullopt);
    EXPECT_FALSE(list.currentSongIndexPath());
    ASSERT_TRUE(book->trashSong("Evidence"));  // Monk's only song: the letter goes
    EXPECT_EQ(list.numberOfSections(), 7);
    list.setCurrentSong(song("Evidence"));
    EXPECT_FALSE(list.currentSongIndexPath());
}

TEST_F(ComposerList, SearchByNameWordsInAnyOrder) {
    ASSERT_TRUE(book->addUserSong("Help", "Beatles, The", "Rock", "", "A", "[T44A   Z"));
    book->sortEverything();
    ComposerListSource list(*book);
    struct Case {
        QString query;
        QStringList found;
    };
    // The results are keys such as "Dorham Kenny", whichever way round the words were typed.
    for (const Case& c :
         {Case{"kenny dorham", {"Dorham Kenny"}}, Case{"DORHAM kenny", {"Dorham Kenny"}},
          Case{"jobim", {"Jobim Antonio Carlos", "Jobim Tom"}}, Case{"the beat", {"Beatles, The"}},
          Case{"", {}}, Case{"zz top", {}}}) {
        SCOPED_TRACE(c.query.toStdString());
        list.buildSearchArrayFrom(c.query);
        EXPECT_EQ(list.searchArray(), c.found);
    }
    // Blanks alone find every composer, unlike the empty query above, which finds none.
    list.buildSearchArrayFrom("  ");
    EXPECT_EQ(list.searchArray(), book->composers());

    list.beginSearch();
    list.setSearchText("jobim");
    EXPECT_EQ(list.numberOfSections(), 1);
    EXPECT_EQ(list.numberOfRows(0), 2);
    EXPECT_EQ(list.composerForIndexPath({0, 1}), "Jobim Tom");
    EXPECT_FALSE(list.composerForIndexPath({0, 2}));
    // No position was set before the search, and a song set during it does not add one.
    list.setCurrentSong(song("Evidence"));
    EXPECT_FALSE(list.currentSongIndexPath());
    list.endSearch();
    // The book's composer index counts the search entry too, so the sizes match without adding
    // one.
    EXPECT_EQ(list.numberOfSections(), int(book->composersIndexes().size()));
}

TEST_F(ComposerList, RowsToOpenAfterAnEdit) {
    // The composer and styles lists open a saved song's list at its row.
    ComposerDataSource kosma(*book, "Kosma Joseph");
    // Rows count from 0, so row 0 is a real find and must not be taken for "not there".
    EXPECT_EQ(kosma.rowOf("Autumn Leaves"), 0);
    EXPECT_FALSE(kosma.rowOf("Solar"));
    SongsWithStyleDataSource swing(*book, "Medium Swing");
    EXPECT_EQ(swing.rowOf("Doxy"), 3);
    StylesSortedByNameDataSource styles(*book);
    EXPECT_EQ(styles.rowOf("Bossa Nova"), 1);
    // The row is of the index key; a style text as a song stores it may differ.
    EXPECT_FALSE(styles.rowOf(song("blue Bossa").style));
    EXPECT_FALSE(styles.rowOf("Samba"));
}

}  // namespace
}  // namespace ui::library
