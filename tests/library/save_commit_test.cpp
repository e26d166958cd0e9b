// The library's save as one checked, locked commit of its two files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

#include "foundation/durable_file.h"
#include "foundation/notification_center.h"
#include "library_world.h"

namespace library {
namespace {

using foundation::DurableStep;
using testing::LibraryWorld;
using testing::record;

// The change every test saves: a new song, a playlist holding it, a song trashed.
void change(SongBook& book) {
    ASSERT_TRUE(book.addUserSong("Kill Song", "Killer", "Funk", "", "E", "[E7#9   Z"));
    book.sortEverything();
    ASSERT_TRUE(book.createPlaylist("Gig"));
    ASSERT_TRUE(book.addSongToPlaylist("Gig", "Kill Song"));
    ASSERT_TRUE(book.trashSong("Bravo"));
}

enum class Found { Old, New, Mixed };

Found stateOf(SongBook& book) {
    const bool song = book.containsSong("Kill Song");
    const bool playlist = book.playlist("Gig") == QStringList{"Kill Song"};
    const bool trashed = book.trashedSongs() == QStringList{"Bravo"};
    if (song && playlist && trashed) {
        return Found::New;
    }
    if (!song && !book.playlist("Gig") && book.trashedSongs().isEmpty()) {
        return Found::Old;
    }
    return Found::Mixed;
}

class SaveCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.writeLibraryFile({record("Alpha"), record("Bravo")});
        auto book = world.open();
        ASSERT_TRUE(book->savePersistenceData().ok());  // both files exist, as after a run
    }
    void TearDown() override { foundation::setDurableFailureHook({}); }
    // As the next start finds it.
    Found reopened() {
        world.reopenDefaults();
        auto book = world.open();
        return stateOf(*book);
    }
    void ageTemporaryFiles() const {
        const QDateTime past = QDateTime::currentDateTime().addSecs(-120);
        for (const QString& folder :
             {world.documents(), QFileInfo(world.defaultsFile()).absolutePath()}) {
            for (const QString& name :
                 QDir(folder).entryList({".*.tmp-*"}, QDir::Files | QDir::Hidden)) {
                QFile file(QDir(folder).filePath(name));
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
            }
        }
    }
    QStringList leftovers() const {
        QStringList names = QDir(world.documents()).entryList(QDir::Files | QDir::Hidden);
        names += QDir(QFileInfo(world.defaultsFile()).absolutePath())
                     .entryList(QDir::Files | QDir::Hidden);
        names.removeAll("UserSongs.plist");
        names.removeAll("defaults.plist");
        names.removeAll("UserSongs.lock");
        return names;
    }

    LibraryWorld world;
};

// A failing step before the commit point leaves both files as they were and says why,
// through the status and the notification; a failing step after it leaves the journal,
// and the next start completes the commit.
TEST_F(SaveCommitTest, AFailedStepLeavesTheOldLibraryOrTheNewOneAndIsReported) {
    struct Case {
        DurableStep step;
        int occurrence;  // which call of the step fails
        Found expected;
    };
    const Case cases[] = {
        {DurableStep::Open, 1, Found::Old},   {DurableStep::Open, 2, Found::Old},
        {DurableStep::Write, 1, Found::Old},  {DurableStep::Sync, 2, Found::Old},
        {DurableStep::Rename, 1, Found::Old}, {DurableStep::Rename, 2, Found::Old},
        {DurableStep::Rename, 3, Found::New},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + " #" +
                     std::to_string(c.occurrence));
        const QByteArray songsBefore = world.bytesOf(world.libraryFile());
        const QByteArray settingsBefore = world.bytesOf(world.defaultsFile());
        world.reopenDefaults();
        auto book = world.open();
        change(*book);

        int seen = 0;
        foundation::setDurableFailureHook([&](DurableStep step, const QString&) {
            return step == c.step && ++seen == c.occurrence ? ENOSPC : 0;
        });
        QVariantMap posted;
        const foundation::ObserverToken token =
            foundation::NotificationCenter::defaultCenter().addObserver(
                kLibrarySaveFailedNotification, book.get(),
                [&](const foundation::Notification& n) { posted = n.userInfo; });
        const foundation::Status status = book->savePersistenceData();
        foundation::setDurableFailureHook({});
        ASSERT_FALSE(status.ok());
        EXPECT_TRUE(status.error().detail.contains("No space left on device"))
            << status.error().detail.toStdString();
        EXPECT_EQ(posted.value("detail").toString(), status.error().detail);
        if (c.expected == Found::Old) {
            EXPECT_EQ(world.bytesOf(world.libraryFile()), songsBefore);
            EXPECT_EQ(world.bytesOf(world.defaultsFile()), settingsBefore);
        }
        book.reset();
        EXPECT_EQ(reopened(), c.expected);
        EXPECT_EQ(leftovers(), QStringList());
        if (c.expected == Found::New) {
            return;  // the library moved on; the earlier cases started from the old one
        }
    }
}

// A kill at each rename of a save, and at the journal's removal: the next start finds
// the old library or the new one, never a mix. The save runs in a child process that
// the hook kills.
TEST_F(SaveCommitTest, AKillAtAnyRenameLeavesTheOldLibraryOrTheNewOne) {
    struct Case {
        DurableStep step;
        int occurrence;
        Found expected;
    };
    const Case cases[] = {
        {DurableStep::Rename, 1, Found::Old},  // the journal's: the commit point
        {DurableStep::Rename, 2, Found::New},  // the songs
        {DurableStep::Rename, 3, Found::New},  // the settings
        {DurableStep::Remove, 1, Found::New},  // the journal's removal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + " #" +
                     std::to_string(c.occurrence));
        world.reopenDefaults();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto book = world.open();
            change(*book);
            int seen = 0;
            foundation::setDurableFailureHook([&](DurableStep step, const QString&) {
                if (step == c.step && ++seen == c.occurrence) {
                    ::raise(SIGKILL);
                }
                return 0;
            });
            (void)book->savePersistenceData();
            ::_exit(3);  // not killed: the case is wrong
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // Temporary files a killed save left are removed once they are a minute old
        // (younger ones may be another program's write in flight).
        ageTemporaryFiles();
        EXPECT_EQ(reopened(), c.expected);
        EXPECT_EQ(leftovers(), QStringList());
        if (c.expected == Found::New) {
            // Back to the old library for the next case.
            world.reopenDefaults();
            auto book = world.open();
            ASSERT_TRUE(book->untrashSong("Bravo"));
            ASSERT_TRUE(book->deletePlaylist("Gig"));
            book->deleteSong("Kill Song");
            ASSERT_TRUE(book->savePersistenceData().ok());
            ASSERT_EQ(stateOf(*book), Found::Old);
        }
    }
}

TEST_F(SaveCommitTest, ASecondHolderWaitsThenFindsTheLibraryBusy) {
    SongBook::Options first;
    first.holdLockForLife = true;
    first.retryTimer = makeIdleRetryTimer();
    SongBook holder(world.defaults(), world.documents(), std::move(first));
    ASSERT_TRUE(holder.loadStatus().ok());

    foundation::Defaults otherStore(world.defaultsFile());
    SongBook::Options second;
    second.lockWait = std::chrono::milliseconds(50);
    second.retryTimer = makeIdleRetryTimer();
    SongBook other(otherStore, world.documents(), std::move(second));
    ASSERT_FALSE(other.loadStatus().ok());
    EXPECT_EQ(other.loadStatus().error().key, "LIBRARY_BUSY");
    EXPECT_TRUE(other.userSongTitles().isEmpty());
    // A library that was never read is never written over the real one.
    ASSERT_TRUE(other.addUserSong("Intruder", "X", "Funk", "", "E", "[E7   Z"));
    EXPECT_FALSE(other.savePersistenceData().ok());
    EXPECT_EQ(world.readLibraryFile().size(), 2);

    // The holder saves under the lock it holds.
    ASSERT_TRUE(holder.addUserSong("Mine", "Me", "Funk", "", "E", "[E7   Z"));
    EXPECT_TRUE(holder.savePersistenceData().ok());
    EXPECT_EQ(world.readLibraryFile().size(), 3);
}

// Another program's change made while this library is open is kept: songs it added or
// deleted are taken in at the next save, and an idle library reloads.
TEST_F(SaveCommitTest, AnotherProgramsChangesAreKept) {
    auto app = world.open();
    QStringList notices;
    const foundation::ObserverToken token =
        foundation::NotificationCenter::defaultCenter().addObserver(
            kLibraryReloadedNotification, app.get(),
            [&](const foundation::Notification& n) { notices << n.name; });
    EXPECT_FALSE(app->reloadIfChangedOnDisk());

    const auto otherProgram = [&](const std::function<void(SongBook&)>& edit) {
        foundation::Defaults store(world.defaultsFile());
        SongBook::Options options;
        options.retryTimer = makeIdleRetryTimer();
        SongBook other(store, world.documents(), std::move(options));
        edit(other);
        ASSERT_TRUE(other.savePersistenceData().ok());
    };
    otherProgram([](SongBook& other) {
        ASSERT_TRUE(other.addUserSong("From Elsewhere", "X", "Funk", "", "E", "[E7   Z"));
    });
    EXPECT_TRUE(app->reloadIfChangedOnDisk());
    EXPECT_TRUE(app->containsSong("From Elsewhere"));
    EXPECT_EQ(notices.size(), 1);

    // Both change before either saves again: each keeps the other's song.
    ASSERT_TRUE(app->addUserSong("From The App", "Y", "Funk", "", "E", "[E7   Z"));
    otherProgram([](SongBook& other) {
        ASSERT_TRUE(other.addUserSong("Second Visit", "X", "Funk", "", "E", "[E7   Z"));
        other.deleteSong("Alpha");
    });
    EXPECT_FALSE(app->reloadIfChangedOnDisk());  // it has a change of its own to save
    ASSERT_TRUE(app->savePersistenceData().ok());
    EXPECT_EQ(notices.size(), 2);
    world.reopenDefaults();
    auto later = world.open();
    EXPECT_TRUE(later->containsSong("From The App"));
    EXPECT_TRUE(later->containsSong("Second Visit"));
    EXPECT_TRUE(later->containsSong("From Elsewhere"));
    EXPECT_FALSE(later->containsSong("Alpha"));
    EXPECT_TRUE(later->mainLibrary().contains("Second Visit"));
}

}  // namespace
}  // namespace library
