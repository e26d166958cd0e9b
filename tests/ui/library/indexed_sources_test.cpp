/*
 * Tests the list sources that show part of the song library: the songs of one composer, the songs
 * of one style, and the styles with their counts. Each source is built on the fixture's book with
 * an exact key and read through its rows, index paths and paging calls. Later changes to the book
 * must show in sources built earlier, with no reload call.
 */
#include "list_fixture.h"
#include "ui/library/indexed_songs_data_source.h"

namespace ui::library {
namespace {

using testing::ListFixture;

using IndexedSources = ListFixture;

TEST(ComposerDetail, GivenNameFirstAndUnknownComposersHidden) {
    struct Case {
        QString composer, detail;
    };
    // Exactly two words are swapped, so "Doe Jane" becomes "Jane Doe", while one or three words
    // stay as they are. The unknown composer is matched as a whole and without regard to case: a
    // third word, as in "Composer Unknown Jr", makes it an ordinary name that is shown.
    for (const Case& c :
         {Case{"Doe Jane", "Jane Doe"}, Case{"Composer Unknown", ""}, Case{"composer UNKNOWN", ""},
          Case{"Monk", "Monk"}, Case{"Roe Anna Lee", "Roe Anna Lee"}, Case{"", ""},
          Case{"Composer Unknown Jr", "Composer Unknown Jr"}}) {
        SCOPED_TRACE(c.composer.toStdString());
        EXPECT_EQ(composerDetail(c.composer), c.detail);
    }
}

TEST_F(IndexedSources, ComposerRowsInTitleOrderWithItsNameAsTitle) {
    ComposerDataSource jobim(*book, "Jobim Antonio Carlos");
    // Three words stay as stored.
    EXPECT_EQ(rows(jobim), (QStringList{"Dindi / Jobim Antonio Carlos",
                                        "Girl From Ipanema, The / Jobim Antonio Carlos"}));
    EXPECT_EQ(jobim.navigationBarName(), "Jobim Antonio Carlos");
    EXPECT_EQ(ComposerDataSource(*book, "Kosma Joseph").navigationBarName(), "Joseph Kosma");
    EXPECT_EQ(ComposerDataSource(*book, "Monk").navigationBarName(), "Monk");
    EXPECT_EQ(rows(ComposerDataSource(*book, "Kosma Joseph")),
              QStringList{"Autumn Leaves / Joseph Kosma"});
    // The empty composer was filed as "Composer Unknown"; digits sort first.
    EXPECT_EQ(rows(ComposerDataSource(*book, "Composer Unknown")),
              (QStringList{"2 Degrees East / ", "Solar / "}));
    // The detail is hidden whatever the letter case, but the key is still its own: "Doxy" is
    // listed here and not among the songs of "Composer Unknown".
    EXPECT_EQ(rows(ComposerDataSource(*book, "COMPOSER UNKNOWN")), QStringList{"Doxy / "});
    // Keys are exact: another letter case is another composer.
    EXPECT_EQ(ComposerDataSource(*book, "jobim antonio carlos").numberOfRows(0), 0);

    EXPECT_EQ(jobim.songForIndexPath({0, 1})->title, "Girl From Ipanema, The");
    EXPECT_EQ(jobim.songForIndexPath({3, 1})->title, "Girl From Ipanema, The");  // one section
    // Two songs give rows 0 and 1, so row 2 is one past the end and yields an empty result, as
    // does -1.
    EXPECT_FALSE(jobim.songForIndexPath({0, 2}));
    EXPECT_FALSE(jobim.songForIndexPath({0, -1}));
    EXPECT_FALSE(jobim.rowAt({0, 2}));
    EXPECT_FALSE(jobim.name());
}

TEST_F(IndexedSources, StyleRowsReadTheStyleIndex) {
    SongsWithStyleDataSource swing(*book, "Medium Swing");
    // By title, ignoring case; the article stays at the end.
    EXPECT_EQ(rows(swing),
              (QStringList{"All The Things You Are / Jerome Kern", "Autumn Leaves / Joseph Kosma",
                           "Blues For Alice / Charlie Parker", "Doxy / ", "Solar / "}));
    SongsWithStyleDataSource bossa(*book, "Bossa Nova");
    ASSERT_EQ(bossa.numberOfRows(0), 3);
    const QStringList bossaTitles = titles(*book->songsWithStyle("Bossa Nova"));
    // Ignoring case, "blue" comes before "Girl"; by character code the lower-case b would sort
    // after the capital G.
    EXPECT_LT(bossaTitles.indexOf("blue Bossa"), bossaTitles.indexOf("Girl From Ipanema, The"));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(bossa.songForIndexPath({0, row})->title, bossaTitles.at(row));
    }
    EXPECT_EQ(bossa.navigationBarName(), "Bossa Nova");
    EXPECT_EQ(SongsWithStyleDataSource(*book, "Even 8ths").numberOfRows(0), 1);
    // A style without songs is an empty list and not an error, so asking for its first row yields
    // nothing.
    EXPECT_EQ(SongsWithStyleDataSource(*book, "Samba").numberOfRows(0), 0);
    EXPECT_FALSE(SongsWithStyleDataSource(*book, "Samba").songForIndexPath({0, 0}));
    EXPECT_FALSE(bossa.name());
}

TEST_F(IndexedSources, PagingStopsAtBothEndsAndForSongsNotListed) {
    ComposerDataSource jobim(*book, "Jobim Antonio Carlos");
    ComposerDataSource parker(*book, "Parker Charlie");
    SongsWithStyleDataSource swing(*book, "Medium Swing");
    struct Case {
        const char* name;
        SongsDataSource* source;
        QString from, next, previous;
    };
    // Where there is no neighbour, the title given is the title expected back. In the swing list
    // "Blues For Alice" stands between "Autumn Leaves" and "Doxy", which gives the middle case
    // both its answers.
    const Case cases[] = {
        {"first of two", &jobim, "Dindi", "Girl From Ipanema, The", "Dindi"},
        {"last of two", &jobim, "Girl From Ipanema, The", "Girl From Ipanema, The", "Dindi"},
        {"single song", &parker, "Blues For Alice", "Blues For Alice", "Blues For Alice"},
        {"not in the list", &jobim, "Solar", "Solar", "Solar"},
        {"middle", &swing, "Blues For Alice", "Doxy", "Autumn Leaves"},
        {"first", &swing, "All The Things You Are", "Autumn Leaves", "All The Things You Are"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.source->supports(ListOperation::NextSong));
        EXPECT_EQ(c.source->nextSong(song(c.from)).title, c.next);
        EXPECT_EQ(c.source->previousSong(song(c.from)).title, c.previous);
    }
    // Identity is by title: an edited copy still finds its place.
    model::Song copy = song("Dindi");
    copy.composer = "Someone Else";
    EXPECT_EQ(jobim.nextSong(copy).title, "Girl From Ipanema, The");
    // At an end the given song itself comes back, not the library's.
    EXPECT_EQ(parker.nextSong(copy).composer, "Someone Else");
}

TEST_F(IndexedSources, FollowTheLibraryWithoutReload) {
    ComposerDataSource jobim(*book, "Jobim Antonio Carlos");
    SongsWithStyleDataSource bossa(*book, "Bossa Nova");
    StylesSortedByNameDataSource styles(*book);
    const model::Song girl = song("Girl From Ipanema, The");

    // Both sources were built before this, so the counts below drop (Jobim from 2 to 1, Bossa Nova
    // from 3 to 2) only if the rows follow the book.
    ASSERT_TRUE(book->trashSong("Girl From Ipanema, The"));
    EXPECT_EQ(jobim.numberOfRows(0), 1);
    EXPECT_EQ(bossa.numberOfRows(0), 2);
    // The trashed song has left the list: it pages nowhere.
    EXPECT_EQ(jobim.nextSong(girl).title, girl.title);
    EXPECT_EQ(jobim.previousSong(girl).title, girl.title);
    // With the other song gone, "Dindi" is the single row and therefore its own next song.
    EXPECT_EQ(jobim.nextSong(song("Dindi")).title, "Dindi");

    ASSERT_TRUE(book->addUserSong("Wave", "Jobim Antonio Carlos", "bossa nova", "", "D",
                                  "[T44D^7   |Bb-7 Eb7 Z"));
    // The rows are compared after this sort, which is where "Wave" must stand behind "Dindi". Its
    // style was given as "bossa nova", yet it counts under "Bossa Nova" and brings that list back
    // to 3.
    book->sortEverything();
    EXPECT_EQ(rows(jobim),
              (QStringList{"Dindi / Jobim Antonio Carlos", "Wave / Jobim Antonio Carlos"}));
    EXPECT_EQ(jobim.nextSong(song("Dindi")).title, "Wave");
    EXPECT_EQ(bossa.numberOfRows(0), 3);

    ASSERT_TRUE(book->trashSong("2 Degrees East"));
    // "Even 8ths" had one song, now trashed, so the style leaves the list instead of staying with
    // a count of 0.
    EXPECT_EQ(rows(styles), (QStringList{"Ballad Even / 1", "Bossa Nova / 3", "Medium Swing / 5",
                                         "Medium Up Swing / 1", "Up Tempo Swing / 1"}));
}

TEST_F(IndexedSources, StylesListCountsEveryStyleAndPagesNowhere) {
    StylesSortedByNameDataSource styles(*book);
    // Lower-case styles are filed under their capitalised key; the count of one shows.
    EXPECT_EQ(rows(styles),
              (QStringList{"Ballad Even / 1", "Bossa Nova / 3", "Even 8ths / 1", "Medium Swing / 5",
                           "Medium Up Swing / 1", "Up Tempo Swing / 1"}));
    EXPECT_EQ(styles.styleAt(2), "Even 8ths");
    // Six styles fill rows 0 to 5, so 6 is the first row past the end.
    EXPECT_FALSE(styles.styleAt(6));
    EXPECT_FALSE(styles.rowAt({0, -1}));
    EXPECT_TRUE(styles.supports(ListOperation::Name));
    // Supporting an operation and having a value for it are separate: Name is supported here, yet
    // the name is empty.
    EXPECT_FALSE(styles.name());
    for (const ListOperation op :
         {ListOperation::NextSong, ListOperation::PreviousSong, ListOperation::SongForIndexPath,
          ListOperation::NavigationBarName}) {
        EXPECT_FALSE(styles.supports(op));
    }
}

}  // namespace
}  // namespace ui::library
