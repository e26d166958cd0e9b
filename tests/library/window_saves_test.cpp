// The saves a long-running library makes (the window's focus-out and quit saves, and its
// background saves) beside another program that changes the same files meanwhile, and
// after a save that failed.
#include <gtest/gtest.h>

#include <QDir>

#include <cerrno>

#include "foundation/durable_file.h"
#include "foundation/notification_center.h"
#include "library/library_notifications.h"
#include "library_world.h"

namespace library {
namespace {

using foundation::DurableStep;
using testing::LibraryWorld;
using testing::record;

constexpr char kTempo[] = "ZVB_PLAYER_PERSISTENCE_TEMPO";
constexpr char kGuitar[] = "ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR";

class WindowSavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        QVariantList records;
        for (const QString& title : kTitles) {
            records.append(record(title));
        }
        world.writeLibraryFile(records);
        auto first = world.open();
        ASSERT_TRUE(first->createPlaylist("Shared"));
        ASSERT_TRUE(first->addSongToPlaylist("Shared", "Alpha"));
        first->setPlayerSetting(kTempo, "100", "Alpha", "");
        ASSERT_TRUE(first->savePersistenceData().ok());
        first.reset();
        world.reopenDefaults();
    }
    void TearDown() override { foundation::setDurableFailureHook({}); }

    // `zorvi` as another program: its own store on the same files, one command a save.
    void otherProgram(const std::function<void(SongBook&)>& edit) {
        foundation::Defaults store(world.defaultsFile());
        SongBook::Options options;
        options.retryTimer = makeIdleRetryTimer();
        SongBook other(store, world.documents(), std::move(options));
        edit(other);
        ASSERT_TRUE(other.savePersistenceData().ok());
    }
    // `zorvi defaults set`.
    void otherSetting(const QString& key, const QVariant& value) {
        foundation::Defaults store(world.defaultsFile());
        ASSERT_TRUE(store.setObject(key, value).ok());
        ASSERT_TRUE(store.synchronize().ok());
    }
    // The sort sheet's choice: a setting of the window's own, written at once.
    void sortMenu(int mode) {
        world.defaults().setInteger("PERSISTENCE_SONG_SORTING", mode);
        ASSERT_TRUE(world.defaults().synchronize().ok());
    }
    // What the window does when it loses the focus or quits.
    void windowSave(SongBook& window) {
        ASSERT_TRUE(window.savePersistenceDataUserDefaults().ok());
        ASSERT_TRUE(world.defaults().synchronize().ok());
    }

    const QStringList kTitles{"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf"};
    LibraryWorld world;
};

// After a settings change of the window's own, its focus-out and quit saves keep what
// another program changed meanwhile in the trash, the playlists, the recent lists and
// the per-song settings, beside the window's own changes of each.
TEST_F(WindowSavesTest, TheWindowsSettingsSavesKeepAnotherProgramsChanges) {
    auto window = world.open();
    // The window's own changes, not yet written.
    ASSERT_TRUE(window->createPlaylist("Mine"));
    ASSERT_TRUE(window->addSongToPlaylist("Mine", "Golf"));
    window->addToRecentList(RecentList::LastViewed, "Golf");
    window->setPlayerSetting(kTempo, "180", "Golf", "");

    otherProgram([](SongBook& other) {
        ASSERT_TRUE(other.trashSong("Bravo"));
        ASSERT_TRUE(other.trashSong("Charlie"));
        for (const char* name : {"Set 1", "Set 2", "Set 3"}) {
            ASSERT_TRUE(other.createPlaylist(name));
            ASSERT_TRUE(other.addSongToPlaylist(name, "Delta"));
        }
        ASSERT_TRUE(other.addSongToPlaylist("Shared", "Echo"));
        other.addToRecentList(RecentList::LastViewed, "Echo");
        other.setPlayerSetting(kTempo, "140", "Echo", "");
        other.setPlayerSetting(kTempo, std::nullopt, "Alpha", "");
        other.setTransposition("Foxtrot", "", 2, 0);
        other.setChordDiagram(kGuitar, 3, "C^7", "Delta");
    });
    otherSetting("PLAYER_TEMPO", 96);
    sortMenu(2);
    windowSave(*window);  // focus-out
    otherProgram([](SongBook& other) {
        ASSERT_TRUE(other.trashSong("Delta"));
        ASSERT_TRUE(other.createPlaylist("Set 4"));
        ASSERT_TRUE(other.addSongToPlaylist("Set 4", "Echo"));
    });
    sortMenu(3);
    windowSave(*window);  // quit

    world.reopenDefaults();
    auto after = world.open();
    EXPECT_EQ(after->trashedSongs(), (QStringList{"Bravo", "Charlie", "Delta"}));
    EXPECT_FALSE(after->mainLibrary().contains("Bravo"));
    EXPECT_EQ(after->playlistNames(),
              (QStringList{"Shared", "Mine", "Set 1", "Set 2", "Set 3", "Set 4"}));
    EXPECT_EQ(after->playlist("Shared"), (QStringList{"Alpha", "Echo"}));
    EXPECT_EQ(after->playlist("Set 1"), QStringList());  // Delta trashed there
    EXPECT_EQ(after->playlist("Set 4"), QStringList{"Echo"});
    EXPECT_EQ(after->playlist("Mine"), QStringList{"Golf"});
    EXPECT_EQ(after->recentList(RecentList::LastViewed), (QStringList{"Echo", "Golf"}));
    EXPECT_EQ(after->playerSetting(kTempo, "Echo", ""), "140");
    EXPECT_EQ(after->playerSetting(kTempo, "Golf", ""), "180");
    EXPECT_EQ(after->playerSetting(kTempo, "Alpha", ""), std::nullopt);
    EXPECT_EQ(after->transposition("Foxtrot", ""), 2);
    EXPECT_EQ(after->chordDiagram(kGuitar, "C^7", "Delta"), std::nullopt);  // trashed
    EXPECT_EQ(world.defaults().integerForKey("PLAYER_TEMPO"), 96);
    EXPECT_EQ(world.defaults().integerForKey("PERSISTENCE_SONG_SORTING"), 3);
}

// Another program deletes a playlist, trashes one of its songs and empties the trash;
// the window's quit save takes the emptied library in (the song leaves the window's copy
// of the playlist): the playlist stays deleted. The song's leaving is no change
// of the playlist by the window's user, which alone keeps a playlist deleted elsewhere.
TEST_F(WindowSavesTest, APlaylistDeletedElsewhereStaysDeletedWhenItsSongsLeft) {
    otherProgram([](SongBook& other) {
        ASSERT_TRUE(other.createPlaylist("Gig"));
        for (const char* title : {"Bravo", "Charlie", "Delta"}) {
            ASSERT_TRUE(other.addSongToPlaylist("Gig", title));
        }
    });
    world.reopenDefaults();
    auto window = world.open();
    ASSERT_EQ(window->playlist("Gig"), (QStringList{"Bravo", "Charlie", "Delta"}));
    otherProgram([](SongBook& other) {
        ASSERT_TRUE(other.deletePlaylist("Gig"));
        ASSERT_TRUE(other.trashSong("Charlie"));
        ASSERT_TRUE(other.emptyTrash().ok());
    });
    // The quit's save, before the window read the other program's library.
    ASSERT_TRUE(window->savePersistenceData().ok());
    window.reset();

    world.reopenDefaults();
    auto after = world.open();
    EXPECT_FALSE(after->playlistNames().contains("Gig"));
    EXPECT_FALSE(after->containsSong("Charlie"));

    // A playlist the window's user changed meanwhile is kept, with its change.
    otherProgram([](SongBook& other) {
        ASSERT_TRUE(other.createPlaylist("Set"));
        ASSERT_TRUE(other.addSongToPlaylist("Set", "Delta"));
    });
    after.reset();
    world.reopenDefaults();
    auto user = world.open();
    ASSERT_TRUE(user->addSongToPlaylist("Set", "Echo"));
    otherProgram([](SongBook& other) { ASSERT_TRUE(other.deletePlaylist("Set")); });
    windowSave(*user);
    user.reset();
    world.reopenDefaults();
    EXPECT_EQ(world.open()->playlist("Set"), (QStringList{"Delta", "Echo"}));
}

// A change both sides made alike is taken once: a save whose end fails after its files
// were replaced reads its own playlist back at the next save, and adds nothing twice.
TEST_F(WindowSavesTest, OwnChangesReadBackAfterALateFailureAreNotTakenTwice) {
    auto window = world.open();
    ASSERT_TRUE(window->createPlaylist("Gig"));
    ASSERT_TRUE(window->addSongToPlaylist("Gig", "Alpha"));
    ASSERT_TRUE(window->addSongToPlaylist("Gig", "Alpha"));
    ASSERT_TRUE(window->addSongToPlaylist("Shared", "Bravo"));
    ASSERT_TRUE(window->addUserSong("New Song", "Me", "Funk", "", "E", "[E7   Z"));
    // The folder sync after the renames (the journal's own write syncs first): the new
    // files are in place, so the save is one, its durability unconfirmed.
    int syncs = 0;
    foundation::setDurableFailureHook([&syncs](DurableStep step, const QString&) {
        return step == DurableStep::SyncFolder && ++syncs == 2 ? EIO : 0;
    });
    EXPECT_TRUE(window->savePersistenceData().ok());
    EXPECT_TRUE(window->files().unconfirmedSave().contains("Input/output error"));
    foundation::setDurableFailureHook({});
    ASSERT_TRUE(window->savePersistenceData().ok());
    windowSave(*window);

    world.reopenDefaults();
    auto after = world.open();
    EXPECT_EQ(after->playlist("Gig"), (QStringList{"Alpha", "Alpha"}));
    EXPECT_EQ(after->playlist("Shared"), (QStringList{"Alpha", "Bravo"}));
    EXPECT_EQ(after->playlistNames(), (QStringList{"Shared", "Gig"}));
}

// A save that fails (the disk full) is tried again at the next change, at focus-out
// and at quit, until it succeeds; the settings save that follows a failure saves the
// songs too, so they never go missing from their playlists.
TEST_F(WindowSavesTest, AFailedSaveIsRetriedUntilItSucceeds) {
    auto window = world.open();
    QStringList notices;
    const foundation::ObserverToken failed =
        foundation::NotificationCenter::defaultCenter().addObserver(
            kLibrarySaveFailedNotification, window.get(),
            [&](const foundation::Notification& n) { notices << n.name; });
    const foundation::ObserverToken savedAgain =
        foundation::NotificationCenter::defaultCenter().addObserver(
            kLibrarySavedAgainNotification, window.get(),
            [&](const foundation::Notification& n) { notices << n.name; });
    bool full = true;
    foundation::setDurableFailureHook([&full](DurableStep step, const QString&) {
        return full && step == DurableStep::Write ? ENOSPC : 0;
    });
    ASSERT_TRUE(window->addUserSong("Imported 1", "Me", "Funk", "", "E", "[E7   Z"));
    ASSERT_TRUE(window->addUserSong("Imported 2", "Me", "Funk", "", "E", "[E7   Z"));
    ASSERT_TRUE(window->createPlaylist("Imported"));
    ASSERT_TRUE(window->addSongToPlaylist("Imported", "Imported 1"));
    ASSERT_TRUE(window->addSongToPlaylist("Imported", "Imported 2"));
    EXPECT_FALSE(window->savePersistenceData().ok());  // the import's save
    EXPECT_TRUE(window->files().lastSaveFailed());

    // The next change asks again (and fails again while the disk is full).
    window->addToRecentList(RecentList::LastImported, "Imported 1");
    window->finishSaves();
    EXPECT_TRUE(window->files().lastSaveFailed());
    EXPECT_EQ(notices.count(QString::fromLatin1(kLibrarySaveFailedNotification)), 2);

    // The disk is freed; the quit's settings save saves everything.
    full = false;
    windowSave(*window);
    EXPECT_FALSE(window->files().lastSaveFailed());
    EXPECT_EQ(notices.constLast(), QString::fromLatin1(kLibrarySavedAgainNotification));

    world.reopenDefaults();
    auto after = world.open();
    EXPECT_TRUE(after->containsSong("Imported 1"));
    EXPECT_TRUE(after->containsSong("Imported 2"));
    EXPECT_EQ(after->playlist("Imported"), (QStringList{"Imported 1", "Imported 2"}));
    EXPECT_EQ(after->recentList(RecentList::LastImported), QStringList{"Imported 1"});
}

}  // namespace
}  // namespace library
