#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "library/song_book.h"
#include "settings_screens_fixture.h"
#include "ui/more/backup_screen.h"
#include "ui/more/library_backup.h"
#include "ui/more/settings_routines.h"

namespace ui::more {
namespace {

using testing::ScreensWorld;

// A library of its own: the exercises, two songs of the user's and two playlists.
class BackupWorld {
public:
    explicit BackupWorld(bool seeded) {
        if (seeded) {
            library::SongBook::seedExercisesIfMissing(documents());
        }
        book = std::make_unique<library::SongBook>(screens.world.defaults(), documents());
    }
    QString documents() const { return screens.world.folder() + QStringLiteral("/Documents"); }

    void addUserContent() {
        ASSERT_TRUE(book->addUserSong("Harbour Lights", "Dana Vell", "Medium Swing", "4/4", "Eb",
                                      "[T44Eb^7 |C-7 |F-7 |Bb7 Z"));
        ASSERT_TRUE(book->addUserSong("Rain & Shine", "Me", "Bossa Nova", "4/4", "F",
                                      "[T44F7 |Bb7 |F7 |C7 Z"));
        ASSERT_TRUE(book->createPlaylist("Gig"));
        ASSERT_TRUE(book->addSongToPlaylist("Gig", "Rain & Shine"));
        ASSERT_TRUE(book->addSongToPlaylist("Gig", "Harbour Lights"));
        // The songs' own settings travel in their records: the key played in, and in
        // a playlist its own key.
        book->setTransposition("Harbour Lights", "", 5, 3);
        book->setTransposition("Harbour Lights", "Gig", 7, 3);
        ASSERT_TRUE(book->createPlaylist("Practice"));
        ASSERT_TRUE(book->addSongToPlaylist("Practice", book->mainLibrary().first()));
        book->sortEverything();
    }

    ScreensWorld screens;
    std::unique_ptr<library::SongBook> book;
};

TEST(LibraryBackup, NameCarriesMonthDayAndTwoDigitYear) {
    EXPECT_EQ(backupName(QDate(2015, 2, 3)), "BACKUP 02-03-15");
    EXPECT_EQ(backupName(QDate(2026, 12, 16)), "BACKUP 12-16-26");
}

// A backup written from one library and restored on an empty home gives back every
// song (its chart too) and every playlist with its order.
TEST(LibraryBackup, RestoreOnAnEmptyHomeGivesBackEverySongAndPlaylist) {
    BackupWorld source(true);
    source.addUserContent();
    QTemporaryDir out;
    const QString path = out.filePath("backup.html");
    ASSERT_TRUE(writeBackup(*source.book, path, backupName(QDate(2026, 1, 2))).ok());

    BackupWorld target(false);
    ASSERT_TRUE(target.book->mainLibrary().isEmpty());
    const foundation::Result<int> restored = restoreBackup(*target.book, path);
    ASSERT_TRUE(restored.ok()) << restored.error().key.toStdString();
    target.book->finishSaves();

    QStringList expected = source.book->mainLibrary();
    QStringList got = target.book->mainLibrary();
    expected.sort();
    got.sort();
    EXPECT_EQ(got, expected);
    for (const QString& title : source.book->mainLibrary()) {
        SCOPED_TRACE(title.toStdString());
        const auto before = source.book->song(title);
        const auto after = target.book->song(title);
        ASSERT_TRUE(before && after);
        EXPECT_TRUE(after->isEqualToSong(*before));
    }
    for (const QString& name : source.book->playlistNames()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(target.book->playlist(name), source.book->playlist(name));
    }
    EXPECT_EQ(target.book->transposition("Harbour Lights", ""),
              source.book->transposition("Harbour Lights", ""));
    EXPECT_EQ(target.book->transposition("Harbour Lights", "Gig"),
              source.book->transposition("Harbour Lights", "Gig"));
    // It was saved: a library read again from the files has it.
    library::SongBook reread(target.screens.world.defaults(), target.documents());
    EXPECT_EQ(reread.mainLibrary().size(), source.book->mainLibrary().size());
}

// Erase all content, then restore the backup made before: the songs and playlists come
// back, and the settings keep the reset's values.
TEST(LibraryBackup, EraseThenRestoreBringsTheContentBack) {
    BackupWorld world(true);
    world.addUserContent();
    QTemporaryDir out;
    const QString path = out.filePath("backup.html");
    ASSERT_TRUE(writeBackup(*world.book, path, QStringLiteral("BACKUP")).ok());
    const QStringList titles = world.book->mainLibrary();
    const QStringList playlists = world.book->playlistNames();

    ASSERT_TRUE(eraseAllContent(*world.book, world.screens.world.defaults(),
                                world.screens.world.environment())
                    .ok());
    ASSERT_TRUE(world.book->mainLibrary().isEmpty());
    // Nothing left to back up: the page says so rather than writing an empty backup.
    const foundation::Status empty = writeBackup(*world.book, out.filePath("empty.html"), "B");
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().key, "NOTHING_TO_BACKUP");
    EXPECT_FALSE(QFile::exists(out.filePath("empty.html")));

    ASSERT_TRUE(restoreBackup(*world.book, path).ok());
    EXPECT_EQ(world.book->mainLibrary().size(), titles.size());
    EXPECT_EQ(world.book->playlistNames(), playlists);
    EXPECT_EQ(world.book->playlist("Gig"), (QStringList{"Rain & Shine", "Harbour Lights"}));
}

// A failed write is reported, and what was at the place stays whole.
TEST(LibraryBackup, AFailedWriteIsReportedAndLeavesNothingHalfWritten) {
    BackupWorld world(true);
    world.addUserContent();
    QTemporaryDir out;
    // The parent is a file: the backup cannot be made there.
    QFile blocker(out.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("old");
    blocker.close();
    const foundation::Status failed =
        writeBackup(*world.book, out.filePath("not-a-folder/backup.html"), "B");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().key, "BACKUP_FAILED");
    EXPECT_FALSE(failed.error().detail.isEmpty());
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), "old");
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"not-a-folder"});
}

TEST(LibraryBackup, ARestoreOfAPageWithoutSongsFailsAndChangesNothing) {
    BackupWorld world(true);
    const QStringList before = world.book->mainLibrary();
    QTemporaryDir out;
    QFile page(out.filePath("page.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(
        "<html><body><a href=\"https://example.org\">nothing</a> <a href=\"zorvib://%%%\">"
        "broken</a></body></html>");
    page.close();
    for (const QString& path : {page.fileName(), out.filePath("missing.html")}) {
        SCOPED_TRACE(path.toStdString());
        const foundation::Result<int> restored = restoreBackup(*world.book, path);
        ASSERT_FALSE(restored.ok());
        EXPECT_EQ(restored.error().key, "RESTORE_FAILED");
        EXPECT_EQ(world.book->mainLibrary(), before);
    }
}

// The backup page on the real screen: the file is asked for under the backup's name,
// failures are shown, successes announced.
TEST(BackupScreen, AsksForTheFileShowsFailuresAndAnnouncesSuccess) {
    BackupWorld world(true);
    world.addUserContent();
    QTemporaryDir out;
    QString answer = out.filePath("mine.html");
    QStringList asked;
    BackupServices services;
    services.chooseBackupFile = [&](const QString& suggested) {
        asked << suggested;
        return answer;
    };
    services.chooseRestoreFile = [&] { return answer; };
    services.today = [] { return QDate(2015, 2, 3); };
    auto* screen = new BackupScreen(world.screens.context(), *world.book, services);
    world.screens.stackWith(screen);
    QSignalSpy succeeded(screen, &BackupScreen::succeeded);
    QSignalSpy restored(screen, &BackupScreen::libraryRestored);

    screen->table().rowView(0, 0)->click();
    EXPECT_EQ(asked, QStringList{"BACKUP 02-03-15.html"});
    EXPECT_TRUE(QFile::exists(answer));
    EXPECT_EQ(succeeded.count(), 1);
    EXPECT_TRUE(world.screens.alerts.isEmpty());

    answer = out.filePath("missing-folder/x/backup.html");
    QFile(out.filePath("missing-folder")).open(QIODevice::WriteOnly);  // a file, not a folder
    screen->table().rowView(0, 0)->click();
    EXPECT_EQ(succeeded.count(), 1);
    ASSERT_EQ(world.screens.alerts.size(), 1);
    EXPECT_TRUE(world.screens.alerts.first().startsWith(foundation::tr("BACKUP_FAILED")));

    answer = out.filePath("mine.html");
    screen->table().rowView(1, 0)->click();
    EXPECT_EQ(restored.count(), 1);
    EXPECT_EQ(succeeded.count(), 2);

    answer.clear();  // cancelled: nothing happens
    screen->table().rowView(0, 0)->click();
    screen->table().rowView(1, 0)->click();
    EXPECT_EQ(succeeded.count(), 2);
    EXPECT_EQ(world.screens.alerts.size(), 1);
}

}  // namespace
}  // namespace ui::more
