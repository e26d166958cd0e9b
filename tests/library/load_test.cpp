#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>

#include "foundation/durable_file.h"
#include "foundation/log.h"
#include "foundation/notification_center.h"
#include "foundation/property_list.h"
#include "library/library_files.h"
#include "library/library_keys.h"
#include "library/library_loader.h"
#include "library/library_notifications.h"
#include "library/library_store.h"
#include "library_world.h"
#include "model/song.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

// An overlong title, composer or style once made the load drop the song, and the next
// save erased it; a record the load cannot repair was erased the same way.
TEST(Load, RepairsWhatItCanAndKeepsTheRestBesideTheFile) {
    LibraryWorld world;
    const QString title80(80, QLatin1Char('t'));
    // 79 units and a sequence of two (e acute as e and a combining accent) at the cut.
    const QString combining = QString(79, QLatin1Char('a')) + QStringLiteral("e\u0301zz");
    world.writeLibraryFile({
        record("", "", "", ""),                              // every field repaired
        record(QString(), QString(), QString(), QString()),  // missing counts as empty
        record(title80),                                     // exactly 80 loads
        record(QString(81, QLatin1Char('x'))),               // shortened
        record(combining),                                   // shortened before the pair
        record("Long Key", "C", "Medium Swing", "Ebbbb-"),   // a 6-character key: kept aside
        record("Long Style", "C", QString(61, QLatin1Char('s'))),
        record("Long Composer", QString(61, QLatin1Char('c'))),
        QStringLiteral("not a record"),  // kept aside
    });
    foundation::LogCapture log;
    const auto book = world.open();

    EXPECT_EQ(
        book->userSongTitles(),
        (QStringList{QString(79, QLatin1Char('a')), "Long Composer", "Long Style", "Recovered song",
                     "Recovered song 1", title80, QString(80, QLatin1Char('x'))}));
    const auto recovered = book->song("Recovered song");
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->composer, "Composer Unknown");
    EXPECT_EQ(recovered->style, "Medium Swing");
    EXPECT_EQ(recovered->keySignature, "C");
    EXPECT_EQ(book->song("Long Style")->style, QString(60, QLatin1Char('s')));
    EXPECT_EQ(book->song("Long Composer")->composer, QString(60, QLatin1Char('c')));
    EXPECT_EQ(log.lines().filter("corrupted song: ").size(), 2);

    const QStringList kept =
        QDir(world.documents()).entryList({"UserSongs.plist.rejected-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const auto refused =
        foundation::PropertyList::read(world.bytesOf(QDir(world.documents()).filePath(kept[0])));
    ASSERT_TRUE(refused.ok());
    ASSERT_EQ(refused->toList().size(), 2);
    EXPECT_EQ(refused->toList().at(0).toMap().value("keySignature"), "Ebbbb-");
    EXPECT_EQ(refused->toList().at(1), QStringLiteral("not a record"));

    // The save leaves the refused records out; their copy stays.
    ASSERT_TRUE(book->savePersistenceData().ok());
    EXPECT_EQ(world.readLibraryFile().size(), 7);
    EXPECT_EQ(QDir(world.documents()).entryList({"UserSongs.plist.rejected-*"}).size(), 1);
}

TEST(Load, ADuplicateOfAFullLengthTitleStaysWithinTheLimit) {
    LibraryWorld world;
    const QString title80(80, QLatin1Char('t'));
    world.writeLibraryFile({record(title80), record(title80), record(title80)});
    const QStringList titles = world.open()->userSongTitles();
    ASSERT_EQ(titles.size(), 3);
    EXPECT_TRUE(titles.contains(title80));
    EXPECT_TRUE(titles.contains(QString(78, QLatin1Char('t')) + " 1"));
    EXPECT_TRUE(titles.contains(QString(78, QLatin1Char('t')) + " 2"));
    // And so a reload finds the same titles.
    auto book = world.open();
    ASSERT_TRUE(book->savePersistenceData().ok());
    EXPECT_EQ(world.open()->userSongTitles(), titles);
}

TEST(Load, RenamesDuplicateTitles) {
    struct Case {
        const char* name;
        QStringList titles;  // in file order
        QStringList expected;
    };
    const Case cases[] = {
        {"numbers in turn",
         {"Autumn Leaves", "Autumn Leaves", "Autumn Leaves"},
         {"Autumn Leaves", "Autumn Leaves 1", "Autumn Leaves 2"}},
        {"a small trailing number is replaced", {"Blues 5", "Blues 5"}, {"Blues 1", "Blues 5"}},
        {"20 and above stay", {"Take 20", "Take 20"}, {"Take 20", "Take 20 1"}},
        {"the article stays at the back",
         {"Girl from Ipanema, The", "Girl from Ipanema, The"},
         {"Girl from Ipanema 1, The", "Girl from Ipanema, The"}},
        {"only The moves back",
         {"Foggy Day, A", "Foggy Day, A"},
         {"A Foggy Day 1", "Foggy Day, A"}},
        {"taken numbers are skipped",
         {"Solar", "Solar 1", "Solar"},
         {"Solar", "Solar 1", "Solar 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryWorld world;
        QVariantList records;
        for (const QString& title : c.titles) {
            records.append(record(title));
        }
        world.writeLibraryFile(records);
        EXPECT_EQ(world.open()->userSongTitles(), c.expected);
    }
}

TEST(Load, CleansPlaylistsOfMissingSongs) {
    LibraryWorld world;
    world.writeLibraryFile({record("Alpha"), record("Beta"), record("Gamma")});
    world.store("PLAYLIST_NAMES", QStringList{"Gig"});
    world.store("PLAYLISTS_ARRAY", QVariantList{QStringList{"Gamma", "Gone", "Alpha", "Gone"}});
    world.store("PLAYLISTS_TRANSPOSITIONS",
                QVariantMap{{"Gig", QVariantMap{{"Gone", "3"}, {"Alpha", "5"}}}});
    const auto book = world.open();

    EXPECT_EQ(book->playlist("Gig"), (QStringList{"Gamma", "Alpha"}));
    EXPECT_EQ(book->transposition("Alpha", "Gig"), 5);
    const LibraryData data = book->snapshot();
    EXPECT_FALSE(data.playlists.value("PLAYLISTS_TRANSPOSITIONS")
                     .toMap()
                     .value("Gig")
                     .toMap()
                     .contains("Gone"));
}

TEST(Load, MatchesPlaylistNamesToTitleLists) {
    struct Case {
        const char* name;
        QStringList names;
        int lists;
        QStringList expected;
    };
    const Case cases[] = {
        {"missing names are numbered",
         {"Playlist 1", "Rock"},
         3,
         {"Playlist 1", "Rock", "Playlist 2"}},
        {"extra names go", {"A", "B", "C"}, 2, {"A", "B"}},
        {"no names at all", {}, 2, {"Playlist 1", "Playlist 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryWorld world;
        world.writeLibraryFile({record("Alpha")});
        world.store("PLAYLIST_NAMES", c.names);
        world.store("PLAYLISTS_ARRAY", QVariantList(c.lists, QStringList{"Alpha"}));
        EXPECT_EQ(world.open()->playlistNames(), c.expected);
    }
}

TEST(Load, MainListWithoutStoredOrderIsEveryTitleSorted) {
    LibraryWorld world;
    world.writeLibraryFile({record("charlie"), record("Bravo"), record("alpha")});
    const auto book = world.open();
    EXPECT_EQ(book->mainLibrary(), (QStringList{"alpha", "Bravo", "charlie"}));
    EXPECT_EQ(book->userSongTitles(), book->mainLibrary());
}

TEST(Load, MainListKeepsStoredOrderThenAddsNewSongsSorted) {
    LibraryWorld world;
    world.writeLibraryFile(
        {record("Alpha"), record("Bravo"), record("Charlie"), record("Delta"), record("Echo")});
    world.store("MAIN_SONG_ARRAY", QStringList{"Delta", "Gone", "Bravo"});
    world.store("TRASHED_SONGS_ARRAY", QStringList{"Charlie", "Gone"});
    world.store("LAST_VIEWED_SONGS", QStringList{"Gone", "Echo", "Alpha"});
    const auto book = world.open();
    EXPECT_EQ(book->mainLibrary(), (QStringList{"Delta", "Bravo", "Alpha", "Echo"}));
    EXPECT_EQ(book->trashedSongs(), QStringList{"Charlie"});
    EXPECT_EQ(book->recentList(RecentList::LastViewed), (QStringList{"Echo", "Alpha"}));
    EXPECT_TRUE(book->recentList(RecentList::LastEdited).isEmpty());
}

TEST(Load, ReportsProgressInOrder) {
    LibraryWorld world;
    QVariantList records;
    for (int i = 0; i < 25; ++i) {
        records.append(record(QStringLiteral("Song %1").arg(i + 100)));
    }
    world.writeLibraryFile(records);
    QList<double> reported;
    world.open([&](double value) { reported.append(value); });

    ASSERT_GE(reported.size(), 4);
    EXPECT_DOUBLE_EQ(reported[0], 0.0);
    EXPECT_DOUBLE_EQ(reported[1], 0.12);
    EXPECT_DOUBLE_EQ(reported[2], 0.24);
    EXPECT_DOUBLE_EQ(reported.last(), 1.0);
    // No stored main list and no playlists: then only the step from 0.75 on.
    EXPECT_DOUBLE_EQ(reported[3], 0.75);
    EXPECT_EQ(reported.size(), 3 + 25 + 1);
    for (qsizetype i = 1; i < reported.size(); ++i) {
        EXPECT_LE(reported[i - 1], reported[i]);
    }
}

// A file outside the writers' form (here a comment in it) goes through the other reader,
// which cannot tell the number of records first: the load gives the same songs, lists
// and progress as for the same records written plainly.
TEST(Load, AFileOutsideTheWritersFormLoadsAsTheSameRecordsWrittenPlainly) {
    QVariantList records;
    for (int i = 0; i < 25; ++i) {
        records.append(record(QStringLiteral("Song %1").arg(24 - i), "Someone", "Bossa Nova", "F",
                              "~zvbChart~[T44F^7 |G-7 C7 Z"));
    }
    records.append(record("Song 3"));  // a duplicate title
    records.append(QVariant(7));       // no dictionary: refused
    const QByteArray plain =
        *foundation::PropertyList::write(records, foundation::PropertyListFormat::Xml);
    QByteArray other = plain;
    other.replace("<array>", "<array><!-- written by hand -->");

    struct Loaded {
        QList<double> progress;
        QStringList main;
        QList<model::Song> songs;
    };
    const auto load = [](const QByteArray& bytes) {
        LibraryWorld world;
        world.writeLibraryBytes(bytes);
        Loaded loaded;
        const auto book = world.open([&](double value) { loaded.progress.append(value); });
        loaded.main = book->mainLibrary();
        for (const QString& title : book->userSongTitles()) {
            loaded.songs.append(*book->song(title));
        }
        return loaded;
    };
    const Loaded fromPlain = load(plain);
    const Loaded fromOther = load(other);
    ASSERT_EQ(fromPlain.songs.size(), 26);
    EXPECT_EQ(fromOther.progress, fromPlain.progress);
    EXPECT_EQ(fromOther.main, fromPlain.main);
    ASSERT_EQ(fromOther.songs.size(), fromPlain.songs.size());
    for (qsizetype i = 0; i < fromPlain.songs.size(); ++i) {
        EXPECT_TRUE(fromOther.songs[i].isEqualToSong(fromPlain.songs[i])) << i;
        EXPECT_EQ(fromOther.songs[i].title, fromPlain.songs[i].title);
    }
    EXPECT_DOUBLE_EQ(fromPlain.progress.value(1), 0.3 * 10 / 27);
}

TEST(Load, ReportsPlaylistAndMainListProgress) {
    LibraryWorld world;
    world.writeLibraryFile({record("Alpha"), record("Bravo")});
    world.store("PLAYLIST_NAMES", QStringList{"One", "Two"});
    world.store("PLAYLISTS_ARRAY",
                QVariantList{QStringList{"Alpha", "Bravo"}, QStringList{"Alpha"}});
    world.store("MAIN_SONG_ARRAY", QStringList{"Bravo", "Alpha"});
    QList<double> reported;
    world.open([&](double value) { reported.append(value); });
    const QList<double> expected{0.0, 0.3, 0.325, 0.35, 0.5, 0.625, 0.75, 0.875, 1.0};
    ASSERT_EQ(reported.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(reported[i], expected[i], 1e-12) << i;
    }
}

// The handler is the first load's: whoever it reports to (the start-up screen) is gone
// by the time an erase, a reread or a reload from disk loads again.
TEST(Load, OnlyTheFirstLoadReportsProgress) {
    LibraryWorld world;
    world.writeLibraryFile({record("Alpha"), record("Bravo")});
    int reports = 0;
    const auto book = world.open([&](double) { ++reports; });
    ASSERT_GT(reports, 0);
    reports = 0;
    book->files().reload();
    world.writeLibraryFile({record("Alpha"), record("Bravo"), record("Charlie")});
    EXPECT_TRUE(book->files().reloadIfChangedOnDisk());
    book->eraseAllContent();
    EXPECT_TRUE(book->mainLibrary().isEmpty());
    EXPECT_EQ(reports, 0);
}

TEST(Load, MigratesOldPlayerSettings) {
    LibraryWorld world;
    world.writeLibraryFile({record("Alpha")});
    world.store("PLAYER_PERSISTENCE_TEMPO", QVariantMap{{"Alpha", "140"}});
    const auto book = world.open();
    EXPECT_EQ(book->playerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", "Alpha", ""), "140");
    // The old key stays until a save writes the new one (see Persistence): a read that
    // removed it lost the setting when no save followed.
    world.reopenDefaults();
    EXPECT_TRUE(world.defaults().hasStoredValue("PLAYER_PERSISTENCE_TEMPO"));
}

// A file that does not parse used to give an empty library that the next save wrote
// over the user's file.
TEST(Load, UnreadableFileIsMovedAsideBeforeAnySave) {
    LibraryWorld world;
    const QByteArray damaged = "<?xml version=\"1.0\"?><plist><array><dict><key>title";
    world.writeLibraryBytes(damaged);
    foundation::LogCapture log;
    auto book = world.open();
    EXPECT_TRUE(book->userSongTitles().isEmpty());
    EXPECT_TRUE(log.contains("could not be read"));

    const QString aside =
        QDir(world.documents()).filePath("UserSongs.plist.corrupt-20261215-034000");
    ASSERT_TRUE(QFileInfo::exists(aside));
    EXPECT_EQ(world.bytesOf(aside), damaged);
    book->addUserSong("New", "Me", "Rock", "", "E", "[E7   Z");
    ASSERT_TRUE(book->savePersistenceData().ok());
    EXPECT_EQ(world.bytesOf(aside), damaged);
    EXPECT_EQ(world.readLibraryFile().size(), 1);
}

// Once a damaged library was set aside, the next command loaded an empty library and
// its save wrote every playlist and the trash empty: putting the kept copy back gave
// the songs without their places. The places stay until the copy is back or gone.
TEST(Load, AKeptDamagedLibraryKeepsItsSongsPlacesInPlaylistsAndTheTrash) {
    LibraryWorld world;
    world.store("PLAYLIST_NAMES", QStringList{"Gig", "Solo"});
    world.store("PLAYLISTS_ARRAY",
                QVariantList{QStringList{"Alpha", "Beta", "Gamma"}, QStringList{"Gamma"}});
    world.store("PLAYLISTS_TRANSPOSITIONS", QVariantMap{{"Gig", QVariantMap{{"Beta", "3"}}}});
    world.store("TRASHED_SONGS_ARRAY", QStringList{"Delta"});
    world.writeLibraryBytes("<?xml version=\"1.0\"?><plist><array><dict><key>title");
    const auto storedLists = [&world] {
        world.reopenDefaults();
        QList<QStringList> lists;
        for (const QVariant& list : world.defaults().objectForKey("PLAYLISTS_ARRAY").toList()) {
            lists.append(list.toStringList());
        }
        return std::tuple(lists, world.defaults().objectForKey("PLAYLISTS_TRANSPOSITIONS").toMap(),
                          world.defaults().objectForKey("TRASHED_SONGS_ARRAY").toStringList());
    };
    {
        // The load that sets the file aside, then a later command's, each with a change.
        auto book = world.open();
        ASSERT_EQ(store::keptCopies(world.libraryFile()).size(), 1);
        EXPECT_EQ(book->playlist("Gig"), QStringList());
        book->addUserSong("New", "Me", "Rock", "", "E", "[E7   Z");
        ASSERT_TRUE(book->addSongToPlaylist("Gig", "New"));
        ASSERT_TRUE(book->savePersistenceData().ok());
    }
    {
        world.reopenDefaults();
        auto book = world.open();
        ASSERT_TRUE(book->deletePlaylist("Solo"));
        ASSERT_TRUE(book->savePersistenceData().ok());
    }
    const auto [lists, transpositions, trash] = storedLists();
    EXPECT_EQ(lists, QList<QStringList>{(QStringList{"Alpha", "Beta", "Gamma", "New"})});
    EXPECT_EQ(transpositions.value("Gig").toMap().value("Beta"), "3");
    EXPECT_EQ(trash, QStringList{"Delta"});

    // The copy put back (repaired): its songs are in their places again.
    QFile::remove(store::keptCopies(world.libraryFile()).value(0));
    world.writeLibraryFile(
        {record("Alpha"), record("Beta"), record("Gamma"), record("Delta"), record("New")});
    {
        auto book = world.open();
        EXPECT_EQ(book->playlist("Gig"), (QStringList{"Alpha", "Beta", "Gamma", "New"}));
        EXPECT_EQ(book->transposition("Beta", "Gig"), 3);
        EXPECT_EQ(book->trashedSongs(), QStringList{"Delta"});
    }

    // With no copy kept, entries of songs the library lacks go at the next save.
    world.writeLibraryFile({record("Alpha")});
    {
        world.reopenDefaults();
        auto book = world.open();
        ASSERT_TRUE(book->savePersistenceData().ok());
    }
    EXPECT_EQ(std::get<0>(storedLists()), QList<QStringList>{QStringList{"Alpha"}});
}

// The held entries named the kept copy's songs by title alone: a new song of such a
// title took the kept song's place and key in a playlist (the next save's merge took the
// held place for another program's addition) and its place in the trash.
TEST(Load, ANewSongOfAHeldTitleTakesNoneOfTheKeptSongsPlaces) {
    LibraryWorld world;
    world.store("PLAYLIST_NAMES", QStringList{"Gig"});
    world.store("PLAYLISTS_ARRAY", QVariantList{QStringList{"My Tune", "Other"}});
    world.store("PLAYLISTS_TRANSPOSITIONS",
                QVariantMap{{"Gig", QVariantMap{{"My Tune", "2"}, {"Other", "5"}}}});
    world.store("TRASHED_SONGS_ARRAY", QStringList{"Old One"});
    world.writeLibraryBytes("<?xml version=\"1.0\"?><plist><array><dict><key>title");
    {
        auto book = world.open();
        ASSERT_EQ(store::keptCopies(world.libraryFile()).size(), 1);
        ASSERT_TRUE(book->addUserSong("My Tune", "Someone Else", "Rock", "", "E", "[E   |A   ]"));
        ASSERT_TRUE(book->addUserSong("Old One", "Someone Else", "Rock", "", "E", "[E   |A   ]"));
        ASSERT_TRUE(book->savePersistenceData().ok());
        EXPECT_EQ(book->playlist("Gig"), QStringList());
        EXPECT_EQ(book->transposition("My Tune", "Gig"), std::nullopt);
        EXPECT_FALSE(book->isTrashed("Old One"));
    }
    // As the next command finds them: the other held song keeps its place and key.
    world.reopenDefaults();
    auto book = world.open();
    EXPECT_EQ(book->playlist("Gig"), QStringList());
    EXPECT_EQ(book->transposition("My Tune", "Gig"), std::nullopt);
    EXPECT_EQ(book->mainLibrary(), (QStringList{"My Tune", "Old One"}));
    world.reopenDefaults();
    EXPECT_EQ(world.defaults().objectForKey("PLAYLISTS_ARRAY").toList().value(0).toStringList(),
              QStringList{"Other"});
    EXPECT_EQ(world.defaults()
                  .objectForKey("PLAYLISTS_TRANSPOSITIONS")
                  .toMap()
                  .value("Gig")
                  .toMap()
                  .keys(),
              QStringList{"Other"});
    EXPECT_EQ(world.defaults().objectForKey("TRASHED_SONGS_ARRAY").toStringList(), QStringList());
}

// What the load cleans away (the entries of a song the library file no longer holds,
// with no damaged copy kept) is this library's change: the next save's merge took the
// settings file's entries in again as another program's changes, said so, and kept a
// playlist key of the missing title for good.
TEST(Load, EntriesTheLoadCleanedAwayAreNoOtherProgramsChange) {
    LibraryWorld world;
    world.writeLibraryFile({record("Kept")});
    world.store("PLAYLIST_NAMES", QStringList{"Gig"});
    world.store("PLAYLISTS_ARRAY", QVariantList{QStringList{"Ghost", "Kept"}});
    world.store("PLAYLISTS_TRANSPOSITIONS",
                QVariantMap{{"Gig", QVariantMap{{"Ghost", "3"}, {"Kept", "5"}}}});
    world.store("TRASHED_SONGS_ARRAY", QStringList{"Ghost"});
    world.store("LAST_VIEWED_SONGS", QStringList{"Ghost", "Kept"});
    world.store("MAIN_SONG_ARRAY", QStringList{"Ghost", "Kept"});
    world.reopenDefaults();
    {
        const foundation::LogCapture logged;
        auto book = world.open();
        ASSERT_TRUE(book->createPlaylist("Later"));
        ASSERT_TRUE(book->savePersistenceData().ok());
        EXPECT_FALSE(logged.lines().join('\n').contains("another program"))
            << logged.lines().join('\n').toStdString();
    }
    world.reopenDefaults();
    const foundation::Defaults& stored = world.defaults();
    EXPECT_EQ(stored.objectForKey("PLAYLISTS_ARRAY").toList().value(0).toStringList(),
              QStringList{"Kept"});
    EXPECT_EQ(stored.objectForKey("PLAYLISTS_TRANSPOSITIONS").toMap().value("Gig").toMap(),
              (QVariantMap{{"Kept", "5"}}));
    EXPECT_EQ(stored.objectForKey("TRASHED_SONGS_ARRAY").toStringList(), QStringList());
    EXPECT_EQ(stored.objectForKey("LAST_VIEWED_SONGS").toStringList(), QStringList{"Kept"});
    EXPECT_EQ(stored.objectForKey("MAIN_SONG_ARRAY").toStringList(), QStringList{"Kept"});
}

// Every entry of a kept copy's song is held while a new song has its title: the new song
// takes none of them (a new "My Tune" played in the kept one's key, at its tempo), they
// stay held through the saves, and they are the old song's again when the copy is moved
// back; when the copy is removed instead, they go.
TEST(Load, EveryHeldEntryStaysTheKeptSongsWhileANewSongHasItsTitle) {
    struct Kind {
        const char* name;
        std::function<void(SongBook&)> set;
        std::function<bool(SongBook&)> has;
    };
    const QString tune = QStringLiteral("My Tune");
    const QString tempo = QString(keys::kPlayerTempo);
    const QString style = QString(keys::kPlayerStyle);
    const QString choruses = QString(keys::kPlayerChoruses);
    const QString guitar = QString(keys::kDiagramGuitar);
    const Kind kinds[] = {
        {"the key", [&](SongBook& b) { b.setTransposition(tune, "", 2, 0); },
         [&](SongBook& b) { return b.transposition(tune, "") == 2; }},
        {"a playlist place", [&](SongBook& b) { ASSERT_TRUE(b.addSongToPlaylist("Gig", tune)); },
         [&](SongBook& b) { return b.playlist("Gig").value_or(QStringList()).contains(tune); }},
        {"a playlist's key",
         [&](SongBook& b) {
             ASSERT_TRUE(b.addSongToPlaylist("Gig", tune));
             b.setTransposition(tune, "Gig", 5, 0);
         },
         [&](SongBook& b) { return b.transposition(tune, "Gig") == 5; }},
        {"the trash", [&](SongBook& b) { ASSERT_TRUE(b.trashSong(tune, true)); },
         [&](SongBook& b) { return b.isTrashed(tune); }},
        {"the tempo", [&](SongBook& b) { b.setPlayerSetting(tempo, QString("150"), tune, ""); },
         [&](SongBook& b) { return b.playerSetting(tempo, tune, "") == QString("150"); }},
        {"the style",
         [&](SongBook& b) { b.setPlayerSetting(style, QString("Bossa Nova"), tune, "Gig"); },
         [&](SongBook& b) { return b.playerSetting(style, tune, "Gig") == QString("Bossa Nova"); }},
        {"the choruses", [&](SongBook& b) { b.setPlayerSetting(choruses, QString("4"), tune, ""); },
         [&](SongBook& b) { return b.playerSetting(choruses, tune, "") == QString("4"); }},
        {"a chord diagram", [&](SongBook& b) { b.setChordDiagram(guitar, 2, "C", tune); },
         [&](SongBook& b) { return b.chordDiagram(guitar, "C", tune) == 2; }},
    };
    const QVariantMap oldTune = record(tune, "Me", "Medium Swing", "C", "[T44C^7   |F7   Z");
    for (const Kind& kind : kinds) {
        for (const bool movedBack : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (movedBack ? ", moved back" : ", removed"));
            LibraryWorld world;
            world.writeLibraryFile({oldTune, record("Other")});
            {
                auto book = world.open();
                ASSERT_TRUE(book->createPlaylist("Gig"));
                ASSERT_TRUE(book->addSongToPlaylist("Gig", "Other"));
                kind.set(*book);
                ASSERT_TRUE(book->savePersistenceData().ok());
                ASSERT_TRUE(kind.has(*book));
            }
            world.writeLibraryBytes("<?xml version=\"1.0\"?><plist><array><dict><key>title");
            {
                world.reopenDefaults();
                auto book = world.open();  // sets the damaged file aside
                ASSERT_EQ(store::keptCopies(world.libraryFile()).size(), 1);
                ASSERT_TRUE(
                    book->addUserSong(tune, "Someone Else", "Rock", "", "E", "[E   |A   ]"));
                EXPECT_FALSE(kind.has(*book)) << "the new song took it";
                ASSERT_TRUE(book->savePersistenceData().ok());
            }
            {
                // As the next command finds them, with a change of its own saved.
                world.reopenDefaults();
                auto book = world.open();
                EXPECT_FALSE(kind.has(*book)) << "the new song took it at the next load";
                ASSERT_TRUE(book->addUserSong("Another", "Me", "Rock", "", "E", "[E   Z"));
                ASSERT_TRUE(book->savePersistenceData().ok());
            }
            ASSERT_TRUE(QFile::remove(store::keptCopies(world.libraryFile()).value(0)));
            if (movedBack) {
                world.writeLibraryFile({oldTune, record("Other")});  // the copy, repaired
            }
            world.reopenDefaults();
            auto book = world.open();
            EXPECT_EQ(kind.has(*book), movedBack);
            // The kept copy's other song is in its place again, or gone with the copy.
            EXPECT_EQ(book->playlist("Gig").value_or(QStringList()).contains("Other"), movedBack);
            ASSERT_TRUE(book->savePersistenceData().ok());
            world.reopenDefaults();
            EXPECT_FALSE(world.defaults().hasStoredValue("KEPT_COPY_TAKEN_TITLES"));
            book.reset();
            EXPECT_EQ(kind.has(*world.open()), movedBack);
        }
    }
}

// A playlist of several songs of a kept copy whose titles new songs took comes back in
// its order when the copy is moved back, and the record kept meanwhile holds each of its
// places once. It came back as "Beta, Alpha", from a record that held "Gig" twice.
TEST(Load, AKeptCopysPlaylistComesBackInItsOrder) {
    // The titles new songs take, run by run (one title taken in a later run than the
    // other found the playlist stored without the first).
    const QList<QList<QStringList>> cases = {{{"Beta", "Alpha"}},   {{"Alpha", "Beta"}},
                                             {{"Alpha"}, {"Beta"}}, {{"Beta"}, {"Alpha"}},
                                             {{"Alpha"}},           {{"Beta"}}};
    for (const QList<QStringList>& taking : cases) {
        QStringList said;
        for (const QStringList& run : taking) {
            said << run.join(", ");
        }
        SCOPED_TRACE(said.join(" / ").toStdString());
        const QVariantMap alpha = record("Alpha", "Me", "Medium Swing", "C", "[T44C^7   Z");
        const QVariantMap beta = record("Beta", "Me", "Medium Swing", "F", "[T44F^7   Z");
        LibraryWorld world;
        world.writeLibraryFile({alpha, beta});
        {
            auto book = world.open();
            ASSERT_TRUE(book->createPlaylist("Gig"));
            ASSERT_TRUE(book->addSongToPlaylist("Gig", "Alpha"));
            ASSERT_TRUE(book->addSongToPlaylist("Gig", "Beta"));
            ASSERT_TRUE(book->savePersistenceData().ok());
        }
        world.writeLibraryBytes("<?xml version=\"1.0\"?><plist><array><dict><key>title");
        for (qsizetype run = 0; run < 4; ++run) {
            world.reopenDefaults();
            auto book = world.open();
            for (const QString& title : taking.value(run)) {
                ASSERT_TRUE(book->addUserSong(title, "Other", "Rock", "", "E", "[E   Z"));
            }
            ASSERT_TRUE(
                book->addUserSong(QString("Run %1").arg(run), "Me", "Rock", "", "E", "[E   Z"));
            ASSERT_TRUE(book->savePersistenceData().ok());
        }
        world.reopenDefaults();
        // The record holds each place of a title once.
        const QVariantMap taken = world.defaults().objectForKey("KEPT_COPY_TAKEN_TITLES").toMap();
        for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
            const QVariantList places = it->toMap().value("playlists").toList();
            for (qsizetype i = 0; i < places.size(); ++i) {
                EXPECT_EQ(places.indexOf(places.at(i)), i) << it.key().toStdString() << " twice";
            }
        }
        ASSERT_TRUE(QFile::remove(store::keptCopies(world.libraryFile()).value(0)));
        world.writeLibraryFile({alpha, beta});  // the copy, repaired
        world.reopenDefaults();
        auto book = world.open();
        EXPECT_EQ(book->playlist("Gig"), (QStringList{"Alpha", "Beta"}));
    }
}

// A library file that is a link looping to itself loaded as an empty library, and the
// next save stored its playlists empty; a link to a medium not mounted was replaced by
// the first run's exercises.
TEST(Load, ALinkThatLoopsIsDamagedAndOneToNothingIsLeftAlone) {
    {
        LibraryWorld world;
        world.store("PLAYLIST_NAMES", QStringList{"Gig"});
        world.store("PLAYLISTS_ARRAY", QVariantList{QStringList{"Alpha"}});
        QDir().mkpath(world.documents());
        ASSERT_TRUE(QFile::link("UserSongs.plist", world.libraryFile()));
        auto book = world.open();
        EXPECT_FALSE(book->files().setAsideFile().isEmpty());
        EXPECT_TRUE(QFileInfo(book->files().setAsideFile()).isSymLink());
        book->addUserSong("New", "Me", "Rock", "", "E", "[E7   Z");
        ASSERT_TRUE(book->addSongToPlaylist("Gig", "New"));
        ASSERT_TRUE(book->savePersistenceData().ok());
        world.reopenDefaults();
        EXPECT_EQ(world.defaults().objectForKey("PLAYLISTS_ARRAY").toList().value(0).toStringList(),
                  (QStringList{"Alpha", "New"}));
    }
    {
        LibraryWorld world;
        QDir().mkpath(world.documents());
        const QString unmounted = QDir(world.documents()).filePath("media/UserSongs.plist");
        ASSERT_TRUE(QFile::link(unmounted, world.libraryFile()));
        SongBook::seedExercisesIfMissing(world.documents());
        auto book = world.open();
        EXPECT_FALSE(book->files().loadStatus().ok());
        book->addUserSong("New", "Me", "Rock", "", "E", "[E7   Z");
        EXPECT_FALSE(book->savePersistenceData().ok());
        EXPECT_EQ(QFileInfo(world.libraryFile()).symLinkTarget(), unmounted);
        EXPECT_FALSE(QFileInfo::exists(unmounted));
    }
}

// On a read-only medium (or one with no room for the lock file) even reading the
// library failed. It is read as it is, and its saves are refused.
//
// The state was then decided once at the load: a window kept accepting changes it
// could not store, and once the medium was writable again (remounted, or the error
// passed) its saves still failed with the old error. Each save now looks again; while
// the folder can only be read, a change is taken back (the lists are told to read the
// library again) and the failure stands, so a quit knows changes were lost.
//
// A folder that refuses new files while its lock file still opens for writing (mode
// 0555, an immutable folder) was taken as writable: its saves failed at their first
// temporary file and were tried again, and the change on screen was lost at the quit.
// Writability is decided as the save writes, by making a new file in the folder. A full
// disk is no such folder: its save is tried again once there is room.
TEST(Load, ALibraryThatCannotBeWrittenIsReadAndItsSavesRefused) {
    struct Kind {
        const char* name;
        foundation::DurableStep step;  // refused in the documents folder
        int error;
        const char* reason;
    };
    const Kind kinds[] = {
        {"a read-only medium", foundation::DurableStep::Lock, EROFS, "Read-only file system"},
        {"an immutable folder", foundation::DurableStep::NewFileCheck, EPERM,
         "Operation not permitted"},
        {"a folder of mode 0555", foundation::DurableStep::NewFileCheck, EACCES,
         "Permission denied"},
    };
    for (const Kind& kind : kinds) {
        for (const bool lockFileThere : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (lockFileThere ? ", with the lock file" : ""));
            LibraryWorld world;
            world.writeLibraryFile({record("Alpha")});
            world.store("PLAYLIST_NAMES", QStringList{"Gig"});
            world.store("PLAYLISTS_ARRAY", QVariantList{QStringList{"Alpha"}});
            if (lockFileThere || kind.step == foundation::DurableStep::NewFileCheck) {
                world.open().reset();  // a folder that refuses new files has its lock file
            }
            const QByteArray before = world.bytesOf(world.libraryFile());
            const QString folder = QDir(world.documents()).absolutePath() + QLatin1Char('/');
            int refusedOpens = 0;
            foundation::setDurableFailureHook([&](foundation::DurableStep step,
                                                  const QString& path) {
                if (step != kind.step || !QFileInfo(path).absoluteFilePath().startsWith(folder)) {
                    return 0;
                }
                ++refusedOpens;
                return kind.error;
            });
            auto book = world.open();
            EXPECT_TRUE(book->files().loadStatus().ok());
            EXPECT_EQ(book->userSongTitles(), QStringList{"Alpha"});
            EXPECT_EQ(book->playlist("Gig"), QStringList{"Alpha"});
            EXPECT_EQ(book->files().readOnlyReason(), kind.reason);
            QStringList reloads;
            QStringList refusals;
            foundation::NotificationCenter& center =
                foundation::NotificationCenter::defaultCenter();
            const foundation::ObserverToken token =
                center.addObserver(kLibraryReloadedNotification, book.get(),
                                   [&](const foundation::Notification& n) { reloads << n.name; });
            const foundation::ObserverToken refused =
                center.addObserver(kLibraryChangeRefusedNotification, book.get(),
                                   [&](const foundation::Notification& n) {
                                       refusals << n.userInfo.value(kSaveErrorDetailKey).toString();
                                   });

            // Nothing changed: nothing to refuse, nothing said.
            EXPECT_TRUE(book->savePersistenceDataUserDefaults().ok());
            EXPECT_FALSE(book->files().lastSaveFailed());

            // A song shown is recorded by the program on its own: at a save (the
            // window going to the back, the quit) that record is taken back in silence,
            // and the quit is no failure; the user changed nothing.
            using library::RecentList;
            for (const bool settingsAlone : {true, false}) {
                book->addToRecentList(RecentList::LastViewed, "Alpha");
                const foundation::Status quiet = settingsAlone
                                                     ? book->savePersistenceDataUserDefaults()
                                                     : book->savePersistenceData();
                EXPECT_TRUE(quiet.ok()) << quiet.error().detail.toStdString();
                EXPECT_FALSE(book->files().lastSaveFailed());
                EXPECT_EQ(book->recentList(RecentList::LastViewed), QStringList());
            }
            EXPECT_EQ(reloads.size(), 2);
            reloads.clear();
            EXPECT_TRUE(refusals.isEmpty());
            EXPECT_EQ(world.bytesOf(world.libraryFile()), before);

            // Viewed, then changed: the user's change is refused as ever.
            book->addToRecentList(RecentList::LastViewed, "Alpha");

            // A change is refused by the store itself, before anything changes, each
            // refusal said once: no route can show a change that is not kept.
            const int opensBefore = refusedOpens;
            EXPECT_FALSE(book->addUserSong("New", "Me", "Rock", "", "E", "[E7   Z"));
            EXPECT_GT(refusedOpens, opensBefore);  // it looked again
            ASSERT_EQ(refusals.size(), 1);
            EXPECT_TRUE(refusals.value(0).endsWith(kind.reason)) << refusals.value(0).toStdString();
            EXPECT_FALSE(book->trashSong("Alpha"));
            EXPECT_EQ(refusals.size(), 2);
            EXPECT_EQ(book->files().refusedChange().error().key, "LIBRARY_READ_ONLY");
            EXPECT_EQ(world.bytesOf(world.libraryFile()), before);
            EXPECT_EQ(book->userSongTitles(), QStringList{"Alpha"});
            EXPECT_EQ(book->trashedSongs(), QStringList());
            EXPECT_EQ(book->playlist("Gig"), QStringList{"Alpha"});
            EXPECT_TRUE(reloads.isEmpty());
            EXPECT_TRUE(book->files().lastSaveFailed());
            EXPECT_EQ(book->files().writableNow().error().key, "LIBRARY_READ_ONLY");

            // Asked before a change is made (as a screen may): refused, with its reason,
            // and the quit is told a change was not kept.
            EXPECT_FALSE(book->canStoreChange());
            ASSERT_EQ(refusals.size(), 3);
            EXPECT_TRUE(book->files().lastSaveFailed());

            // The folder can be written again: the next change is stored.
            foundation::setDurableFailureHook({});
            EXPECT_TRUE(book->files().writableNow().ok());
            EXPECT_TRUE(book->canStoreChange());
            ASSERT_TRUE(book->addUserSong("Later", "Me", "Rock", "", "E", "[E7   Z"));
            EXPECT_TRUE(book->savePersistenceData().ok());
            EXPECT_EQ(book->files().readOnlyReason(), QString());
            EXPECT_FALSE(book->files().lastSaveFailed());
            EXPECT_TRUE(book->files().refusedChange().ok());
            EXPECT_EQ(refusals.size(), 3);
            book.reset();
            EXPECT_EQ(world.open()->userSongTitles(), (QStringList{"Alpha", "Later"}));
            // The look left no file behind.
            EXPECT_EQ(QDir(world.documents())
                          .entryList(QStringList{".write-check-*"}, QDir::Files | QDir::Hidden)
                          .size(),
                      0);
        }
    }
}

// A full disk takes no new file either, but room comes back: its save fails, is tried
// again, and the change on screen stays to be stored then.
TEST(Load, AFullDiskIsNoLibraryThatCanOnlyBeRead) {
    LibraryWorld world;
    world.writeLibraryFile({record("Alpha")});
    world.open().reset();
    foundation::setDurableFailureHook([](foundation::DurableStep step, const QString&) {
        return step == foundation::DurableStep::Open ||
                       step == foundation::DurableStep::NewFileCheck
                   ? ENOSPC
                   : 0;
    });
    auto book = world.open();
    EXPECT_EQ(book->files().readOnlyReason(), QString());
    EXPECT_TRUE(book->canStoreChange());
    ASSERT_TRUE(book->addUserSong("New", "Me", "Rock", "", "E", "[E7   Z"));
    const foundation::Status saved = book->savePersistenceData();
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().key, "LIBRARY_READ_ONLY");
    EXPECT_EQ(book->userSongTitles(), (QStringList{"Alpha", "New"}));
    foundation::setDurableFailureHook({});
    EXPECT_TRUE(book->savePersistenceData().ok());
    book.reset();
    EXPECT_EQ(world.open()->userSongTitles(), (QStringList{"Alpha", "New"}));
}

TEST(Load, FileThatIsNotAListIsMovedAside) {
    LibraryWorld world;
    world.writeLibraryBytes(*foundation::PropertyList::write(QVariantMap{{"title", "x"}},
                                                             foundation::PropertyListFormat::Xml));
    const auto book = world.open();
    EXPECT_TRUE(book->userSongTitles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(world.libraryFile()));
}

TEST(Load, MissingFileGivesAnEmptyLibraryAndEmptiesPlaylists) {
    LibraryWorld world;
    world.store("PLAYLIST_NAMES", QStringList{"Gig"});
    world.store("PLAYLISTS_ARRAY", QVariantList{QStringList{"Alpha"}});
    const auto book = world.open();
    EXPECT_TRUE(book->userSongTitles().isEmpty());
    EXPECT_EQ(book->playlist("Gig"), QStringList());
    EXPECT_EQ(book->songNameIndexes(), QStringList{"{search}"});
}

// The exercises' composer is stored last name first, so that the lists' flip reads
// "Zorvi Exercises". A library of an earlier version holds it first name first: it
// reads right too, Restore Exercises finds those exercises already there, and the file
// keeps what it holds until the library is next saved.
TEST(Load, ExercisesOfAnEarlierVersionReadTheirComposerRight) {
    QVariantMap exercise = SongBook::exerciseRecords().value(0).toMap();
    ASSERT_EQ(exercise.value("composer"), "Exercises Zorvi");
    ASSERT_EQ(model::Song::flippedComposerNames("Exercises Zorvi"), "Zorvi Exercises");
    exercise.insert("composer", "Zorvi Exercises");
    const QString title = exercise.value("title").toString();
    LibraryWorld world;
    world.writeLibraryFile({exercise, record("Other Band", "Zorvi Exercises Band")});
    const auto stored = [&] {
        for (const QVariant& entry : world.readLibraryFile()) {
            if (entry.toMap().value("title") == title) {
                return entry.toMap().value("composer").toString();
            }
        }
        return QString();
    };
    const auto book = world.open();
    EXPECT_EQ(book->song(title)->composer, "Exercises Zorvi");
    EXPECT_EQ(book->song("Other Band")->composer, "Zorvi Exercises Band") << "another name";
    EXPECT_EQ(stored(), "Zorvi Exercises");

    EXPECT_EQ(book->restoreExercises(), SongBook::exerciseRecords().size() - 1);
    EXPECT_FALSE(book->song(title + " 1")) << "the earlier exercise was taken for another song";
    EXPECT_EQ(stored(), "Exercises Zorvi");
}

TEST(Load, SeedsAFirstRunWithTheExercises) {
    LibraryWorld world;
    EXPECT_TRUE(SongBook::seedExercisesIfMissing(world.documents()));
    EXPECT_FALSE(SongBook::seedExercisesIfMissing(world.documents()));
    const auto book = world.open();
    EXPECT_EQ(book->userSongTitles().size(), SongBook::exerciseRecords().size());
    EXPECT_TRUE(QFileInfo(world.libraryFile()).isWritable());
}

}  // namespace
}  // namespace library

namespace library {
namespace {

// `zorvi show` reads the file only up to the song it wants: every title must come out
// as the whole load makes it, duplicates, repairs and refused records included.
TEST(Load, OneSongFoundEarlyIsTheSongTheLoadHolds) {
    testing::LibraryWorld world;
    const QString title80(80, QLatin1Char('t'));
    world.writeLibraryFile({
        testing::record("Solar"),
        testing::record("", "", "", ""),
        testing::record("Long Key", "C", "Medium Swing", "Ebbbb-"),
        testing::record("Solar", "Davis", "Medium Swing", "C", "[T44C-^7 |G-7 C7 Z"),
        testing::record("Solar 1"),
        testing::record(""),
        testing::record(title80),
        testing::record(title80, "Other"),
        testing::record(QString(90, QLatin1Char('x'))),
        QStringLiteral("not a record"),
        testing::record("Last", "Someone", "Funk", "E", "[T44E7 |A7 Z"),
    });
    const QByteArray bytes = world.bytesOf(world.libraryFile());
    const auto book = world.open();
    for (const QString& title : book->userSongTitles()) {
        SCOPED_TRACE(title.toStdString());
        const auto found = loader::findSong(bytes, title);
        ASSERT_TRUE(found.ok());
        ASSERT_TRUE(found->has_value());
        const model::Song& early = **found;
        const model::Song loaded = *book->song(title);
        EXPECT_EQ(early.title, loaded.title);
        EXPECT_EQ(early.composer, loaded.composer);
        EXPECT_EQ(early.style, loaded.style);
        EXPECT_EQ(early.keySignature, loaded.keySignature);
        EXPECT_EQ(early.chordProgression, loaded.chordProgression);
    }
    EXPECT_FALSE(loader::findSong(bytes, "Long Key")->has_value());
    EXPECT_FALSE(loader::findSong(bytes, "Missing")->has_value());
    EXPECT_FALSE(loader::findSong("not a plist", "Solar").ok());
}

}  // namespace
}  // namespace library

namespace library {
namespace {

// The load files the main list in the library's order without sorting each list; the
// indexes must be exactly those a rebuild that sorts everything makes.
TEST(Load, IndexesFiledInOrderAreThoseASortMakes) {
    testing::LibraryWorld world;
    using testing::record;
    world.writeLibraryFile({
        record("zebra", "Monk, Thelonious", "medium swing"),
        record("Alpha", "monk, thelonious", "Medium Swing"),
        record("alpha", "Évans, Bill", "Even 8Ths"),
        record("\xc3\x89t\xc3\xa9", "Évans, Bill", "even 8ths"),
        record("42nd Street", "Warren", "Up Tempo Swing"),
        record("\xf0\x9f\x8e\xb7 Sax", "Parker", "Bossa Nova"),
        record("Beta", "Parker", "Bossa Nova"),
        record("beta", "", "Ballad"),
        record("Gone", "Parker", "Ballad"),
        record("Zebra", "Monk, Thelonious", "medium swing"),
        record("Alpha", "Twice", "Rock"),
    });
    world.store("MAIN_SONG_ARRAY", QStringList{"Zebra", "beta", "Alpha", "Gone", "Beta"});
    world.store("TRASHED_SONGS_ARRAY", QStringList{"Gone"});
    const auto book = world.open();
    const auto indexesOf = [&book] {
        QStringList all;
        const auto add = [&all](const QString& name, const QStringList& keys,
                                const std::function<QStringList(const QString&)>& under) {
            for (const QString& key : keys) {
                all.append(name + ":" + key + "=" + under(key).join('|'));
            }
        };
        add("letter", book->songNameIndexes(),
            [&](const QString& k) { return book->songTitlesWithInitialLetter(k); });
        add("composer", book->composers(),
            [&](const QString& k) { return book->songTitlesByComposer(k); });
        add("style", book->songStyles(),
            [&](const QString& k) { return book->songTitlesWithStyle(k); });
        add("composer letter", book->composersIndexes(), [&](const QString& k) {
            return book->composersWithInitialLetter(k).value_or(QStringList());
        });
        return all;
    };
    const QStringList loaded = indexesOf();
    EXPECT_EQ(book->songNameIndexes().size(), 7);  // the search entry, #, A, B, Z, É and 🎷
    book->setupSongsSort();
    EXPECT_EQ(loaded, indexesOf());
}

}  // namespace
}  // namespace library

namespace library {
namespace {

// A command that lists titles reads the library without its charts: the same songs,
// lists and indexes, no chart, and no save can write such a library over the file.
TEST(Load, WithoutChartsTheListsAreTheSameAndNothingIsWritten) {
    testing::LibraryWorld world;
    using testing::record;
    world.writeLibraryFile({record("Beta", "Parker"), record("Alpha", "Monk"),
                            record("Alpha", "Twice"), QVariant(7),
                            record("Gamma", "Monk", "Bossa Nova", "Fmaj7x")});
    world.store("TRASHED_SONGS_ARRAY", QStringList{"Beta"});
    const QByteArray before = world.bytesOf(world.libraryFile());
    const QString rejected = world.libraryFile() + ".rejected-20261215-034000";
    const auto light = world.open({}, library_file::Charts::Skipped);
    ASSERT_TRUE(light->files().loadStatus().ok());
    EXPECT_TRUE(light->song("Alpha")->chordProgression.isNull());
    EXPECT_FALSE(light->savePersistenceData().ok());
    EXPECT_FALSE(light->savePersistenceDataUserDefaults().ok());
    EXPECT_EQ(world.bytesOf(world.libraryFile()), before);
    EXPECT_FALSE(QFileInfo::exists(rejected));  // kept by the next full load instead

    const QStringList lists[] = {light->mainLibrary(), light->trashedSongs(),
                                 light->songNameIndexes(), light->composers(),
                                 light->songTitlesByComposer("Monk")};
    const auto full = world.open();
    EXPECT_EQ(full->song("Alpha")->chordProgression, "[T44C^7   |F7   Z");
    const QStringList fullLists[] = {full->mainLibrary(), full->trashedSongs(),
                                     full->songNameIndexes(), full->composers(),
                                     full->songTitlesByComposer("Monk")};
    for (size_t i = 0; i < std::size(lists); ++i) {
        EXPECT_EQ(lists[i], fullLists[i]) << i;
    }
    EXPECT_TRUE(QFileInfo::exists(rejected));
}

}  // namespace
}  // namespace library
