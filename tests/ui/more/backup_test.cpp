#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <memory>

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "foundation/settings_defaults.h"
#include "library/library_notifications.h"
#include "library/per_song_settings.h"
#include "library/song_book.h"
#include "model/text_helpers.h"
#include "model/zorvi_coder.h"
#include "settings_screens_fixture.h"
#include "ui/more/backup_screen.h"
#include "ui/more/library_backup.h"
#include "ui/more/settings_routines.h"

namespace ui::more {
namespace {

using testing::ScreensWorld;

// The settings a backup of the test's program carries.
QList<BackedUpSetting> carried() {
    const auto keys = testing::catalogueKeys();
    return backedUpSettings(keys.instruments, keys.embellishments);
}

// A library of its own: the exercises, two songs of the user's and two playlists.
class BackupWorld {
public:
    // `launched`: the store is that of a started program (its first-launch values).
    explicit BackupWorld(bool seeded, bool launched = false) {
        if (launched) {
            screens.world.launch();
        }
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

    foundation::Defaults& defaults() { return screens.world.defaults(); }
    foundation::Status backUp(const QString& path, const QString& name = "BACKUP") {
        return writeBackup(*book, defaults(), carried(), path, name);
    }
    foundation::Result<Restored> restore(const QString& path) {
        return restoreBackup(*book, defaults(), carried(), path);
    }

    ScreensWorld screens;
    std::unique_ptr<library::SongBook> book;
};

// A title the library files cannot hold, as another program could write it in a link.
const QString kUnstorableTitle = QStringLiteral("Bad") + QChar(0xFFFE) + QStringLiteral("Title");

// A playlist link of `titles` named `name`, written past the library's own checks.
QString playlistLink(const QStringList& titles, const QString& name) {
    QString link = QStringLiteral("zorvib://");
    for (const QString& title : titles) {
        const QString record = QStringList{title,
                                           "Jobim",
                                           "",
                                           "Bossa Nova",
                                           "C",
                                           "",
                                           model::ZorviCoder::nascondi("[T44C^7 |F7 Z"),
                                           "",
                                           "0",
                                           "0"}
                                   .join('=');
        link += model::escapedStringForURL(record + "===");
    }
    return link + model::escapedStringForURL(name);
}

// `page` with one more song link at its end.
QByteArray withLink(QByteArray page, const QString& link) {
    const qsizetype end = page.lastIndexOf("</body>");
    page.insert(end < 0 ? page.size() : end, "<a href=\"" + link.toUtf8() + "\">more</a>\n");
    return page;
}

QString writePage(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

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
    ASSERT_TRUE(source.backUp(path, backupName(QDate(2026, 1, 2))).ok());

    BackupWorld target(false);
    ASSERT_TRUE(target.book->mainLibrary().isEmpty());
    const foundation::Result<Restored> restored = target.restore(path);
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

// The save scheduler answers every announced change, so a save (and a crash after it)
// can come between any two of them: each state a restore announces holds the backup's
// playlists all back, each whole and with its songs' keys, or none of them, never some.
TEST(LibraryBackup, EveryStateARestoreAnnouncesHoldsItsPlaylistsAllOrNone) {
    BackupWorld source(true);
    source.addUserContent();
    QTemporaryDir out;
    const QString path = out.filePath("backup.html");
    ASSERT_TRUE(source.backUp(path).ok());

    BackupWorld target(false);
    struct State {
        QStringList playlists;
        std::optional<QStringList> gig;
        std::optional<int> keyInGig;
    };
    QList<State> announced;
    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    foundation::ObserverToken token = center.addObserver(
        QString::fromLatin1(library::kLibraryChangedNotification), target.book.get(),
        [&](const foundation::Notification&) {
            announced.append({target.book->playlistNames(), target.book->playlist("Gig"),
                              target.book->transposition("Harbour Lights", "Gig")});
        });
    ASSERT_TRUE(target.restore(path).ok());
    token.remove();
    ASSERT_FALSE(announced.isEmpty());
    for (const State& state : announced) {
        SCOPED_TRACE(state.playlists.join(", ").toStdString());
        const bool gig = state.playlists.contains("Gig");
        EXPECT_EQ(gig, state.playlists.contains("Practice"));
        if (gig) {
            EXPECT_EQ(state.gig, source.book->playlist("Gig"));
            EXPECT_EQ(state.keyInGig, 7);
        }
    }
    EXPECT_TRUE(announced.last().playlists.contains("Gig"));
}

// Erase all content, then restore the backup made before: the songs and playlists come
// back, and the settings keep the reset's values.
TEST(LibraryBackup, EraseThenRestoreBringsTheContentBack) {
    BackupWorld world(true);
    world.addUserContent();
    QTemporaryDir out;
    const QString path = out.filePath("backup.html");
    ASSERT_TRUE(world.backUp(path).ok());
    const QStringList titles = world.book->mainLibrary();
    const QStringList playlists = world.book->playlistNames();

    ASSERT_TRUE(eraseAllContent(*world.book, world.screens.world.defaults(),
                                world.screens.world.environment())
                    .ok());
    ASSERT_TRUE(world.book->mainLibrary().isEmpty());
    // Nothing left to back up: the page says so rather than writing an empty backup.
    const foundation::Status empty = world.backUp(out.filePath("empty.html"), "B");
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().key, "NOTHING_TO_BACKUP");
    EXPECT_FALSE(QFile::exists(out.filePath("empty.html")));

    ASSERT_TRUE(world.restore(path).ok());
    EXPECT_EQ(world.book->mainLibrary().size(), titles.size());
    EXPECT_EQ(world.book->playlistNames(), playlists);
    EXPECT_EQ(world.book->playlist("Gig"), (QStringList{"Rain & Shine", "Harbour Lights"}));
}

// The keys a backup carries: the settings table's but the start-up's bookkeeping, and
// every style's instrument and embellishment choices.
TEST(LibraryBackup, CarriesEverySettingButTheStartUpsBookkeeping) {
    testing::SettingsWorld world;
    const StyleChoiceKeys styles = styleChoiceKeys(world.environment());
    const auto expected = testing::catalogueKeys();
    QStringList instruments = expected.instruments;
    instruments.removeDuplicates();
    EXPECT_EQ(styles.instruments, instruments);
    EXPECT_EQ(styles.embellishments.size(), expected.embellishments.size());
    QStringList keys;
    for (const BackedUpSetting& setting : carried()) {
        keys << setting.key;
    }
    for (const foundation::SettingsRow& row : foundation::SettingsDefaults::rows()) {
        if (row.scope == foundation::SettingScope::Key) {
            EXPECT_EQ(keys.contains(row.key), row.key != "VERSION" && row.key != "FIRST_RUN_V5_IOS")
                << row.key.toStdString();
        }
    }
    EXPECT_TRUE(keys.contains(expected.instruments.first()));
    EXPECT_TRUE(keys.contains(expected.embellishments.first()));
}

// A backup taken of a library with a value off its default in every kind of setting,
// restored on a newly started empty home, gives back the program's and the player's
// settings, each song's own settings, every playlist (empty and one-song ones too)
// and every song; the settings the backup's program had no value for go.
TEST(LibraryBackup, RestoreOnAnEmptyHomeGivesBackEverySetting) {
    const auto styles = testing::catalogueKeys();
    const QString instrument = styles.instruments.first();
    const QString embellish = styles.embellishments.first();
    BackupWorld source(true, true);
    source.addUserContent();
    library::SongBook& book = *source.book;
    ASSERT_TRUE(book.createPlaylist("Empty"));
    ASSERT_TRUE(book.createPlaylist("Solo=One"));
    ASSERT_TRUE(book.addSongToPlaylist("Solo=One", "Harbour Lights"));
    book.setTransposition("Harbour Lights", "Solo=One", 9, 3);
    book.setPlayerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", "184", "Harbour Lights", "");
    book.setPlayerSetting("ZVB_PLAYER_PERSISTENCE_STYLE", "Bossa Nova", "Rain & Shine", "Gig");
    book.setPlayerSetting("ZVB_PLAYER_PERSISTENCE_CHORUSES", "4", "Harbour Lights", "Solo=One");
    book.setChordDiagram("ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR", 2, "C-7", "Harbour Lights");
    book.setChordDiagram("ZVB_CHORD_DIAGRAMS_PERSISTENCE_PIANO_TWO_HANDS", 1, "F7", "Rain & Shine");
    foundation::Defaults& settings = source.defaults();
    settings.setInteger("SONG_VIEW_FONT", 4);                   // integer
    settings.setBool("NIGHT_MODE", true);                       // bool
    settings.setBool("SHOW_PLAYBACK_LOCATION", false);          // a YES default set to NO
    settings.setString("COLORS", "color-white-0.1 0.2 0.3 1");  // string
    settings.setString("HIGHIGHTING_COLOR", "Dark");
    settings.setString("TRANSPOSITION_PREFERENCE", "Eb");
    settings.setBool("PLAYER_GUITAR_CHORDS", true);
    settings.setDouble("PLAYER_BASS_VOLUME", 0.5);  // float
    settings.setDouble("PLAYER_FX", -1250.0);
    settings.setInteger("COUNT_IN_BARS", 1);
    settings.setInteger("MIXER_CLICK_1_PERSISTENCE", 3);  // number
    settings.setDouble("PREFS_PLAYER_PRACTICE_SPEED", 2.5);
    settings.setInteger(instrument, 5);    // a part's instrument
    settings.setString(embellish, "YES");  // a harmony's embellishment
    settings.setBool("PREFS_BACKGROUND_AUDIO", false);
    settings.setBool("LOW_CPU_MODE", true);
    settings.setString("AIRTURN_PEDAL_1", "NEXT");
    settings.setString("PEDAL_KEY_2", "Space");
    settings.setInteger("PERSISTENCE_SONG_SORTING", 2);
    settings.removeObject("COUNT_IN_VOLUME");  // no value at all
    book.sortEverything();
    QTemporaryDir out;
    const QString path = out.filePath("backup.html");
    ASSERT_TRUE(source.backUp(path).ok());

    BackupWorld target(false, true);
    target.defaults().setBool("USE_M_FOR_MINOR", true);  // the backup had none: it goes
    target.defaults().setString("VERSION", "9.9");       // the target's own: it stays
    const foundation::Result<Restored> restored = target.restore(path);
    ASSERT_TRUE(restored.ok()) << restored.error().detail.toStdString();
    EXPECT_TRUE(restored->settings);
    target.book->finishSaves();
    // Read again from the files, as after a restart.
    target.screens.world.reopen();
    library::SongBook reread(target.defaults(), target.documents());

    for (const BackedUpSetting& setting : carried()) {
        SCOPED_TRACE(setting.key.toStdString());
        ASSERT_EQ(target.defaults().hasStoredValue(setting.key),
                  settings.hasStoredValue(setting.key));
        if (settings.hasStoredValue(setting.key)) {
            EXPECT_EQ(target.defaults().objectForKey(setting.key),
                      settings.objectForKey(setting.key));
        }
    }
    EXPECT_FALSE(target.defaults().hasStoredValue("USE_M_FOR_MINOR"));
    EXPECT_EQ(target.defaults().stringForKey("VERSION"), "9.9");
    EXPECT_EQ(target.defaults().integerForKey(instrument), 5);
    EXPECT_EQ(target.defaults().stringForKey("COLORS"), "color-white-0.1 0.2 0.3 1");

    EXPECT_EQ(reread.playlistNames(), book.playlistNames());
    for (const QString& name : book.playlistNames()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(reread.playlist(name), book.playlist(name));
    }
    QStringList places = book.playlistNames();
    places.prepend(QString());
    for (const QString& title : book.mainLibrary()) {
        SCOPED_TRACE(title.toStdString());
        const auto song = reread.song(title);
        ASSERT_TRUE(song);
        EXPECT_TRUE(song->isEqualToSong(*book.song(title)));
        for (const QString& place : places) {
            SCOPED_TRACE(place.toStdString());
            EXPECT_EQ(reread.transposition(title, place), book.transposition(title, place));
            for (const QString& key : library::settings::playerSettingKeys()) {
                EXPECT_EQ(reread.playerSetting(key, title, place),
                          book.playerSetting(key, title, place));
            }
        }
    }
    EXPECT_EQ(reread.transposition("Harbour Lights", "Solo=One"), 9);
    EXPECT_EQ(reread.transposition("Harbour Lights", ""), 5);
    EXPECT_EQ(reread.playerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", "Harbour Lights", ""), "184");
    EXPECT_EQ(reread.chordDiagram("ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR", "C-7", "Harbour Lights"),
              2);
    EXPECT_EQ(
        reread.chordDiagram("ZVB_CHORD_DIAGRAMS_PERSISTENCE_PIANO_TWO_HANDS", "F7", "Rain & Shine"),
        1);
}

// Titles with the characters a link reserves, and a playlist named with them, come
// back as they were.
TEST(LibraryBackup, TitlesWithReservedCharactersComeBack) {
    const QStringList titles = {
        "E=mc2",
        "a==b",
        "x===y",
        "=",
        "Rock & Roll",
        "100% Blues",
        "100%3D",
        "C+ Jam",
        "Take #5",
        "Why? (Slow), Mr",
        "Café Ünïcode 日本 🎷",
        "<b>\"quoted\"</b> 'x'",
    };
    BackupWorld source(false, true);
    for (const QString& title : titles) {
        ASSERT_TRUE(source.book->addUserSong(title, "Me=You & %", "Medium Swing", "4/4", "F",
                                             "[T44F^7 |G-7 C7 |F^7 |F^7 Z"))
            << title.toStdString();
    }
    ASSERT_TRUE(source.book->createPlaylist("Set=1 & #2 ü"));
    for (const QString& title : titles.mid(0, 4)) {
        ASSERT_TRUE(source.book->addSongToPlaylist("Set=1 & #2 ü", title));
    }
    source.book->setTransposition("E=mc2", "Set=1 & #2 ü", 4, 5);
    source.book->sortEverything();
    QTemporaryDir out;
    const QString path = out.filePath("backup.html");
    ASSERT_TRUE(source.backUp(path).ok());

    for (const bool withSettings : {true, false}) {
        SCOPED_TRACE(withSettings ? "with settings" : "links only");
        BackupWorld target(false, true);
        QString restorePath = path;
        if (!withSettings) {
            // The songs travel in the links themselves, without the settings block.
            restorePath = out.filePath("links.html");
            QFile page(restorePath);
            ASSERT_TRUE(page.open(QIODevice::WriteOnly));
            page.write(source.book->exchange().htmlPageForBackupNamed("BACKUP").toUtf8());
        }
        ASSERT_TRUE(target.restore(restorePath).ok());
        QStringList got = target.book->mainLibrary();
        QStringList expected = titles;
        got.sort();
        expected.sort();
        EXPECT_EQ(got, expected);
        for (const QString& title : titles) {
            SCOPED_TRACE(title.toStdString());
            const auto song = target.book->song(title);
            ASSERT_TRUE(song);
            EXPECT_TRUE(song->isEqualToSong(*source.book->song(title)));
        }
        // A link drops a playlist name's "="; the settings block gives it back.
        const QString name = withSettings ? "Set=1 & #2 ü" : "Set1 & #2 ü";
        EXPECT_EQ(target.book->playlistNames(), QStringList{name});
        EXPECT_EQ(target.book->playlist(name), source.book->playlist("Set=1 & #2 ü"));
        EXPECT_EQ(target.book->transposition("E=mc2", name), 4);
    }
}

// A backup of an older program (links only) restores its songs and playlists and
// leaves the settings alone; a settings block that is not ours refuses the restore
// before anything changes; values of the wrong type and keys a backup does not carry
// are passed over.
TEST(LibraryBackup, SettingsBlocksAreCheckedBeforeAnythingChanges) {
    BackupWorld source(true, true);
    source.addUserContent();
    const QString links = source.book->exchange().htmlPageForBackupNamed("BACKUP");
    QTemporaryDir out;
    const auto pageWith = [&](const QString& name, const QString& block) {
        QString page = links;
        page.insert(page.lastIndexOf("</body>"), block);
        QFile file(out.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(page.toUtf8());
        return file.fileName();
    };
    const QString script = R"(<script type="application/json" id="zorvi-backup">)";
    struct Case {
        const char* name;
        QString block;
        bool restores;
    };
    const Case cases[] = {
        {"no block", "", true},
        {"not JSON", script + "{nope</script>", false},
        {"cut off", script + R"({"zorviBackup":1,"settings":{})", false},
        {"another format", script + R"({"zorviBackup":7})" + "</script>", false},
        {"wrong types, strange keys",
         script +
             R"({"zorviBackup":1,"settings":{"NIGHT_MODE":"YES","SONG_VIEW_FONT":2.5,)"
             R"("COUNT_IN_BARS":"3","SUPPORT_ADDRESS":"x@evil.example","VERSION":"0.1",)"
             R"("TRANSPOSITION_PREFERENCE":null,"HIGHIGHTING_COLOR":"Red"},)"
             R"("songs":{"Harbour Lights":{"main":{"key":42}}},"playlists":[{"titles":["x"]}]})"
             "</script>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackupWorld target(false, true);
        target.defaults().setString("VERSION", "5.0");
        const QVariantMap before = target.defaults().storedValues();
        const foundation::Result<Restored> restored =
            target.restore(pageWith(QString(c.name) + ".html", c.block));
        ASSERT_EQ(restored.ok(), c.restores);
        if (!c.restores) {
            EXPECT_EQ(restored.error().key, "RESTORE_FAILED");
            EXPECT_TRUE(target.book->mainLibrary().isEmpty());
            EXPECT_EQ(target.defaults().storedValues(), before);
            continue;
        }
        EXPECT_EQ(target.book->mainLibrary().size(), source.book->mainLibrary().size());
        EXPECT_EQ(target.book->playlist("Gig"), source.book->playlist("Gig"));
        EXPECT_EQ(target.book->transposition("Harbour Lights", ""), 5);
        // Only the colour the block had right changed; the library's own keys are its own.
        const QVariantMap after = target.defaults().storedValues();
        QStringList keys{"VERSION"};
        for (const BackedUpSetting& setting : carried()) {
            keys << setting.key;
        }
        for (const QString& key : keys) {
            SCOPED_TRACE(key.toStdString());
            if (key == "HIGHIGHTING_COLOR" && QString(c.name) != "no block") {
                EXPECT_EQ(after.value(key), "Red");
            } else {
                EXPECT_EQ(after.value(key), before.value(key));
            }
        }
    }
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
    const foundation::Status failed = world.backUp(out.filePath("not-a-folder/backup.html"), "B");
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
        const foundation::Result<Restored> restored = world.restore(path);
        ASSERT_FALSE(restored.ok());
        EXPECT_EQ(restored.error().key, "RESTORE_FAILED");
        EXPECT_EQ(world.book->mainLibrary(), before);
    }
}

// A restore once dropped the records the library cannot store without a word: the
// restore names them as every other import does, brings the rest in, and fails naming
// them when nothing is left.
TEST(LibraryBackup, ARestoreNamesTheRecordsTheLibraryCannotStore) {
    BackupWorld source(true, true);
    source.addUserContent();
    QTemporaryDir out;
    const QString backup = out.filePath("backup.html");
    ASSERT_TRUE(source.backUp(backup).ok());
    QFile written(backup);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray page = written.readAll();
    const qsizetype links = page.count("href=\"zorvib://");
    const QString refusal = QStringLiteral(
                                "Link %1, record 2 was not imported: its title holds U+FFFE, a "
                                "character the library cannot store.")
                                .arg(links + 1);

    BackupWorld target(false, true);
    const foundation::Result<Restored> restored = target.restore(writePage(
        out, "mixed.html",
        withLink(page, playlistLink({"Kept Before", kUnstorableTitle, "Kept After"}, "Extra"))));
    ASSERT_TRUE(restored.ok()) << restored.error().detail.toStdString();
    ASSERT_EQ(restored->refused.size(), 1);
    EXPECT_EQ(library::input::refusedRecordsText(restored->refused),
              "1 record(s) of the import were refused.\n" + refusal);
    target.book->finishSaves();
    for (const QString& title :
         source.book->mainLibrary() + QStringList{"Kept Before", "Kept After"}) {
        EXPECT_TRUE(target.book->containsSong(title)) << title.toStdString();
    }
    for (const QString& title : target.book->userSongTitles()) {
        EXPECT_FALSE(title.contains(QChar(0xFFFE)));
    }
    // The files take the library back whole.
    target.screens.world.reopen();
    library::SongBook reread(target.defaults(), target.documents());
    EXPECT_EQ(reread.mainLibrary().size(), target.book->mainLibrary().size());

    BackupWorld empty(false, true);
    const foundation::Result<Restored> failed = empty.restore(writePage(
        out, "only-bad.html",
        "<html><body>" + withLink({}, playlistLink({kUnstorableTitle}, "Bad")) + "</body></html>"));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().key, "RESTORE_FAILED");
    EXPECT_TRUE(failed.error().detail.endsWith(
        "1 record(s) of the import were refused.\nLink 1, record 1 was not imported: its title "
        "holds U+FFFE, a character the library cannot store."))
        << failed.error().detail.toStdString();
    EXPECT_TRUE(empty.book->mainLibrary().isEmpty());
}

// A settings block is text from anywhere: what it holds that the files cannot keep is
// left out, so that the library is saved and loads whole afterwards. A chord named with
// U+FFFE once entered the chord-diagram choices and made every later save fail.
TEST(LibraryBackup, ARestoreKeepsNothingTheFilesCannotHold) {
    BackupWorld source(true, true);
    source.addUserContent();
    const QString links = source.book->exchange().htmlPageForBackupNamed("BACKUP");
    const QString bad = QString(QChar(0xFFFE));
    const QString control = QString(QChar(0x01));
    const QJsonObject block{
        {"zorviBackup", 1},
        {"settings",
         QJsonObject{{"COLORS", "color-" + bad}, {"TRANSPOSITION_PREFERENCE", "E" + control}}},
        {"songs",
         QJsonObject{
             {"Harbour Lights",
              QJsonObject{{"main", QJsonObject{{"key", 3},
                                               {"player", QJsonObject{{"ZVB_PLAYER_PERSISTENCE_"
                                                                       "STYLE",
                                                                       "Funk" + bad}}}}},
                          {"diagrams", QJsonObject{{"ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR",
                                                    QJsonObject{{"C" + bad + "7", 2},
                                                                {"F" + control, 1},
                                                                {"Eb^7", 3}}}}}}}}},
        {"playlists",
         QJsonArray{QJsonObject{{"name", "Set" + bad}, {"titles", QJsonArray{"Harbour Lights"}}},
                    QJsonObject{{"name", "Gig"},
                                {"titles", QJsonArray{"Rain & Shine", "Harbour Lights"}}}}}};
    QString page = links;
    page.insert(page.lastIndexOf("</body>"),
                R"(<script type="application/json" id="zorvi-backup">)" +
                    QString::fromUtf8(QJsonDocument(block).toJson(QJsonDocument::Compact)) +
                    "</script>");
    QTemporaryDir out;

    BackupWorld target(false, true);
    const foundation::Result<Restored> restored =
        target.restore(writePage(out, "hostile.html", page.toUtf8()));
    ASSERT_TRUE(restored.ok()) << restored.error().detail.toStdString();
    target.book->finishSaves();
    EXPECT_TRUE(target.book->savePersistenceData().ok());
    EXPECT_FALSE(target.book->files().lastSaveFailed());
    EXPECT_EQ(target.book->chordDiagram("ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR", "Eb^7",
                                        "Harbour Lights"),
              3);
    EXPECT_EQ(target.book->transposition("Harbour Lights", ""), 3);

    // Read again from the files, as after a restart: nothing set aside, everything there.
    target.screens.world.reopen();
    EXPECT_TRUE(target.defaults().setAsidePath().isEmpty());
    library::SongBook reread(target.defaults(), target.documents());
    EXPECT_TRUE(reread.files().loadStatus().ok());
    EXPECT_TRUE(reread.files().setAsideFile().isEmpty());
    EXPECT_EQ(reread.mainLibrary().size(), source.book->mainLibrary().size());
    EXPECT_EQ(reread.playlist("Gig"), source.book->playlist("Gig"));
    EXPECT_FALSE(reread.playlist("Set" + bad));
    EXPECT_EQ(
        reread.chordDiagram("ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR", "Eb^7", "Harbour Lights"), 3);
    EXPECT_FALSE(reread.chordDiagram("ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR", "C" + bad + "7",
                                     "Harbour Lights"));
    EXPECT_NE(target.defaults().stringForKey("COLORS"), "color-" + bad);
}

// A FIFO picked as the backup blocked the window in its open until something wrote to
// it; a folder or a file larger than a page is refused unread too.
TEST(LibraryBackup, ARestoreReadsOnlyARegularFileOfAPagesSize) {
    BackupWorld world(true);
    const QStringList before = world.book->mainLibrary();
    QTemporaryDir out;
    const QString fifo = out.filePath("pipe.html");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString huge = out.filePath("huge.html");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(library::input::kMaxPageBytes + 1));  // sparse
    }
    QDir().mkpath(out.filePath("folder.html"));
    for (const QString& path : {fifo, huge, out.filePath("folder.html")}) {
        SCOPED_TRACE(path.toStdString());
        auto restore = std::async(std::launch::async, [&] { return world.restore(path); });
        if (restore.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the restore blocked";
            // Free the blocked open, so the test ends.
            const int writer = ::open(fifo.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                ::close(writer);
            }
        }
        const foundation::Result<Restored> restored = restore.get();
        ASSERT_FALSE(restored.ok());
        EXPECT_EQ(restored.error().key, "RESTORE_FAILED");
        EXPECT_TRUE(restored.error().detail.startsWith(path));
        EXPECT_EQ(world.book->mainLibrary(), before);
    }
    // A page whose read fails (EIO: the memory of the process at address 0) says so, not
    // that it holds no song.
    const QString unreadable = out.filePath("unreadable.html");
    ASSERT_TRUE(QFile::link("/proc/self/mem", unreadable));
    const foundation::Result<Restored> restored = world.restore(unreadable);
    ASSERT_FALSE(restored.ok());
    EXPECT_EQ(restored.error().key, "RESTORE_FAILED");
    EXPECT_EQ(restored.error().detail,
              foundation::trFormat(QStringLiteral("IMPORT_UNREADABLE_FILE"), unreadable));
    EXPECT_EQ(world.book->mainLibrary(), before);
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
    services.environment = world.screens.world.environment();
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
    world.screens.looks.clear();
    screen->table().rowView(1, 0)->click();
    EXPECT_EQ(restored.count(), 1);
    EXPECT_EQ(succeeded.count(), 2);
    // The restored settings reach the chart.
    EXPECT_EQ(world.screens.looks.count(), 1);

    answer.clear();  // cancelled: nothing happens
    screen->table().rowView(0, 0)->click();
    screen->table().rowView(1, 0)->click();
    EXPECT_EQ(succeeded.count(), 2);
    EXPECT_EQ(world.screens.alerts.size(), 1);
}

// A restore that left records out says so in the window's import alert, after the
// songs it brought in are announced.
TEST(BackupScreen, ARestoreThatRefusedRecordsIsAnAlertNamingThem) {
    BackupWorld world(true);
    QTemporaryDir out;
    const QString page = writePage(
        out, "page.html",
        "<html><body>" +
            withLink({}, playlistLink({"Kept One", kUnstorableTitle, "Kept Two"}, "Gig")) +
            "</body></html>");
    BackupServices services;
    services.chooseRestoreFile = [&] { return page; };
    services.environment = world.screens.world.environment();
    auto* screen = new BackupScreen(world.screens.context(), *world.book, services);
    world.screens.stackWith(screen);
    QSignalSpy succeeded(screen, &BackupScreen::succeeded);

    screen->table().rowView(1, 0)->click();
    EXPECT_EQ(succeeded.count(), 1);
    EXPECT_TRUE(world.book->containsSong("Kept One"));
    EXPECT_TRUE(world.book->containsSong("Kept Two"));
    EXPECT_EQ(world.screens.alerts,
              QStringList{"Opening Songs: 1 record(s) of the import were refused.\nLink 1, record "
                          "2 was not imported: its title holds U+FFFE, a character the library "
                          "cannot store."});
}

}  // namespace
}  // namespace ui::more
