// The library's save as one checked, locked commit of its two files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <thread>

#include "foundation/durable_file.h"
#include "foundation/notification_center.h"
#include "library/library_commit.h"
#include "library/library_lock.h"
#include "library/load_retry.h"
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
    // Saves the change in a child process that the hook kills at the `occurrence`th
    // call of `step`.
    void killSaveAt(DurableStep step, int occurrence) {
        world.reopenDefaults();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto book = world.open();
            change(*book);
            int seen = 0;
            foundation::setDurableFailureHook([&](DurableStep at, const QString&) {
                if (at == step && ++seen == occurrence) {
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
    }
    void restoreOld() {
        world.reopenDefaults();
        auto book = world.open();
        ASSERT_TRUE(book->untrashSong("Bravo"));
        ASSERT_TRUE(book->deletePlaylist("Gig"));
        book->deleteSong("Kill Song");
        ASSERT_TRUE(book->savePersistenceData().ok());
        ASSERT_EQ(stateOf(*book), Found::Old);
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

// A failing step before the commit point, or a rename after it, leaves both files as
// they were and says why, through the status and the notification; a failing sync after
// the renames leaves the journal, and the next start completes the commit.
TEST_F(SaveCommitTest, AFailedStepLeavesTheOldLibraryOrTheNewOneAndIsReported) {
    struct Case {
        DurableStep step;
        int occurrence;  // which call of the step fails
        Found expected;
    };
    const Case cases[] = {
        {DurableStep::Open, 1, Found::Old},
        {DurableStep::Open, 2, Found::Old},
        {DurableStep::Write, 1, Found::Old},
        {DurableStep::Sync, 2, Found::Old},
        // The second names the replaced files keep until the commit is done.
        {DurableStep::Keep, 1, Found::Old},
        {DurableStep::Keep, 2, Found::Old},
        {DurableStep::Rename, 1, Found::Old},
        {DurableStep::Rename, 2, Found::Old},
        // The settings' rename, after the songs': the songs are put back, and the
        // commit failed whole (it was told as stored while the settings were the old).
        {DurableStep::Rename, 3, Found::Old},
        // The journal's folder sync (its rename done): the commit point is passed.
        {DurableStep::SyncFolder, 1, Found::New},
        {DurableStep::SyncFolder, 2, Found::New},  // after the files' renames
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
        if (c.expected == Found::New) {
            // Past the commit point the change is stored: a failure reported then made
            // users repeat it.
            ASSERT_TRUE(status.ok());
            EXPECT_TRUE(book->files().unconfirmedSave().contains("No space left on device"));
            EXPECT_TRUE(posted.isEmpty());
        } else {
            ASSERT_FALSE(status.ok());
            EXPECT_TRUE(status.error().detail.contains("No space left on device"))
                << status.error().detail.toStdString();
            EXPECT_EQ(posted.value("detail").toString(), status.error().detail);
            EXPECT_TRUE(book->files().unconfirmedSave().isEmpty());
        }
        if (c.expected == Found::Old) {
            EXPECT_EQ(world.bytesOf(world.libraryFile()), songsBefore);
            EXPECT_EQ(world.bytesOf(world.defaultsFile()), settingsBefore);
        }
        book.reset();
        EXPECT_EQ(reopened(), c.expected);
        EXPECT_EQ(leftovers(), QStringList());
        if (c.expected == Found::New) {
            restoreOld();  // the library moved on; every case starts from the old one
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
        killSaveAt(c.step, c.occurrence);
        // Temporary files a killed save left are removed once they are a minute old
        // (younger ones may be another program's write in flight).
        ageTemporaryFiles();
        EXPECT_EQ(reopened(), c.expected);
        EXPECT_EQ(leftovers(), QStringList());
        if (c.expected == Found::New) {
            restoreOld();  // back to the old library for the next case
        }
    }
}

TEST_F(SaveCommitTest, ASecondHolderWaitsThenFindsTheLibraryBusy) {
    SongBook::Options first;
    first.holdLockForLife = true;
    first.retryTimer = makeIdleRetryTimer();
    SongBook holder(world.defaults(), world.documents(), std::move(first));
    ASSERT_TRUE(holder.files().loadStatus().ok());

    foundation::Defaults otherStore(world.defaultsFile());
    SongBook::Options second;
    second.lockWait = std::chrono::milliseconds(50);
    second.retryTimer = makeIdleRetryTimer();
    SongBook other(otherStore, world.documents(), std::move(second));
    ASSERT_FALSE(other.files().loadStatus().ok());
    EXPECT_EQ(other.files().loadStatus().error().key, "LIBRARY_BUSY");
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
    EXPECT_FALSE(app->files().reloadIfChangedOnDisk());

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
    EXPECT_TRUE(app->files().reloadIfChangedOnDisk());
    EXPECT_TRUE(app->containsSong("From Elsewhere"));
    EXPECT_EQ(notices.size(), 1);

    // Both change before either saves again: each keeps the other's song.
    ASSERT_TRUE(app->addUserSong("From The App", "Y", "Funk", "", "E", "[E7   Z"));
    otherProgram([](SongBook& other) {
        ASSERT_TRUE(other.addUserSong("Second Visit", "X", "Funk", "", "E", "[E7   Z"));
        other.deleteSong("Alpha");
    });
    EXPECT_FALSE(app->files().reloadIfChangedOnDisk());  // it has a change of its own to save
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

namespace library {
namespace {

// Another program's trash and playlist changes made while this library is open are
// kept at its save too, beside this library's own.
TEST_F(SaveCommitTest, AnotherProgramsTrashAndPlaylistsAreKept) {
    {
        auto first = world.open();
        for (const char* title : {"Charlie", "Delta", "Echo"}) {
            ASSERT_TRUE(first->addUserSong(title, "X", "Funk", "", "E", "[E7   Z"));
        }
        ASSERT_TRUE(first->createPlaylist("Gig"));
        ASSERT_TRUE(first->addSongToPlaylist("Gig", "Alpha"));
        ASSERT_TRUE(first->createPlaylist("Old"));
        ASSERT_TRUE(first->trashSong("Echo"));
        ASSERT_TRUE(first->savePersistenceData().ok());
    }
    world.reopenDefaults();
    auto app = world.open();
    {
        foundation::Defaults store(world.defaultsFile());
        SongBook::Options options;
        options.retryTimer = makeIdleRetryTimer();
        SongBook other(store, world.documents(), std::move(options));
        ASSERT_TRUE(other.trashSong("Bravo"));
        ASSERT_TRUE(other.untrashSong("Echo"));
        ASSERT_TRUE(other.addSongToPlaylist("Gig", "Charlie"));
        ASSERT_TRUE(other.createPlaylist("Theirs"));
        ASSERT_TRUE(other.addSongToPlaylist("Theirs", "Delta"));
        ASSERT_TRUE(other.deletePlaylist("Old"));
        ASSERT_TRUE(other.savePersistenceData().ok());
    }
    // Changes of the app's own, made before it saw theirs.
    ASSERT_TRUE(app->createPlaylist("Mine"));
    ASSERT_TRUE(app->addSongToPlaylist("Gig", "Delta"));
    ASSERT_TRUE(app->trashSong("Charlie"));
    ASSERT_TRUE(app->savePersistenceData().ok());

    const auto check = [](const SongBook& book) {
        EXPECT_EQ(book.trashedSongs(), (QStringList{"Bravo", "Charlie"}));
        EXPECT_TRUE(book.mainLibrary().contains("Echo"));
        EXPECT_FALSE(book.mainLibrary().contains("Bravo"));
        EXPECT_EQ(book.playlist("Gig"), (QStringList{"Alpha", "Delta"}));  // Charlie trashed here
        EXPECT_EQ(book.playlist("Theirs"), QStringList{"Delta"});
        EXPECT_TRUE(book.playlist("Mine").has_value());
        EXPECT_FALSE(book.playlist("Old").has_value());
        EXPECT_TRUE(book.songTitlesWithInitialLetter("E").contains("Echo"));
    };
    check(*app);
    world.reopenDefaults();
    check(*world.open());
}

}  // namespace
}  // namespace library

namespace library {
namespace {

// The program starts while a command keeps the library: it comes up empty, tries the
// load again on its clock, and loads once the command lets go.
TEST_F(SaveCommitTest, AStartWhileACommandKeepsTheLibraryLoadsItLater) {
    auto holder = std::make_unique<LibraryLock>(world.documents());
    ASSERT_TRUE(holder->acquire().ok());
    SongBook::Options options;
    options.lockWait = std::chrono::milliseconds(20);
    options.retryTimer = makeIdleRetryTimer();
    SongBook app(world.defaults(), world.documents(), std::move(options));
    ASSERT_TRUE(app.files().isWaitingForLock());
    EXPECT_TRUE(app.userSongTitles().isEmpty());
    int reloads = 0;
    const foundation::ObserverToken token =
        foundation::NotificationCenter::defaultCenter().addObserver(
            kLibraryReloadedNotification, &app,
            [&](const foundation::Notification&) { ++reloads; });

    auto timer = std::make_unique<testing::FakeRetryTimer>();
    testing::FakeRetryTimer& ticks = *timer;
    LoadRetry retry(std::move(timer));
    retry.start(app);
    ASSERT_TRUE(retry.isWaiting());
    EXPECT_EQ(ticks.interval(), LoadRetry::kInterval);
    ticks.fire();  // still kept: nothing changes, and the tick did not wait for the lock
    EXPECT_TRUE(app.files().isWaitingForLock());
    EXPECT_EQ(reloads, 0);

    holder.reset();
    ticks.fire();
    EXPECT_FALSE(retry.isWaiting());
    EXPECT_FALSE(app.files().isWaitingForLock());
    EXPECT_EQ(app.userSongTitles(), (QStringList{"Alpha", "Bravo"}));
    EXPECT_EQ(reloads, 1);
    // Loaded, it saves again.
    ASSERT_TRUE(app.addUserSong("Later", "X", "Funk", "", "E", "[E7   Z"));
    EXPECT_TRUE(app.savePersistenceData().ok());
    EXPECT_EQ(world.readLibraryFile().size(), 3);

    // A library loaded at once never starts the tries.
    LoadRetry idle(std::make_unique<testing::FakeRetryTimer>());
    idle.start(app);
    EXPECT_FALSE(idle.isWaiting());
}

// A save whose files landed but whose last step failed (the journal's removal): the
// next save finds its own changes on disk, and must not take them in again as another
// program's (the playlist held its song twice).
TEST_F(SaveCommitTest, ASaveThatLandedBeforeALateFailureIsNotTakenInAgain) {
    auto book = world.open();
    change(*book);
    foundation::setDurableFailureHook([](DurableStep step, const QString& path) {
        return step == DurableStep::Remove && path.endsWith(".commit") ? EIO : 0;
    });
    EXPECT_TRUE(book->savePersistenceData().ok());
    EXPECT_FALSE(book->files().unconfirmedSave().isEmpty());
    foundation::setDurableFailureHook({});
    ASSERT_TRUE(book->addUserSong("After", "Me", "Funk", "", "E", "[E7   Z"));
    EXPECT_TRUE(book->savePersistenceData().ok());
    EXPECT_EQ(book->playlistNames(), QStringList{"Gig"});
    EXPECT_EQ(book->playlist("Gig"), QStringList{"Kill Song"});
    EXPECT_EQ(book->trashedSongs(), QStringList{"Bravo"});
    book.reset();
    EXPECT_EQ(reopened(), Found::New);
    EXPECT_EQ(leftovers(), QStringList());
}

// A read that fails (an I/O error, a file that ends before its size) is no damaged file:
// the load says why, keeps the file where it is, and nothing is written until a load
// reads it, so the playlists of the settings file stay whole.
TEST_F(SaveCommitTest, AFailedReadAtTheLoadIsReportedAndNothingIsWritten) {
    {
        auto book = world.open();
        change(*book);
        ASSERT_TRUE(book->savePersistenceData().ok());
    }
    const QByteArray songsBefore = world.bytesOf(world.libraryFile());
    const QByteArray settingsBefore = world.bytesOf(world.defaultsFile());
    struct Case {
        const char* name;
        std::function<int(const QString&)> fault;
        const char* says;
    };
    const QString file = world.libraryFile();
    const Case cases[] = {
        {"an I/O error", [](const QString&) { return EIO; }, "Input/output error"},
        {"a short read",
         [&](const QString& at) {
             // The file loses its end between its size and its read.
             ::truncate(QFile::encodeName(at).constData(), songsBefore.size() / 2);
             return 0;
         },
         "the file ended after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.reopenDefaults();
        foundation::setDurableFailureHook([&](DurableStep step, const QString& path) {
            return step == DurableStep::Read && path == file ? c.fault(path) : 0;
        });
        auto book = world.open();
        foundation::setDurableFailureHook({});
        ASSERT_FALSE(book->files().loadStatus().ok());
        EXPECT_EQ(book->files().loadStatus().error().key, "error.library.unreadable");
        EXPECT_TRUE(book->files().loadStatus().error().detail.contains(c.says))
            << book->files().loadStatus().error().detail.toStdString();
        EXPECT_TRUE(book->files().setAsideFile().isEmpty());
        ASSERT_TRUE(book->createPlaylist("Other"));
        EXPECT_FALSE(book->savePersistenceData().ok());
        EXPECT_FALSE(book->savePersistenceDataUserDefaults().ok());
        book.reset();
        EXPECT_EQ(world.bytesOf(world.defaultsFile()), settingsBefore);
        EXPECT_EQ(leftovers(), QStringList());
        // Put back whole for the next case, and a load that reads it finds everything.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(songsBefore), songsBefore.size());
        out.close();
        EXPECT_EQ(reopened(), Found::New);
    }
}

// A setting written alone waits for the library's lock, held by another program, so it
// never replaces the settings file between that program's read and its commit.
TEST_F(SaveCommitTest, ASettingWrittenAloneWaitsForTheLibrarysLock) {
    auto book = world.open();  // this program's store now writes under the library's lock
    LibraryLock other(world.documents());
    ASSERT_TRUE(other.acquire().ok());
    const QByteArray before = world.bytesOf(world.defaultsFile());
    ASSERT_TRUE(world.defaults().setObject("WRITER_COUNT", 7).ok());
    std::atomic<bool> done = false;
    foundation::Status written;
    std::thread writer([&] {
        written = world.defaults().synchronize();
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done);
    EXPECT_EQ(world.bytesOf(world.defaultsFile()), before);
    other.release();
    writer.join();
    EXPECT_TRUE(written.ok());
    world.reopenDefaults();
    EXPECT_EQ(world.defaults().integerForKey("WRITER_COUNT"), 7);
}

// A running program's reload that met a read error used to empty the library it showed.
// A file that cannot be read, or that another program left damaged, leaves the library
// as it was and says why; a read that works again takes the other program's songs in,
// and a damaged file, kept aside, is replaced by the library at the next save.
TEST_F(SaveCommitTest, AReloadThatCannotUseTheFilesKeepsTheLibraryAndSaysWhy) {
    auto app = world.open();
    QList<QVariantMap> failures;
    const foundation::ObserverToken token =
        foundation::NotificationCenter::defaultCenter().addObserver(
            kLibraryReloadFailedNotification, app.get(),
            [&](const foundation::Notification& n) { failures << n.userInfo; });
    {
        foundation::Defaults store(world.defaultsFile());
        SongBook::Options options;
        options.retryTimer = makeIdleRetryTimer();
        SongBook other(store, world.documents(), std::move(options));
        ASSERT_TRUE(other.addUserSong("From Elsewhere", "X", "Funk", "", "E", "[E7   Z"));
        ASSERT_TRUE(other.savePersistenceData().ok());
    }
    const QStringList shown = app->mainLibrary();
    ASSERT_EQ(shown.size(), 2);

    const QString file = world.libraryFile();
    foundation::setDurableFailureHook([&](DurableStep step, const QString& path) {
        return step == DurableStep::Read && path == file ? EIO : 0;
    });
    EXPECT_FALSE(app->files().reloadIfChangedOnDisk());
    foundation::setDurableFailureHook({});
    EXPECT_EQ(app->mainLibrary(), shown);
    EXPECT_TRUE(app->files().loadStatus().ok());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().value(kSaveErrorKey), "error.library.unreadable");
    EXPECT_TRUE(
        failures.first().value(kSaveErrorDetailKey).toString().contains("Input/output error"));

    EXPECT_TRUE(app->files().reloadIfChangedOnDisk());
    EXPECT_TRUE(app->containsSong("From Elsewhere"));
    EXPECT_EQ(failures.size(), 1);

    world.writeLibraryBytes("<?xml version=\"1.0\"?><plist><array><dict>");
    EXPECT_FALSE(app->files().reloadIfChangedOnDisk());
    EXPECT_EQ(app->mainLibrary().size(), 3);
    ASSERT_EQ(failures.size(), 2);
    EXPECT_EQ(failures.last().value(kSaveErrorKey), "LIBRARY_SET_ASIDE");
    const QString kept = failures.last().value(kSaveErrorDetailKey).toString();
    EXPECT_TRUE(QFileInfo(kept).isFile()) << kept.toStdString();
    app->finishSaves();
    world.reopenDefaults();
    auto later = world.open();
    EXPECT_EQ(later->mainLibrary().size(), 3);
    EXPECT_TRUE(later->containsSong("From Elsewhere"));
    EXPECT_TRUE(later->files().setAsideFile().isEmpty());
}

}  // namespace
}  // namespace library

namespace library {
namespace {

// Whether files can be made immutable here (root, a file system that has the flag).
bool immutableFilesWork(const QString& folder) {
    const QString probe = QDir(folder).filePath("immutable-probe");
    QFile(probe).open(QIODevice::WriteOnly);
    const bool works = QProcess::execute("chattr", {"+i", probe}) == 0;
    if (works) {
        (void)QProcess::execute("chattr", {"-i", probe});
    }
    QFile::remove(probe);
    return works;
}

class FailedRenameTest : public SaveCommitTest {};

// A file that cannot be replaced (immutable, or its rename failing with EIO), the
// library's or the settings', is a failed commit of both: the save fails with the
// reason, both files stay as they were, no journal nor second name is left, the window
// is told once and its lists go back to what is stored. The settings file used to be
// renamed after the library's had landed, and the save was told as stored.
TEST_F(FailedRenameTest, ARenameThatFailsLeavesBothFilesAndTheListsAsStored) {
    const bool chattr = immutableFilesWork(world.documents());
    struct Case {
        const char* name;
        QString file;
        bool immutable;
    };
    QList<Case> cases = {{"library, EIO", world.libraryFile(), false},
                         {"settings, EIO", world.defaultsFile(), false}};
    if (chattr) {
        cases.append({{"library, immutable", world.libraryFile(), true},
                      {"settings, immutable", world.defaultsFile(), true}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.reopenDefaults();
        auto book = world.open();
        const QByteArray songsBefore = world.bytesOf(world.libraryFile());
        const QByteArray settingsBefore = world.bytesOf(world.defaultsFile());
        ASSERT_TRUE(book->trashSong("Bravo"));
        ASSERT_TRUE(book->createPlaylist("Gig"));
        ASSERT_TRUE(book->addSongToPlaylist("Gig", "Alpha"));
        QList<QVariantMap> failures;
        int reloads = 0;
        auto& center = foundation::NotificationCenter::defaultCenter();
        const foundation::ObserverToken failed =
            center.addObserver(kLibrarySaveFailedNotification, book.get(),
                               [&](const foundation::Notification& n) { failures << n.userInfo; });
        const foundation::ObserverToken reloaded =
            center.addObserver(kLibraryReloadedNotification, book.get(),
                               [&](const foundation::Notification&) { ++reloads; });
        const QString target = foundation::replacedFileOf(c.file);
        if (c.immutable) {
            ASSERT_EQ(QProcess::execute("chattr", {"+i", target}), 0);
        } else {
            foundation::setDurableFailureHook([&](DurableStep step, const QString& path) {
                return step == DurableStep::Rename && path == target ? EIO : 0;
            });
        }
        const foundation::Status status = book->savePersistenceData();
        foundation::setDurableFailureHook({});
        if (c.immutable) {
            ASSERT_EQ(QProcess::execute("chattr", {"-i", target}), 0);
        }
        ASSERT_FALSE(status.ok());
        EXPECT_TRUE(status.error().detail.contains(c.immutable ? "Operation not permitted"
                                                               : "Input/output error"))
            << status.error().detail.toStdString();
        EXPECT_TRUE(book->files().unconfirmedSave().isEmpty());
        ASSERT_EQ(failures.size(), 1);
        EXPECT_EQ(failures.first().value(kSaveErrorDetailKey).toString(), status.error().detail);
        EXPECT_EQ(reloads, 1);
        // The lists show what is stored.
        EXPECT_TRUE(book->trashedSongs().isEmpty());
        EXPECT_FALSE(book->playlist("Gig"));
        EXPECT_EQ(world.bytesOf(world.libraryFile()), songsBefore);
        EXPECT_EQ(world.bytesOf(world.defaultsFile()), settingsBefore);
        EXPECT_FALSE(QFileInfo::exists(LibraryLock::journalOf(world.documents())));
        EXPECT_EQ(leftovers(), QStringList());
        book.reset();
        EXPECT_EQ(reopened(), Found::Old);
    }
}

// A journal a killed save left whose rename then fails at the next start (the file made
// immutable, or its rename failing) is taken back from the second names it keeps: the
// old files, and nothing left of the commit. It used to stay, and every later save
// failed on it.
TEST_F(FailedRenameTest, ACommitCutShortThatCannotBeCompletedIsTakenBack) {
    killSaveAt(DurableStep::Rename, 2);  // the journal in place, nothing renamed yet
    const QString journal = LibraryLock::journalOf(world.documents());
    ASSERT_TRUE(QFileInfo::exists(journal));
    const QString settings = foundation::replacedFileOf(world.defaultsFile());
    foundation::setDurableFailureHook([&](DurableStep step, const QString& path) {
        return step == DurableStep::Rename && path == settings ? EIO : 0;
    });
    world.reopenDefaults();
    auto book = world.open();
    foundation::setDurableFailureHook({});
    EXPECT_EQ(stateOf(*book), Found::Old);
    EXPECT_FALSE(QFileInfo::exists(journal));
    ageTemporaryFiles();
    book.reset();
    EXPECT_EQ(reopened(), Found::Old);
    EXPECT_EQ(leftovers(), QStringList());
}

// A journal is read as the files it names are: whatever stands at its name (a FIFO, a
// link to a device, a folder, a file larger than any journal, a link someone else put
// there) is never waited on nor read whole, and never removed: the library loads at once
// and a change is refused with the reason, both files as they were. A FIFO used to hold
// every start, and a link to /dev/zero made a start read until memory ran out. A journal
// of this library's own files named in another spelling ("//", "./") is completed.
TEST_F(SaveCommitTest, AJournalIsOpenedWithTheGuardsOfTheFilesItNames) {
    const QString journal = LibraryLock::journalOf(world.documents());
    const QByteArray journalPath = QFile::encodeName(journal);
    struct Case {
        const char* name;
        std::function<bool()> plant;
        bool needsRoot;
    };
    const Case cases[] = {
        {"a FIFO", [&] { return ::mkfifo(journalPath.constData(), 0600) == 0; }, false},
        {"a link to /dev/zero", [&] { return QFile::link("/dev/zero", journal); }, false},
        {"a folder", [&] { return QDir().mkdir(journal); }, false},
        {"a file over the bound",
         [&] {
             QFile big(journal);
             return big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 20);
         },
         false},
        {"a link another user put there",
         [&] {
             const QString real = world.documents() + "/elsewhere.commit";
             QFile(real).open(QIODevice::WriteOnly);
             return QFile::link(real, journal) &&
                    ::lchown(journalPath.constData(), 4242, 4242) == 0;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) {
            continue;  // only root can give a link to another user
        }
        ASSERT_TRUE(c.plant());
        const QByteArray songsBefore = world.bytesOf(world.libraryFile());
        const QByteArray settingsBefore = world.bytesOf(world.defaultsFile());
        world.reopenDefaults();
        auto book = world.open();
        EXPECT_EQ(book->mainLibrary().size(), 2);
        ASSERT_TRUE(book->trashSong("Bravo"));
        const foundation::Status status = book->savePersistenceData();
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().key, "error.library.journal");
        EXPECT_TRUE(status.error().detail.contains(journal)) << status.error().detail.toStdString();
        EXPECT_EQ(world.bytesOf(world.libraryFile()), songsBefore);
        EXPECT_EQ(world.bytesOf(world.defaultsFile()), settingsBefore);
        EXPECT_TRUE(QFileInfo(journal).isSymLink() || QFileInfo::exists(journal));
        book.reset();
        QFile::remove(journal);
        QDir().rmdir(journal);
        QFile::remove(world.documents() + "/elsewhere.commit");
    }

    // The commit's own journal, its paths spelled otherwise than the library's: it was
    // removed unused ("names other files") and the commit lost.
    const QString spelled = QFileInfo(world.documents()).absolutePath() + "//./Documents/";
    const QString temporary = world.documents() + "/.UserSongs.plist.tmp-0000beef";
    {
        QFile file(temporary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("new songs");
        QFile out(journal);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QFile::encodeName(spelled + ".UserSongs.plist.tmp-0000beef\t" + spelled +
                                    "UserSongs.plist\t\n"));
    }
    const foundation::Result<bool> recovered =
        commit::recoverCommit(journal, {world.libraryFile(), world.defaultsFile()});
    ASSERT_TRUE(recovered.ok()) << recovered.error().detail.toStdString();
    EXPECT_TRUE(*recovered);
    EXPECT_EQ(world.bytesOf(world.libraryFile()), "new songs");
    EXPECT_FALSE(QFileInfo::exists(journal));
}

}  // namespace
}  // namespace library
