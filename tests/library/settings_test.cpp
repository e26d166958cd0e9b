/*
 * Drives the per-song choices of a song book: transposed keys, player settings and chord diagrams,
 * found by song title and, for the first two, also by playlist name, where an empty name means the
 * main library. A LibraryWorld is filled with songs and stored values first, and open() then
 * builds the SongBook from them. The tests change settings through the book, read them back
 * through its getters, and use snapshot() to see the stored maps behind those answers. The final
 * test needs no book and calls the lookup function on a hand-built LibraryData.
 */
#include <gtest/gtest.h>

#include "foundation/notification_center.h"
#include "library/library_notifications.h"
#include "library/per_song_settings.h"
#include "library_world.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

// These strings are the keys under which the choices are stored, so their spelling matters.
// copySettings is given no setting name and still has to carry the tempo and the style across.
const QString kTempo = "ZVB_PLAYER_PERSISTENCE_TEMPO";
const QString kStyle = "ZVB_PLAYER_PERSISTENCE_STYLE";
const QString kGuitar = "ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR";

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Autumn is in G (7); Bossa in F (5).
        world.writeLibraryFile(
            {record("Autumn", "X", "Medium Swing", "G"), record("Bossa", "Y", "Bossa Nova", "F")});
        // The two lists pair up by position: Gig holds Autumn and Bossa, Jam holds only Autumn.
        // Both must be stored before open() for the book to find them.
        world.store("PLAYLIST_NAMES", QStringList{"Gig", "Jam"});
        world.store("PLAYLISTS_ARRAY",
                    QVariantList{QStringList{"Autumn", "Bossa"}, QStringList{"Autumn"}});
        book = world.open();
    }
    LibraryWorld world;
    // Declared after world, so it is destroyed first and the book is gone before the world it was
    // opened from.
    std::unique_ptr<SongBook> book;
};

TEST_F(SettingsTest, ChosenKeysLiveApartPerPlaylistAndMainLibrary) {
    // The last two arguments are the chosen key and the song's own key. Here 2 differs from 7, so
    // an entry is stored.
    book->setTransposition("Autumn", "", 2, 7);
    book->setTransposition("Autumn", "Gig", 3, 7);
    EXPECT_EQ(book->transposition("Autumn", ""), 2);
    EXPECT_EQ(book->transposition("Autumn", "Gig"), 3);
    EXPECT_EQ(book->transposition("Autumn", "Jam"), std::nullopt);
    // The song's own key removes the entry.
    book->setTransposition("Autumn", "", 7, 7);
    book->setTransposition("Autumn", "Gig", 7, 7);
    EXPECT_EQ(book->transposition("Autumn", ""), std::nullopt);
    EXPECT_EQ(book->transposition("Autumn", "Gig"), std::nullopt);
    const LibraryData data = book->snapshot();
    EXPECT_EQ(data.persistence.value("TRANSPOSED_SONG_TITLES").toStringList(), QStringList());
    // An empty playlist name has to go to the main library's lists and must not appear as a
    // playlist called "" in this map.
    EXPECT_FALSE(data.playlists.value("PLAYLISTS_TRANSPOSITIONS").toMap().contains(""));
}

// Showing a song reads its key: a read is no change, so nothing redraws for it and no
// save is asked for. Only a stored key the tables cannot hold is cleaned away, as one.
TEST_F(SettingsTest, ReadingAKeyAnnouncesNoChange) {
    // One key is stored first, so the reads below cover a hit, a miss in the main library and an
    // unknown title.
    book->setTransposition("Autumn", "Gig", 3, 7);
    int changes = 0;
    const foundation::ObserverToken token =
        foundation::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(kLibraryChangedNotification), book.get(),
            [&](const foundation::Notification&) { ++changes; });
    EXPECT_EQ(book->transposition("Autumn", "Gig"), 3);
    EXPECT_EQ(book->transposition("Autumn", ""), std::nullopt);
    EXPECT_EQ(book->transposition("Nobody", "Jam"), std::nullopt);
    EXPECT_EQ(changes, 0);
}

TEST_F(SettingsTest, RemovalWithoutAnEntry) {
    // Chosen and own key are equal, which asks for removal although no entry exists. The equality
    // decides it even for a number far outside 0..11.
    book->setTransposition("Bossa", "", 9999, 9999);
    book->setTransposition("Bossa", "Jam", 9999, 9999);
    const LibraryData data = book->snapshot();
    EXPECT_TRUE(data.persistence.value("TRANSPOSED_SONG_TITLES").toStringList().isEmpty());
    // The removal still leaves an empty map for Jam. That differs from the invalid QVariant which
    // value() gives for a missing name.
    EXPECT_EQ(data.playlists.value("PLAYLISTS_TRANSPOSITIONS").toMap().value("Jam"),
              QVariant(QVariantMap()));
    book->setTransposition("", "", 3, 5);  // no title: nothing
    EXPECT_TRUE(
        book->snapshot().persistence.value("TRANSPOSED_SONG_TITLES").toStringList().isEmpty());
}

// 12 is the number-notation display; it and any other stored value outside 0..11
// used to reach the 12-entry key tables.
TEST(StoredKeys, OutOfRangeValuesReadAsNoneAndAreRemoved) {
    for (const QString stored : {"12", "13", "-1", "99"}) {
        SCOPED_TRACE(stored.toStdString());
        // A new world for each value, so nothing cleaned up in one round can hide a failure in the
        // next.
        LibraryWorld world;
        world.writeLibraryFile({record("Autumn", "X", "Medium Swing", "G"), record("Bossa")});
        // Titles and values are parallel lists: Bossa at index 0 owns "4", Autumn at index 1 owns
        // the bad value. Cleaning must drop index 1 from both, or the remaining titles and values
        // no longer match.
        world.store("TRANSPOSED_SONG_TITLES", QStringList{"Bossa", "Autumn"});
        world.store("TRANSPOSED_SONG_VALUES", QStringList{"4", stored});
        world.store("PLAYLIST_NAMES", QStringList{"Gig"});
        world.store("PLAYLISTS_ARRAY", QVariantList{QStringList{"Autumn"}});
        world.store("PLAYLISTS_TRANSPOSITIONS",
                    QVariantMap{{"Gig", QVariantMap{{"Autumn", stored}}}});
        const auto book = world.open();
        EXPECT_EQ(book->transposition("Autumn", ""), std::nullopt);
        EXPECT_EQ(book->transposition("Autumn", "Gig"), std::nullopt);
        EXPECT_EQ(book->transposition("Bossa", ""), 4);
        // Taken after the reads, because reading as none is not enough: the bad entries must also
        // be gone from the stored data.
        const LibraryData data = book->snapshot();
        EXPECT_EQ(data.persistence.value("TRANSPOSED_SONG_TITLES").toStringList(),
                  QStringList{"Bossa"});
        EXPECT_EQ(data.persistence.value("TRANSPOSED_SONG_VALUES").toStringList(),
                  QStringList{"4"});
        EXPECT_FALSE(data.playlists.value("PLAYLISTS_TRANSPOSITIONS")
                         .toMap()
                         .value("Gig")
                         .toMap()
                         .contains("Autumn"));
    }
}

TEST_F(SettingsTest, PlayerSettingsPerPlaylist) {
    book->setPlayerSetting(kTempo, "160", "Autumn", "");
    book->setPlayerSetting(kTempo, "120", "Autumn", "Gig");
    EXPECT_EQ(book->playerSetting(kTempo, "Autumn", ""), "160");
    EXPECT_EQ(book->playerSetting(kTempo, "Autumn", "Gig"), "120");
    // The main library's settings sit under a name of their own instead of an empty one. The path
    // is setting, then library or playlist, then song title.
    EXPECT_EQ(book->snapshot()
                  .playerPersistence.value(kTempo)
                  .toMap()
                  .value("ZVB_MAIN_ZORVIB_LIBRARY")
                  .toMap()
                  .value("Autumn"),
              "160");
    // No value means removal, and only for the playlist named. The main library's 160 must
    // survive, since the rename below moves it to the new title.
    book->setPlayerSetting(kTempo, std::nullopt, "Autumn", "Gig");
    EXPECT_EQ(book->playerSetting(kTempo, "Autumn", "Gig"), std::nullopt);
    book->renamePlayerSettings("Autumn", kTempo, "Autumn Leaves");
    EXPECT_EQ(book->playerSetting(kTempo, "Autumn Leaves", ""), "160");
    EXPECT_EQ(book->playerSetting(kTempo, "Autumn", ""), std::nullopt);
}

TEST_F(SettingsTest, CopyingSettingsToAPlaylist) {
    book->setPlayerSetting(kTempo, "140", "Autumn", "Gig");
    book->setPlayerSetting(kStyle, "Rock", "Autumn", "Jam");
    book->setTransposition("Autumn", "Jam", 4, 7);
    // Gig has a tempo and no style or key: tempo copied, style removed, key kept.
    book->copySettings("Autumn", "Gig", "Jam");
    EXPECT_EQ(book->playerSetting(kTempo, "Autumn", "Jam"), "140");
    EXPECT_EQ(book->playerSetting(kStyle, "Autumn", "Jam"), std::nullopt);
    EXPECT_EQ(book->transposition("Autumn", "Jam"), 4);
    // From the main library too.
    book->setTransposition("Autumn", "", 2, 7);
    book->copySettings("Autumn", "", "Jam");
    // A key that the source does have replaces the target's: 4 becomes 2.
    EXPECT_EQ(book->transposition("Autumn", "Jam"), 2);
}

TEST_F(SettingsTest, RemovingFromOnePlaylistKeepsTheOthers) {
    // Three different keys for one title, so a removal that touched the wrong place would show in
    // the checks at the end.
    book->setTransposition("Autumn", "Gig", 1, 7);
    book->setTransposition("Autumn", "Jam", 2, 7);
    book->setTransposition("Autumn", "", 3, 7);
    book->setPlayerSetting(kTempo, "100", "Autumn", "Jam");
    ASSERT_TRUE(book->removeSongFromPlaylist("Jam", "Autumn"));
    EXPECT_EQ(book->playlist("Jam"), QStringList());
    EXPECT_EQ(book->transposition("Autumn", "Jam"), std::nullopt);
    EXPECT_EQ(book->playerSetting(kTempo, "Autumn", "Jam"), std::nullopt);
    EXPECT_EQ(book->transposition("Autumn", "Gig"), 1);
    EXPECT_EQ(book->transposition("Autumn", ""), 3);
}

TEST_F(SettingsTest, AddingToAPlaylistTakesTheMainLibrarySettings) {
    // Key 0 is a real choice, different from the song's own 5. Code that took zero for "nothing
    // chosen" would lose it on the way to Jam.
    book->setTransposition("Bossa", "", 0, 5);
    book->setPlayerSetting(kTempo, "130", "Bossa", "");
    ASSERT_TRUE(book->addSongToPlaylist("Jam", "Bossa"));
    EXPECT_EQ(book->playlist("Jam"), (QStringList{"Autumn", "Bossa"}));
    EXPECT_EQ(book->transposition("Bossa", "Jam"), 0);
    EXPECT_EQ(book->playerSetting(kTempo, "Bossa", "Jam"), "130");
    // An unknown playlist or an unknown song is refused with false.
    EXPECT_FALSE(book->addSongToPlaylist("Nowhere", "Bossa"));
    EXPECT_FALSE(book->addSongToPlaylist("Jam", "Unknown"));
}

TEST_F(SettingsTest, ChordDiagramChoices) {
    book->setChordDiagram(kGuitar, 2, "C7", "Autumn");
    EXPECT_EQ(book->chordDiagram(kGuitar, "C7", "Autumn"), 2);
    // A choice of -1 stores nothing for the chord, but the song still gets an empty map.
    book->setChordDiagram(kGuitar, -1, "F7", "Bossa");
    EXPECT_EQ(book->snapshot().chordDiagrams.value(kGuitar).toMap().value("Bossa"),
              QVariant(QVariantMap()));
    book->renameAllChordDiagrams("Autumn", "Autumn Leaves");
    EXPECT_EQ(book->chordDiagram(kGuitar, "C7", "Autumn Leaves"), 2);
    EXPECT_EQ(book->chordDiagram(kGuitar, "C7", "Autumn"), std::nullopt);
    const QVariantMap before = book->snapshot().chordDiagrams;
    // Renaming a title without choices must leave the maps equal, with no empty entry made for the
    // new name.
    book->renameAllChordDiagrams("Nothing", "Something");
    EXPECT_EQ(book->snapshot().chordDiagrams, before);
    book->removeAllChordDiagrams("Autumn Leaves");
    EXPECT_EQ(book->chordDiagram(kGuitar, "C7", "Autumn Leaves"), std::nullopt);
}

// A stored choice is a number the views index lists with: anything else, or a number
// no int holds, is no choice (read as-is it would pick entry 0, or a truncated one).
TEST(ChordDiagramStore, ReadsOnlyWholeNumbersAsChoices) {
    LibraryData data;
    // C is text without a number, which a plain toInt() turns into 0. D is 4294967297, whose low
    // 32 bits are 1, so narrowing it to int would pick entry 1. B shows that a number stored as
    // text still counts.
    const QVariantMap forSong{{"A", 3},
                              {"B", "2"},
                              {"C", "abc"},
                              {"D", QVariant::fromValue((qint64(1) << 32) + 1)},
                              {"E", QVariantList{1}}};
    data.chordDiagrams.insert(kGuitar, QVariantMap{{"Song", forSong}});
    EXPECT_EQ(settings::chordDiagram(data, kGuitar, "A", "Song"), 3);
    EXPECT_EQ(settings::chordDiagram(data, kGuitar, "B", "Song"), 2);
    EXPECT_EQ(settings::chordDiagram(data, kGuitar, "C", "Song"), std::nullopt);
    EXPECT_EQ(settings::chordDiagram(data, kGuitar, "D", "Song"), std::nullopt);
    EXPECT_EQ(settings::chordDiagram(data, kGuitar, "E", "Song"), std::nullopt);
    EXPECT_EQ(settings::chordDiagram(data, kGuitar, "Z", "Song"), std::nullopt);
}

}  // namespace
}  // namespace library
