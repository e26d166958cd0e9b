/*
 * Tests SongBook operations that touch several songs or playlists at once, and the change
 * notifications they send. The fixture writes four songs, opens a book on them and counts the
 * library announcements that arrive. Each test then changes the book through its public calls and
 * reads the lists back, to see that playlists, trash and indexes still agree. Tests that check the
 * count set it back to zero just before the part they measure.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <thread>

#include "foundation/notification_center.h"
#include "library/library_notifications.h"
#include "library_world.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

// Members are destroyed in reverse order, so the book goes before the center it was given a
// pointer to, and both go before the world that supplied its defaults and documents.
class BulkChanges : public ::testing::Test {
protected:
    void SetUp() override {
        world.writeLibraryFile({record("Alpha", "Doe Jane", "Medium Swing", "C"),
                                record("Bravo", "Doe Jane", "Medium Swing", "C"),
                                record("Charlie", "Roe Ann", "Bossa Nova", "F"),
                                record("Delta", "Roe Ann", "Bossa Nova", "F")});
        SongBook::Options options;
        options.notifications = &center;
        options.retryTimer = makeIdleRetryTimer();
        book = std::make_unique<SongBook>(world.defaults(), world.documents(), std::move(options));
        // The observer joins after the book is built, so announcements made while loading are not
        // counted.
        token = center.addObserver(QString::fromLatin1(kLibraryChangedNotification),
                                   [this](const foundation::Notification&) { ++changes; });
        changes = 0;
    }
    LibraryWorld world;
    foundation::NotificationCenter center;
    std::unique_ptr<SongBook> book;
    foundation::ObserverToken token;
    int changes = 0;
};

TEST_F(BulkChanges, APlaylistAndItsSongsGoToTheTrashInOneStep) {
    ASSERT_TRUE(book->createPlaylist("Gig"));
    ASSERT_TRUE(book->createPlaylist("Other"));
    for (const QString title : {"Alpha", "Charlie", "Delta"}) {
        ASSERT_TRUE(book->addSongToPlaylist("Gig", title));
    }
    // Charlie is in both playlists. Trashing it through Gig must also take it out of Other, which
    // stays behind as an empty playlist.
    ASSERT_TRUE(book->addSongToPlaylist("Other", "Charlie"));
    changes = 0;
    QList<std::pair<qsizetype, qsizetype>> steps;
    EXPECT_TRUE(book->trashPlaylistAndSongs("Gig", [&](qsizetype done, qsizetype total) {
        steps.append({done, total});
    }));
    EXPECT_EQ(steps, (QList<std::pair<qsizetype, qsizetype>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(book->playlistNames(), QStringList{"Other"});
    EXPECT_EQ(book->playlist("Other"), QStringList{});
    EXPECT_EQ(book->mainLibrary(), QStringList{"Bravo"});
    EXPECT_EQ(book->songTitlesByComposer("Roe Ann"), QStringList{});
    EXPECT_EQ(changes, 1);  // one step, one announcement
    // The playlist went with its songs, so a second call finds nothing to do and says so.
    EXPECT_FALSE(book->trashPlaylistAndSongs("Gig"));
}

TEST_F(BulkChanges, TheWholeTrashComesBackResortedOnce) {
    // The songs are trashed out of alphabetical order on purpose: Charlie and Delta must come back
    // sorted, not in the order they were thrown away.
    for (const QString title : {"Delta", "Alpha", "Charlie"}) {
        ASSERT_TRUE(book->trashSong(title));
    }
    qsizetype last = 0;
    book->untrashAll([&](qsizetype done, qsizetype total) {
        EXPECT_EQ(total, 3);
        EXPECT_EQ(done, last + 1);
        last = done;
    });
    EXPECT_EQ(last, 3);
    EXPECT_TRUE(book->trashedSongs().isEmpty());
    EXPECT_EQ(book->songTitlesWithInitialLetter("A"), QStringList{"Alpha"});
    EXPECT_EQ(book->songTitlesByComposer("Roe Ann"), (QStringList{"Charlie", "Delta"}));
}

TEST_F(BulkChanges, PlaylistsMoveAndReorderWithoutLosingATitle) {
    ASSERT_TRUE(book->createPlaylist("One"));
    ASSERT_TRUE(book->createPlaylist("Two"));
    ASSERT_TRUE(book->addSongToPlaylist("Two", "Alpha"));
    ASSERT_TRUE(book->addSongToPlaylist("Two", "Bravo"));
    EXPECT_TRUE(book->movePlaylist(1, 0));
    EXPECT_EQ(book->playlistNames(), (QStringList{"Two", "One"}));
    EXPECT_EQ(book->playlist("Two"), (QStringList{"Alpha", "Bravo"}));
    // With two playlists 5 is no valid target, and the move is refused.
    EXPECT_FALSE(book->movePlaylist(0, 5));
    EXPECT_TRUE(book->reorderPlaylist("Two", {"Bravo", "Alpha"}));
    EXPECT_EQ(book->playlist("Two"), (QStringList{"Bravo", "Alpha"}));
    // A reorder never adds or drops a title.
    EXPECT_FALSE(book->reorderPlaylist("Two", {"Bravo"}));
    // The count matches here but Charlie is not in the playlist, so comparing lengths alone would
    // not be enough.
    EXPECT_FALSE(book->reorderPlaylist("Two", {"Bravo", "Charlie"}));
    EXPECT_EQ(book->playlist("Two"), (QStringList{"Bravo", "Alpha"}));
}

TEST_F(BulkChanges, EveryChangeIsAnnouncedOutsideTheLockAndReadsAnnounceNothing) {
    // An observer reads the library at once: the lock is free by then.
    QStringList seen;
    auto reader =
        center.addObserver(QString::fromLatin1(kLibraryChangedNotification),
                           [&](const foundation::Notification&) { seen = book->mainLibrary(); });
    // The observer has run by the time trashSong returns, and it already sees the list without
    // Alpha: the change is made first and announced afterwards.
    ASSERT_TRUE(book->trashSong("Alpha"));
    EXPECT_EQ(seen, (QStringList{"Bravo", "Charlie", "Delta"}));
    changes = 0;
    (void)book->mainLibrary();
    (void)book->playlistNames();
    (void)book->songWithInitialLetter("B", 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(book->songWithInitialLetter("B", 0)->title, "Bravo");
    // Bravo is the only song under B, so position 1 is past the end and gives no song, as does a
    // letter without songs.
    EXPECT_FALSE(book->songWithInitialLetter("B", 1));
    EXPECT_FALSE(book->songWithInitialLetter("Q", 0));
}

}  // namespace
}  // namespace library
