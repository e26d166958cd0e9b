/*
 * Checks how a book keeps its songs, trash, playlists, settings, recent lists and letter indexes
 * in step with each other. Each test changes one thing, such as trashing, deleting or renaming,
 * and then looks at the other places that refer to the song. Index rebuilding can be put off
 * during a batch, so the order of those calls matters. Refused calls are checked for leaving the
 * data alone, and two tests also read the library file back to see that the change was saved.
 */
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "library_world.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

const QString kTempo = "ZVB_PLAYER_PERSISTENCE_TEMPO";
const QString kGuitar = "ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR";

// Four songs with four different initials, so removing one empties its letter in the index.
// "Noble" has two songs and the other composers one each, and "Blues" is in both playlists.
class SongsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.writeLibraryFile({record("Autumn", "Kosma", "Medium Swing", "G"),
                                record("Blues", "Parker", "Medium Swing", "F"),
                                record("Cherokee", "Noble", "Up Tempo Swing", "Bb"),
                                record("Dolphin", "Noble", "Bossa Nova", "F")});
        world.store("PLAYLIST_NAMES", QStringList{"Gig", "Jam"});
        world.store("PLAYLISTS_ARRAY",
                    QVariantList{QStringList{"Autumn", "Blues"}, QStringList{"Blues", "Dolphin"}});
        book = world.open();
    }
    LibraryWorld world;
    std::unique_ptr<SongBook> book;
};

TEST_F(SongsTest, TrashingDropsPlaylistsAndSettingsAndUntrashKeepsThemGone) {
    // Leaves a trace of "Blues" in every kind of storage checked below: its own key, a key and a
    // tempo inside playlists, a chord diagram and a recent list.
    book->setTransposition("Blues", "", 3, 5);
    book->setTransposition("Blues", "Gig", 4, 5);
    book->setPlayerSetting(kTempo, "200", "Blues", "Jam");
    book->setChordDiagram(kGuitar, 1, "F7", "Blues");
    book->addToRecentList(RecentList::LastEdited, "Blues");
    ASSERT_TRUE(book->trashSong("Blues"));

    EXPECT_EQ(book->trashedSongs(), QStringList{"Blues"});
    EXPECT_EQ(book->mainLibrary(), (QStringList{"Autumn", "Cherokee", "Dolphin"}));
    EXPECT_EQ(book->playlist("Gig"), QStringList{"Autumn"});
    EXPECT_EQ(book->playlist("Jam"), QStringList{"Dolphin"});
    EXPECT_EQ(book->transposition("Blues", ""), std::nullopt);
    EXPECT_EQ(book->transposition("Blues", "Gig"), std::nullopt);
    EXPECT_EQ(book->playerSetting(kTempo, "Blues", "Jam"), std::nullopt);
    EXPECT_EQ(book->chordDiagram(kGuitar, "F7", "Blues"), std::nullopt);
    EXPECT_TRUE(book->recentList(RecentList::LastEdited).isEmpty());
    // "{search}" stays as the first entry, while "B" goes because "Blues" was the only song under
    // it.
    EXPECT_EQ(book->songNameIndexes(), (QStringList{"{search}", "A", "C", "D"}));
    EXPECT_FALSE(book->trashSong("Blues"));  // already there: nothing changes

    ASSERT_TRUE(book->untrashSong("Blues"));
    // A song taken out of the trash is put at the end of the main list, not back in its former
    // place.
    EXPECT_EQ(book->mainLibrary(), (QStringList{"Autumn", "Cherokee", "Dolphin", "Blues"}));
    EXPECT_TRUE(book->trashedSongs().isEmpty());
    EXPECT_EQ(book->playlist("Gig"), QStringList{"Autumn"});
    EXPECT_EQ(book->transposition("Blues", ""), std::nullopt);
    EXPECT_FALSE(book->untrashSong("Nobody"));
    EXPECT_EQ(book->mainLibrary().size(), 4);
}

TEST_F(SongsTest, BatchTrashRebuildsOnTheLastCall) {
    // With false the indexes are not rebuilt, so the next line still finds "Autumn" under its
    // letter although it is in the trash.
    book->trashSong("Autumn", false);
    EXPECT_EQ(book->songTitlesWithInitialLetter("A"), QStringList{"Autumn"});
    book->trashSong("Blues", false);
    // The rebuild asked for here covers all three songs, including the two trashed without one.
    book->trashSong("Dolphin", true);
    EXPECT_EQ(book->songNameIndexes(), (QStringList{"{search}", "C"}));
    EXPECT_EQ(book->composers(), QStringList{"Noble"});
    EXPECT_EQ(book->trashedSongs(), (QStringList{"Autumn", "Blues", "Dolphin"}));
    // The titles are only collected until finaliseSongsToUntrash() runs. They then join the main
    // list in the order they were added, "Dolphin" before "Autumn".
    book->addSongToUntrash("Dolphin");
    book->addSongToUntrash("Autumn");
    book->finaliseSongsToUntrash();
    EXPECT_EQ(book->mainLibrary(), (QStringList{"Cherokee", "Dolphin", "Autumn"}));
    EXPECT_EQ(book->songNameIndexes(), (QStringList{"{search}", "A", "C", "D"}));
}

TEST(EmptyTrash, ReportsEveryTenthSongAndSaves) {
    LibraryWorld world;
    QVariantList records;
    QStringList titles;
    for (int i = 0; i < 30; ++i) {
        titles.append(QStringLiteral("Song %1").arg(i + 100));
        records.append(record(titles.last()));
    }
    world.writeLibraryFile(records);
    // 25 of the 30 songs are in the trash, which leaves five to survive.
    world.store("TRASHED_SONGS_ARRAY", titles.mid(0, 25));
    const auto book = world.open();
    QList<double> shown;
    EXPECT_TRUE(book->emptyTrash([&](double fraction) { shown.append(fraction); }).ok());
    // Progress comes with the 11th and the 21st song. There is no report for the first one and no
    // closing 1.0, so a caller cannot wait for the full fraction to know that it is done.
    EXPECT_EQ(shown, (QList<double>{11.0 / 25, 21.0 / 25}));
    EXPECT_TRUE(book->trashedSongs().isEmpty());
    EXPECT_EQ(book->userSongTitles(), titles.mid(25));
    EXPECT_EQ(world.readLibraryFile().size(), 5);
}

TEST_F(SongsTest, DeletingTheOnlySongOfAComposer) {
    book->deleteSong("Autumn");
    EXPECT_FALSE(book->containsSong("Autumn"));
    EXPECT_EQ(book->composers(), (QStringList{"Noble", "Parker"}));
    EXPECT_EQ(book->composersIndexes(), (QStringList{"{search}", "N", "P"}));
    EXPECT_EQ(book->playlist("Gig"), QStringList{"Blues"});
    // "Dolphin" is also by Noble, so the composer has to stay after one of the two songs is gone.
    book->deleteSong("Cherokee");
    EXPECT_EQ(book->composersWithInitialLetter("N"), QStringList{"Noble"});
    book->deleteSong("Unknown");  // nothing happens
    EXPECT_EQ(book->userSongTitles(), (QStringList{"Blues", "Dolphin"}));
}

TEST_F(SongsTest, FreeingATrashedTitle) {
    book->trashSong("Blues");
    ASSERT_TRUE(book->renameTrashedSong("Blues"));
    // 2026-12-15 03:40:00 UTC is 818 998 800 s after 2001-01-01.
    const QString renamed = "Blues - 818998800";
    // The old title is free again, while the renamed song is still in the trash and does not
    // return to the main list.
    EXPECT_FALSE(book->containsSong("Blues"));
    EXPECT_EQ(book->trashedSongs(), QStringList{renamed});
    EXPECT_TRUE(book->containsSong(renamed));
    EXPECT_EQ(book->mainLibrary(), (QStringList{"Autumn", "Cherokee", "Dolphin"}));

    // The capture has to exist before the refused call, or its message would be missed.
    foundation::LogCapture log;
    EXPECT_FALSE(book->renameTrashedSong("Autumn"));
    EXPECT_TRUE(log.contains("Tried to rename a trashed song that was not in the trash: Autumn"));
}

// The new title used to be taken without a check, so a second rename within the same
// second overwrote the first renamed song.
TEST_F(SongsTest, FreeingTwoTrashedTitlesInOneSecondKeepsBothSongs) {
    book->trashSong("Blues");
    ASSERT_TRUE(book->renameTrashedSong("Blues"));
    // This works only because the first rename freed the title: a title in the trash counts as
    // taken.
    ASSERT_TRUE(book->addUserSong("Blues", "Other", "Rock", "", "E", "[E7   Z"));
    book->trashSong("Blues");
    ASSERT_TRUE(book->renameTrashedSong("Blues"));
    // The second song finds 818998800 in use and moves on to 818998801.
    EXPECT_EQ(book->trashedSongs(), (QStringList{"Blues - 818998800", "Blues - 818998801"}));
    EXPECT_EQ(book->song("Blues - 818998801")->composer, "Other");
    EXPECT_EQ(book->song("Blues - 818998800")->composer, "Parker");
}

TEST_F(SongsTest, AddingASongTwiceIsRefused) {
    foundation::LogCapture log;
    // The title is looked for among the user's songs and in the trash, and each case logs its own
    // message.
    EXPECT_FALSE(book->addUserSong("Blues", "X", "Y", "", "C", "[C   Z"));
    EXPECT_TRUE(log.contains("can't add Blues. Already in UserSongs"));
    book->trashSong("Blues");
    EXPECT_FALSE(book->addUserSong("Blues", "X", "Y", "", "C", "[C   Z"));
    EXPECT_TRUE(log.contains("can't add Blues. Already in trashedSongsArray"));
}

TEST_F(SongsTest, RenamingReferencesToANewTitle) {
    world.store("PLAYLIST_NAMES", QStringList{"Twice"});
    world.store("PLAYLISTS_ARRAY", QVariantList{QStringList{"Blues", "Autumn", "Blues"}});
    world.store("LAST_IMPORTED_SONGS", QStringList{"Blues", "Autumn"});
    world.store("LAST_VIEWED_SONGS", QStringList{"Blues"});
    // Opened again so that the book reads the lists stored just above.
    book = world.open();
    book->setTransposition("Blues", "Twice", 2, 5);
    book->renameSongInPlaylists("Blues", "Blue Ballad");
    // Only the first of the two "Blues" entries is renamed; the later one keeps the old title.
    EXPECT_EQ(book->playlist("Twice"), (QStringList{"Blue Ballad", "Autumn", "Blues"}));
    // The new title goes to the end of the imported list instead of taking the old one's place.
    EXPECT_EQ(book->recentList(RecentList::LastImported), (QStringList{"Autumn", "Blue Ballad"}));
    EXPECT_TRUE(book->recentList(RecentList::LastViewed).isEmpty());
    const QVariantMap keys =
        book->snapshot().playlists.value("PLAYLISTS_TRANSPOSITIONS").toMap().value("Twice").toMap();
    // Keys are stored as strings under the song title. Comparing the whole map shows that nothing
    // is left under "Blues", even though the playlist still has an entry of that name.
    EXPECT_EQ(keys, (QVariantMap{{"Blue Ballad", "2"}}));
}

TEST_F(SongsTest, RenamingAndDeletingPlaylists) {
    book->setTransposition("Autumn", "Gig", 1, 7);
    book->setPlayerSetting(kTempo, "90", "Autumn", "Gig");
    ASSERT_TRUE(book->renamePlaylist("Gig", "Friday"));
    EXPECT_EQ(book->playlistNames(), (QStringList{"Friday", "Jam"}));
    EXPECT_EQ(book->playlist("Friday"), (QStringList{"Autumn", "Blues"}));
    // Settings are filed under the playlist name, so a rename has to move them as well.
    EXPECT_EQ(book->transposition("Autumn", "Friday"), 1);
    EXPECT_EQ(book->playerSetting(kTempo, "Autumn", "Friday"), "90");
    EXPECT_FALSE(book->renamePlaylist("Nowhere", "X"));
    // "Jam" exists already, and taking its name would leave two playlists that cannot be told
    // apart.
    EXPECT_FALSE(book->renamePlaylist("Friday", "Jam"));

    ASSERT_TRUE(book->deletePlaylist("Friday"));
    EXPECT_EQ(book->playlistNames(), QStringList{"Jam"});
    // Names and song lists are parallel arrays. Removing the name without its list would give
    // "Jam" the songs of the deleted playlist.
    EXPECT_EQ(book->playlist("Jam"), (QStringList{"Blues", "Dolphin"}));
    EXPECT_TRUE(book->containsSong("Autumn"));
    EXPECT_FALSE(
        book->snapshot().playlists.value("PLAYLISTS_TRANSPOSITIONS").toMap().contains("Friday"));
    EXPECT_FALSE(book->deletePlaylist("Friday"));
}

TEST_F(SongsTest, PlaylistEntriesMoveAndGoByPosition) {
    book->setPlayerSetting(kTempo, "90", "Blues", "Gig");
    ASSERT_TRUE(book->addSongToPlaylist("Gig", "Cherokee"));
    // The arguments are the old and the new position, counted from 0, so the song just appended
    // moves to the front.
    ASSERT_TRUE(book->movePlaylistEntry("Gig", 2, 0));
    EXPECT_EQ(book->playlist("Gig"), (QStringList{"Cherokee", "Autumn", "Blues"}));
    ASSERT_TRUE(book->removePlaylistEntry("Gig", 2));
    EXPECT_EQ(book->playlist("Gig"), (QStringList{"Cherokee", "Autumn"}));
    // Settings are the caller's business.
    EXPECT_EQ(book->playerSetting(kTempo, "Blues", "Gig"), "90");

    struct Case {
        const char* name;
        QString playlist;
        qsizetype from, to;
    };
    // "Gig" has two entries at this point, so 1 is its last valid position and 2 is the first one
    // outside.
    for (const Case& c : {Case{"unknown playlist", "Nowhere", 0, 0}, Case{"negative", "Gig", -1, 0},
                          Case{"past the end", "Gig", 0, 2}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(book->movePlaylistEntry(c.playlist, c.from, c.to));
        // Removal takes a single position, so the case's start is reused only when it is negative;
        // otherwise 2 is tried, which is out of range for "Gig".
        EXPECT_FALSE(book->removePlaylistEntry(c.playlist, c.from < 0 ? -1 : 2));
    }
    EXPECT_EQ(book->playlist("Gig"), (QStringList{"Cherokee", "Autumn"}));
    EXPECT_EQ(book->playlist("Jam"), (QStringList{"Blues", "Dolphin"}));
}

// A single digit after a blank counts as a copy number and is replaced by the lowest free one:
// "Autumn 3" gives "Autumn 2", since "Autumn 1" exists. The 20 of "Opus 20" belongs to the title,
// so a number is added after it. With a trailing ", The" the number goes in front of the comma.
TEST_F(SongsTest, NumberedTitlesForDuplicates) {
    ASSERT_TRUE(book->addUserSong("Autumn 1", "X", "Y", "", "C", "[C   Z"));
    ASSERT_TRUE(book->addUserSong("Girl From Ipanema, The", "X", "Y", "", "C", "[C   Z"));
    ASSERT_TRUE(book->addUserSong("Route 66 6", "X", "Y", "", "C", "[C   Z"));
    struct Case {
        QString title;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"Autumn", "Autumn 2"},       {"Autumn 3", "Autumn 2"},
        {"Opus 20", "Opus 20 1"},     {"Girl From Ipanema, The", "Girl From Ipanema 1, The"},
        {"Route 66 6", "Route 66 1"}, {"Take 5x", "Take 5x 1"},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(book->increaseNumberAtEndOfTitle(c.title), c.expected);
    }
}

// Sixty additions leave "Tune 59" down to "Tune 10". Adding "Tune 30" again moves it to the front
// without a second entry, so the size and the oldest title do not change.
TEST_F(SongsTest, RecentListsAreNewestFirstAndHoldFifty) {
    for (int i = 0; i < 60; ++i) {
        book->addUserSong(QStringLiteral("Tune %1").arg(i), "X", "Y", "", "C", "[C   Z");
        book->addToRecentList(RecentList::LastImported, QStringLiteral("Tune %1").arg(i));
    }
    book->addToRecentList(RecentList::LastImported, "Tune 30");
    const QStringList recent = book->recentList(RecentList::LastImported);
    EXPECT_EQ(recent.size(), 50);
    EXPECT_EQ(recent.first(), "Tune 30");
    EXPECT_EQ(recent.at(1), "Tune 59");
    EXPECT_EQ(recent.count("Tune 30"), 1);
    EXPECT_EQ(recent.last(), "Tune 10");
    // A trashed song is not put on the last-viewed list.
    book->trashSong("Autumn");
    book->addToRecentList(RecentList::LastViewed, "Autumn");
    EXPECT_TRUE(book->recentList(RecentList::LastViewed).isEmpty());
    book->setRecentList(RecentList::LastImported, {});
    EXPECT_TRUE(book->recentList(RecentList::LastImported).isEmpty());
}

TEST(Exercises, RestoringAddsWhatIsMissingOnly) {
    LibraryWorld world;
    // The exercises must be in place before the book is opened on the same documents.
    SongBook::seedExercisesIfMissing(world.documents());
    const auto book = world.open();
    const QStringList all = book->userSongTitles();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(book->restoreExercises(), 0);

    const QString first = all.first();
    book->trashSong(all.at(1));
    // Works on a copy; the book sees the new chart only through updateSong().
    model::Song changed = *book->song(first);
    changed.chordProgression = "[C   Z";
    book->updateSong(changed);
    // Two exercises are put right but the result is 1. The changed one keeps its edit and the
    // original is added beside it with a number, while the trashed one is just taken out of the
    // trash, so the library grows by one song.
    EXPECT_EQ(book->restoreExercises(), 1);
    EXPECT_TRUE(book->containsSong(first + " 1"));
    EXPECT_FALSE(book->isTrashed(all.at(1)));
    EXPECT_EQ(book->userSongTitles().size(), all.size() + 1);
    // The numbered copy counts as there: restoring again adds no further copy.
    EXPECT_EQ(book->restoreExercises(), 0);
    EXPECT_EQ(world.readLibraryFile().size(), all.size() + 1);
}

}  // namespace
}  // namespace library
