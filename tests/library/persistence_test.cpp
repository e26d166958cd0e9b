/*
 * Checks how library data gets to disk and back: first the scheduling of saves, then what the
 * saved files hold. The scheduler tests run a save on another thread that stays blocked until the
 * test releases it, and fire the retry ticks by hand, so the overlap of saves and requests doesn't
 * depend on timing. One test encodes songs straight to bytes to look at the records. The others
 * open a song book on a LibraryWorld, change and save it, then read the library file or the
 * reopened defaults.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "foundation/clock.h"
#include "foundation/property_list.h"
#include "library/library_file.h"
#include "library/library_store.h"
#include "library_world.h"
#include "model/zorvi_coder.h"

namespace library {
namespace {

// Maps compared by their stored form: a list read back from a file is a list of
// variants, not the string list that was stored.
QByteArray stored(const QVariant& value) {
    return *foundation::PropertyList::write(value, foundation::PropertyListFormat::Xml);
}

using testing::FakeRetryTimer;
using testing::LibraryWorld;
using testing::record;

// A save that runs until the test lets it finish.
class HeldSave {
public:
    void operator()() {
        std::unique_lock lock(m_mutex);
        ++m_started;
        m_changed.notify_all();
        // The wait gives up the mutex, so release() and started() can run while the save is held.
        // The condition is a count and not a bare signal, so a release made earlier isn't lost.
        m_changed.wait(lock, [&] { return m_released > 0; });
        --m_released;
        ++m_finished;
        m_changed.notify_all();
    }
    void release() {
        std::lock_guard lock(m_mutex);
        ++m_released;
        m_changed.notify_all();
    }
    void waitUntilStarted(int count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_started >= count; });
    }
    // Counts are totals since construction, so the second save is awaited with 2. The count rises
    // while the save function is still running: on return here the scheduler may not yet have seen
    // the save end.
    void waitUntilFinished(int count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_finished >= count; });
    }
    int started() {
        std::lock_guard lock(m_mutex);
        return m_started;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_started = 0;
    int m_released = 0;
    int m_finished = 0;
};

// Joins a scheduler to a held save and a hand-fired timer. The scheduler owns the timer; the raw
// pointer is taken before the move and is valid only as long as the scheduler lives.
struct SchedulerWorld {
    SchedulerWorld() {
        auto fake = std::make_unique<FakeRetryTimer>();
        timer = fake.get();
        scheduler = std::make_unique<SaveScheduler>([this] { save(); }, std::move(fake));
    }
    ~SchedulerWorld() {
        // This body runs before the members are destroyed, so a save still held when a test ends
        // early gets a release and can return. Four is more than the two saves a test here starts.
        for (int i = 0; i < 4; ++i) {
            save.release();
        }
    }
    // Declared before the scheduler and so destroyed after it: the scheduler's callback uses this
    // object.
    HeldSave save;
    FakeRetryTimer* timer;
    std::unique_ptr<SaveScheduler> scheduler;
};

TEST(SaveScheduler, ARequestWhileIdleSavesAtOnceWithoutATimer) {
    SchedulerWorld w;
    // Released in advance, so the save passes straight through. With no request made during it,
    // there's nothing to retry and the timer is never started.
    w.save.release();
    w.scheduler->requestSave();
    w.save.waitUntilFinished(1);
    EXPECT_FALSE(w.timer->isActive());
    EXPECT_EQ(w.timer->starts(), 0);
}

TEST(SaveScheduler, RequestsDuringASaveGiveOneFollowUp) {
    SchedulerWorld w;
    w.scheduler->requestSave();
    w.save.waitUntilStarted(1);
    for (int i = 0; i < 5; ++i) {
        w.scheduler->requestSave();
    }
    // Five requests during the save start the timer once, not five times.
    EXPECT_EQ(w.timer->starts(), 1);
    EXPECT_EQ(w.timer->interval(), std::chrono::milliseconds(1000));
    w.timer->fire();  // a tick while the save runs does nothing
    EXPECT_EQ(w.save.started(), 1);

    w.save.release();
    w.save.waitUntilFinished(1);
    // The save function has counted itself finished, but the scheduler may still be marked as
    // saving. A tick fired in that gap would be ignored like the one above, and the wait for the
    // second save would never end.
    while (w.scheduler->isSaving()) {
        std::this_thread::yield();
    }
    w.timer->fire();  // the first tick after the save starts the follow-up
    w.save.waitUntilStarted(2);
    EXPECT_FALSE(w.timer->isActive());
    w.save.release();
    w.save.waitUntilFinished(2);
    // The five requests were used up by one follow-up, so a further tick must start nothing.
    w.timer->fire();
    EXPECT_EQ(w.save.started(), 2);
}

// A running or pending save used to be lost when the program quit.
TEST(SaveScheduler, FinishWaitsForTheRunningSaveAndRunsThePendingOne) {
    SchedulerWorld w;
    w.scheduler->requestSave();
    w.save.waitUntilStarted(1);
    w.scheduler->requestSave();  // pending
    // Both releases come before finish(), which blocks this thread until the saves are done: one
    // is for the running save, one for the pending save. A release placed after it would never be
    // reached.
    w.save.release();
    w.save.release();
    w.scheduler->finish();
    EXPECT_EQ(w.save.started(), 2);
    EXPECT_FALSE(w.timer->isActive());
}

// The records of a written library file, as a generic reader sees them.
QVariantList encodedRecords(const QHash<QString, model::Song>& songs, const QStringList& titles) {
    const auto bytes = library_file::encode(songs, titles);
    // ADD_FAILURE marks the test failed but doesn't leave it, so an empty list is returned for the
    // caller to go on with.
    if (!bytes) {
        ADD_FAILURE() << bytes.error().detail.toStdString();
        return {};
    }
    const auto root = foundation::PropertyList::read(*bytes);
    return root ? root->toList() : QVariantList();
}

TEST(SaveScheduler, TheProgramsRetryTimerTicksOnItsClockUntilStopped) {
    using std::chrono::milliseconds;
    foundation::ManualClock clock;
    auto timer = makeMainLoopRetryTimer(clock);
    int ticks = 0;
    timer->start(milliseconds(1000), [&ticks] { ++ticks; });
    EXPECT_TRUE(timer->isActive());
    clock.advance(999);
    EXPECT_EQ(ticks, 0);
    clock.advance(1);
    EXPECT_EQ(ticks, 1);
    // The clock goes from 1000 to 3000 in one step, and the ticks due at 2000 and 3000 both come:
    // 1 + 2 = 3.
    clock.advance(2000);
    EXPECT_EQ(ticks, 3);
    timer->stop();
    clock.advance(5000);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer->isActive());

    // A tick may stop its own timer; a restart replaces the tick and the interval.
    timer->start(milliseconds(10), [&] {
        ++ticks;
        timer->stop();
    });
    timer->start(milliseconds(20), [&] {
        ticks += 10;
        timer->stop();
    });
    // Only the second tick may run, once, at 20 ms: 3 + 10 = 13. Had the first tick survived the
    // restart it would add 1, and without the stop the five ticks due in 100 ms would give 53.
    clock.advance(100);
    EXPECT_EQ(ticks, 13);

    // A timer gone before its tick is never called.
    timer->start(milliseconds(10), [&ticks] { ++ticks; });
    timer.reset();
    clock.advance(100);
    EXPECT_EQ(ticks, 13);
}

TEST(Persistence, RecordsHoldTheFiveKeysWithTheChartScrambled) {
    QHash<QString, model::Song> songs;
    model::Song full;
    full.title = "Full";
    full.composer = "Someone";
    full.style = "Rock";
    full.keySignature = "E";
    full.timeSignature = "44";
    full.chordProgression = "[T44E7   |A7   Z";
    full.playerTempo = "180";
    model::Song bare = full;
    bare.title = "Bare";
    bare.composer = QString();
    model::Song untitled = full;
    untitled.title = "";
    songs.insert("Full", full);
    songs.insert("Bare", bare);
    songs.insert("", untitled);
    const QVariantList records = encodedRecords(songs, {"Full", "", "Bare", "Missing"});
    // Four titles are asked for and two records come out, in the order of the titles: Full, then
    // Bare. "Missing" has no song in the hash.
    ASSERT_EQ(records.size(), 2);
    const QVariantMap first = records.at(0).toMap();
    // QVariantMap keeps its keys sorted, hence the alphabetical list. The time signature and
    // player tempo set above aren't among the keys.
    EXPECT_EQ(first.keys(),
              (QStringList{"chordProgression", "composer", "keySignature", "style", "title"}));
    EXPECT_EQ(first.value("chordProgression"), model::ZorviCoder::nascondi(full.chordProgression));
    // A null composer leaves the key out of the record.
    EXPECT_FALSE(records.at(1).toMap().contains("composer"));

    // Saves reuse the scrambled charts of the save before: an edited chart, one seen two
    // saves ago and one dropped in between must all come out as their own text.
    const auto chartOf = [](const QVariantList& list, qsizetype i) {
        return list.at(i).toMap().value("chordProgression").toString();
    };
    songs["Full"].chordProgression = "[T44A-7 |D7 Z";
    QVariantList again = encodedRecords(songs, {"Full", "Bare"});
    EXPECT_EQ(chartOf(again, 0), model::ZorviCoder::nascondi("[T44A-7 |D7 Z"));
    EXPECT_EQ(chartOf(again, 1), model::ZorviCoder::nascondi(bare.chordProgression));
    // Back to the text of the first save. A scrambled chart reused by title alone would come out
    // here as the A-7 chart of the save before.
    songs["Full"].chordProgression = full.chordProgression;
    again = encodedRecords(songs, {"Full"});
    EXPECT_EQ(chartOf(again, 0), model::ZorviCoder::nascondi(full.chordProgression));
}

TEST(Persistence, DefaultsWithoutPlaylistKeysLeaveNoKey) {
    LibraryWorld world;
    world.writeLibraryFile({record("Alpha")});
    world.store("PLAYLISTS_TRANSPOSITIONS", QVariantMap{});
    world.reopenDefaults();
    (void)world.defaults().setObject("PLAYLISTS_TRANSPOSITIONS", QVariant());
    (void)world.defaults().synchronize();
    const auto book = world.open();
    // The save must not bring the playlist keys back as empty values, while the main song list is
    // still written.
    ASSERT_TRUE(book->savePersistenceData().ok());
    world.reopenDefaults();
    EXPECT_FALSE(world.defaults().hasStoredValue("PLAYLISTS_TRANSPOSITIONS"));
    EXPECT_FALSE(world.defaults().hasStoredValue("TRANSPOSED_SONG_TITLES"));
    EXPECT_EQ(world.defaults().stringArrayForKey("MAIN_SONG_ARRAY"), QStringList{"Alpha"});
}

// The per-song player settings of an older version move to their new key: reading the
// library keeps the old keys (a read that removed them lost the settings whenever no
// save followed, as with every `zorvi export`), and the save that writes the new key
// removes them.
TEST(Persistence, OlderPlayerSettingsLeaveOnlyWithTheSaveThatMovesThem) {
    LibraryWorld world;
    world.writeLibraryFile({record("Take 20")});
    world.store("PLAYER_PERSISTENCE_TEMPO", QVariantMap{{"Take 20", "150"}});
    world.store("PLAYER_PERSISTENCE_STYLE", QVariantMap{{"Take 20", "Pop-Rock"}});
    // No save happens in this loop. The second round finds the settings only if the first left the
    // old keys in place.
    for (int read = 1; read <= 2; ++read) {
        SCOPED_TRACE(read);
        world.reopenDefaults();
        const auto book = world.open();
        EXPECT_EQ(book->playerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", "Take 20", ""), "150");
        EXPECT_EQ(book->playerSetting("ZVB_PLAYER_PERSISTENCE_STYLE", "Take 20", ""), "Pop-Rock");
    }
    world.reopenDefaults();
    EXPECT_TRUE(world.defaults().hasStoredValue("PLAYER_PERSISTENCE_TEMPO"));
    {
        const auto book = world.open();
        ASSERT_TRUE(book->savePersistenceData().ok());
    }
    world.reopenDefaults();
    EXPECT_FALSE(world.defaults().hasStoredValue("PLAYER_PERSISTENCE_TEMPO"));
    EXPECT_FALSE(world.defaults().hasStoredValue("PLAYER_PERSISTENCE_STYLE"));
    EXPECT_TRUE(world.defaults().hasStoredValue("ZVB_PLAYER_PERSISTENCE"));
    // With the old keys gone, both values now come from the one new key.
    const auto book = world.open();
    EXPECT_EQ(book->playerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", "Take 20", ""), "150");
    EXPECT_EQ(book->playerSetting("ZVB_PLAYER_PERSISTENCE_STYLE", "Take 20", ""), "Pop-Rock");
}

TEST(Persistence, TrashedSongsAreInTheFileAndTheTrashListTellsThemApart) {
    LibraryWorld world;
    world.writeLibraryFile({record("Alpha"), record("Bravo")});
    const auto book = world.open();
    book->trashSong("Bravo");
    ASSERT_TRUE(book->savePersistenceData().ok());
    // Trashing takes no record out of the file: both songs are there, and the two title lists in
    // the defaults divide them.
    EXPECT_EQ(world.readLibraryFile().size(), 2);
    world.reopenDefaults();
    EXPECT_EQ(world.defaults().stringArrayForKey("TRASHED_SONGS_ARRAY"), QStringList{"Bravo"});
    EXPECT_EQ(world.defaults().stringArrayForKey("MAIN_SONG_ARRAY"), QStringList{"Alpha"});
}

TEST(Persistence, LoadSaveLoadGivesIdenticalFiles) {
    LibraryWorld world;
    world.writeLibraryFile({record("Girl from Ipanema, The", "Jobim", "Bossa Nova", "F"),
                            record("Blues", "Parker", "Medium Swing", "F"),
                            record("Blues", "Other", "Shuffle", "Bb"),
                            record("Alone Together", "Schwartz", "Medium Swing", "D-",
                                   "*A[T44Eh7 A7b9 |D-6   |Eh7 A7b9 |D-6   Z")});
    auto book = world.open();
    book->createPlaylist("Gig");
    book->addSongToPlaylist("Gig", "Blues 1");
    book->setTransposition("Blues 1", "Gig", 3, 10);
    book->setTransposition("Blues", "", 7, 5);
    book->setPlayerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", "200", "Blues", "");
    book->setChordDiagram("ZVB_CHORD_DIAGRAMS_PERSISTENCE_PIANO_ONE_HAND", 3, "F7", "Blues");
    book->addToRecentList(RecentList::LastViewed, "Blues");
    book->trashSong("Alone Together");
    ASSERT_TRUE(book->savePersistenceData().ok());
    // The bytes are kept from the first save and compared after a load and a second save with no
    // edits between, so any reordering or changed default on the way shows up.
    const QByteArray file = world.bytesOf(world.libraryFile());
    const QByteArray settings = world.bytesOf(world.defaultsFile());
    const LibraryData before = book->snapshot();
    book.reset();

    world.reopenDefaults();
    book = world.open();
    const LibraryData after = book->snapshot();
    EXPECT_EQ(after.userSongTitles, before.userSongTitles);
    EXPECT_EQ(after.mainLibrary, before.mainLibrary);
    EXPECT_EQ(after.trashed, before.trashed);
    EXPECT_EQ(after.lastViewed, before.lastViewed);
    EXPECT_EQ(stored(after.playlists), stored(before.playlists));
    EXPECT_EQ(stored(after.persistence), stored(before.persistence));
    EXPECT_EQ(stored(after.playerPersistence), stored(before.playerPersistence));
    EXPECT_EQ(stored(after.chordDiagrams), stored(before.chordDiagrams));
    EXPECT_EQ(book->song("Alone Together")->chordProgression,
              "*A[T44Eh7 A7b9 |D-6   |Eh7 A7b9 |D-6   Z");
    ASSERT_TRUE(book->savePersistenceData().ok());
    EXPECT_EQ(world.bytesOf(world.libraryFile()), file);
    EXPECT_EQ(world.bytesOf(world.defaultsFile()), settings);
}

TEST(Persistence, BackgroundSaveReachesTheFileByQuit) {
    LibraryWorld world;
    world.writeLibraryFile({record("Alpha")});
    auto book = world.open();
    book->addUserSong("Bravo", "B", "Rock", "", "E", "[E7   Z");
    book->savePersistenceDataInBackground();
    book->addUserSong("Charlie", "C", "Rock", "", "E", "[E7   Z");
    book->savePersistenceDataInBackground();
    // The second request may arrive while the first save runs and so be only pending. Finishing
    // must run it too, or the file could lack Charlie: one record at the start and two added make
    // three.
    book->finishSaves();
    EXPECT_EQ(world.readLibraryFile().size(), 3);
}

}  // namespace
}  // namespace library
