/*
 * Checks the settings reset and the erasing of all content by filling a store with values that
 * differ from the reset state, running the routine and comparing what is left. Three tables give
 * the keys a reset writes, removes and keeps; one helper fills the store from them, and another
 * builds the expected map from the written and kept ones, so a removed key that survives shows up
 * as one key too many. Two of the tests also reopen the store, so that the result is read from
 * what was written. The erase test fills a song book as well and builds a second one afterwards,
 * as a new start would.
 */
#include <QDir>
#include <QVariantList>

#include <gtest/gtest.h>

#include "foundation/defaults.h"
#include "library/song_book.h"
#include "settings_world.h"
#include "ui/more/settings_routines.h"

namespace ui::more {
namespace {

using testing::kTestColors;
using testing::SettingsWorld;

// What a reset writes.
const QVariantMap& resetValues() {
    // The number types are part of the expectation. expectResetState() compares type ids too, so a
    // plain 0 or 1 here, which is an int, would not match a stored 64-bit integer or double.
    static const QVariantMap values = {
        {"SONG_VIEW_FONT", qint64(0)},    {"COLORS", kTestColors},
        {"HIGHIGHTING_COLOR", "Yellow"},  {"AIRTURN_PEDAL_1", "BACK"},
        {"AIRTURN_PEDAL_2", "__STOP__"},  {"AIRTURN_PEDAL_3", "NEXT"},
        {"AIRTURN_PEDAL_4", "__PLAY__"},  {"TRANSPOSITION_PREFERENCE", "C"},
        {"PEDAL_KEY_1", "PgUp"},          {"PEDAL_KEY_2", "PgDown"},
        {"PEDAL_KEY_3", "Left"},          {"PEDAL_KEY_4", "Right"},
        {"SHOW_PLAYBACK_LOCATION", true}, {"COUNT_IN_VOLUME", 1.0},
        {"COUNT_IN_BARS", qint64(2)},     {"PREFS_BACKGROUND_AUDIO", true},
        {"PLAYER_PIANO_VOLUME", 1.0},     {"PLAYER_BASS_VOLUME", 1.0},
        {"PLAYER_DRUMS_VOLUME", 1.0},     {"PLAYER_FX", -2000.0},
        {"KEYBOARD_CLICKS", true},        {"KEYBOARD_CLICK_VOLUME", 0.5},
    };
    return values;
}

// Keys that must have no stored value after a reset. expectResetState() does not read this list:
// the keys are simply missing from its expected map, so one that is left over breaks the
// comparison of the key lists. A key that gets a reset value belongs in resetValues() instead.
const QStringList& resetRemoves() {
    static const QStringList keys = {"GUITAR_CHORDS_LEFT_HANDED",
                                     "PLAYER_GUITAR_CHORDS",
                                     "PLAYER_PIANO_CHORDS",
                                     "PLAYER_PIANO_CHORDS_TWO_HANDS",
                                     "PLAYER_CHORD_SCALES",
                                     "ZVB_CHORD_SCALES_CLEF",
                                     "USE_M_FOR_MINOR",
                                     "NIGHT_MODE",
                                     "HIGHLIGHT_REHEARSAL_SYMBOLS",
                                     "AirTurnEnabled",
                                     "MIXER_CLICK_1_PERSISTENCE",
                                     "MIXER_CLICK_2_PERSISTENCE",
                                     "PREFS_PLAYER_PRACTICE_SPEED",
                                     "PREFS_PLAYER_PRACTICE_KEYS",
                                     "ZVB_DID_SHOW_CHORD_SCALES_WARNING",
                                     "PLAYLIST_REMOVED_SONGS_TO_TRASH",
                                     "LOW_CPU_MODE",
                                     "DEFAULT_IPAD_TO_FULL_SCREEN"};
    return keys;
}

// Settings a reset must not touch: the table's kept keys, the library's own and one
// of another screen.
const QVariantMap& resetKeeps() {
    // These are written as they stand before the reset and must come back with the same value and
    // type. The nested list and map show that container values survive as well.
    static const QVariantMap values = {
        {"PLAYER_UKULELE_CHORDS", true},
        {"LAST_USED_CHORD_DIAGRAM", "scales"},
        {"RECORDING_VOLUME", 0.5},
        {"PERSISTENCE_SONG_SORTING", qint64(2)},
        {"VERSION", "5.2"},
        {"FIRST_RUN_V5_IOS", "DONE"},
        {"PLAYLIST_NAMES", QVariantList{"Gig"}},
        {"LAST_IMPORTED_SONGS", QVariantList{"Blue Bossa"}},
        {"ZVB_PLAYER_PERSISTENCE", QVariantMap{{"ZVB_PLAYER_PERSISTENCE_TEMPO", QVariantMap{}}}},
        {"FORUM_USER_NAME", "someone"},
    };
    return values;
}

// Every key of the reset set to something other than its reset value.
void storeUserChoices(foundation::Defaults& defaults, const testing::CatalogueKeys& parts) {
    // The replacement is chosen by the type of the reset value, so the stored type stays plausible
    // and only the value is wrong. It works as long as no reset value equals its replacement: the
    // booleans in the table are all true, no double is 0.25 and no integer is 7. A new entry that
    // is false would need another choice here, or the test could not tell a reset from doing
    // nothing.
    for (auto it = resetValues().cbegin(); it != resetValues().cend(); ++it) {
        const QVariant value = it.value();
        QVariant other = value.typeId() == QMetaType::Bool     ? QVariant(false)
                         : value.typeId() == QMetaType::Double ? QVariant(0.25)
                         : value.typeId() == QMetaType::QString
                             ? QVariant(QStringLiteral("color-white-0 0 0 1"))
                             : QVariant(qint64(7));
        // A failed assertion leaves only this helper, not the test that called it, so the test
        // goes on with a partly filled store.
        ASSERT_TRUE(defaults.setObject(it.key(), other).ok());
    }
    // The value is of no importance here, even for keys that normally hold a boolean; the key only
    // has to exist so that its removal can be seen.
    for (const QString& key : resetRemoves()) {
        defaults.setInteger(key, 1);
    }
    for (auto it = resetKeeps().cbegin(); it != resetKeeps().cend(); ++it) {
        ASSERT_TRUE(defaults.setObject(it.key(), it.value()).ok());
    }
    // The part choices come from the catalogue and are in none of the three tables, so after a
    // reset they have to be gone like the keys of resetRemoves().
    for (const QString& key : parts.instruments) {
        defaults.setInteger(key, 101);
    }
    for (const QString& key : parts.embellishments) {
        defaults.setString(key, "NO");
    }
}

// Compares the whole store, not just chosen keys: 22 reset values and 10 kept ones make 32 keys,
// and a key too many or too few fails. QMap returns its keys sorted, so the two lists can be
// compared directly.
void expectResetState(const QVariantMap& stored) {
    QVariantMap expected = resetValues();
    // On a shared key the inserted map wins, so a key listed in both tables would be expected to
    // keep the user's value.
    expected.insert(resetKeeps());
    EXPECT_EQ(stored.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(stored.value(it.key()), it.value());
        // QVariant compares numbers of different types by value, so an integer 1 would pass for
        // 1.0 in the line above; the type id tells them apart.
        EXPECT_EQ(stored.value(it.key()).typeId(), it.value().typeId());
    }
}

TEST(ResetAllSettings, LeavesExactlyTheResetValuesAndTheKeptKeys) {
    SettingsWorld world;
    const testing::CatalogueKeys parts = testing::catalogueKeys();
    storeUserChoices(world.defaults(), parts);

    ASSERT_TRUE(resetAllSettings(world.defaults(), world.environment()).ok());
    EXPECT_EQ(world.pedalSwitchOffs(), 1);
    world.reopen();  // what was written, not only what is in memory
    // Every instrument and embellishment choice of the catalogue is gone with the rest.
    expectResetState(world.defaults().storedValues());
    // A reset keeps "TRANSPOSITION_PREFERENCE" and the upgrade mark, so the next start
    // neither repeats the first launch nor the upgrade.
    const QVariantMap before = world.defaults().storedValues();
    // The launch has to return the same map as the one read just before it, so a default written
    // again or a key added at the start fails here.
    EXPECT_EQ(world.launch(), before);
}

// Both resets get the local env, changed step by step: first with a catalogue entry for a style
// that names no known class, then with no styles at all. Each must still report success.
TEST(ResetAllSettings, StylesWithoutAClassAreSkipped) {
    SettingsWorld world;
    SettingsEnvironment env = world.environment();
    env.catalogue.insert("Polka", {"Nowhere"});
    world.defaults().setInteger("JazzMediumSwingBass", 301);
    ASSERT_TRUE(resetAllSettings(world.defaults(), env).ok());
    EXPECT_FALSE(world.defaults().hasStoredValue("JazzMediumSwingBass"));

    // Without styles the rest of the reset still happens.
    env.styles = nullptr;
    // Stored again because the first reset removed it; the second run thus starts with both a part
    // choice and an ordinary setting in place.
    world.defaults().setInteger("JazzMediumSwingBass", 301);
    world.defaults().setBool("NIGHT_MODE", true);
    ASSERT_TRUE(resetAllSettings(world.defaults(), env).ok());
    EXPECT_FALSE(world.defaults().hasStoredValue("NIGHT_MODE"));
}

class EraseAllContent : public ::testing::Test {
protected:
    // The first book, the seeding call and the second book all take this path, so they work on the
    // same folder.
    QString documents() const { return world.folder() + "/Documents"; }

    // GoogleTest builds a new fixture object for each test, so each one starts with its own store
    // and folder.
    SettingsWorld world;
};

TEST_F(EraseAllContent, EmptiesTheLibraryAndResetsTheSettings) {
    const testing::CatalogueKeys parts = testing::catalogueKeys();
    storeUserChoices(world.defaults(), parts);
    for (const char* key : {"PLAYLIST_NAMES", "LAST_IMPORTED_SONGS", "ZVB_PLAYER_PERSISTENCE"}) {
        world.defaults().removeObject(key);  // the library writes its own keys here
    }
    {
        // The book lives only inside this block. It is gone before world.reopen() below, and the
        // second book is built from the reopened store and the folder alone.
        library::SongBook book(world.defaults(), documents());
        for (const char* title : {"Blue Bossa", "Solar", "Nardis"}) {
            ASSERT_TRUE(book.addUserSong(title, "Some Composer", "Medium Swing", "4/4", "C",
                                         "[T44C^7   |F7   Z"));
        }
        book.sortEverything();
        ASSERT_TRUE(book.createPlaylist("Gig"));
        ASSERT_TRUE(book.addSongToPlaylist("Gig", "Solar"));
        // One song stays in the library, one is also in a playlist and one is in the trash, so
        // each of the emptiness checks after the erase has something that had to go.
        ASSERT_TRUE(book.trashSong("Nardis"));
        book.addToRecentList(library::RecentList::LastViewed, "Solar");
        book.addToRecentList(library::RecentList::LastEdited, "Solar");
        book.addToRecentList(library::RecentList::LastImported, "Blue Bossa");
        book.setTransposition("Solar", QString(), 3, 0);
        book.setPlayerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", QString("180"), "Solar", QString());
        book.setChordDiagram("ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR", 2, "C^7", "Solar");
        // Saved before the erase. The checks below then ask both the book's own getters and the
        // keys in the store, so a value left behind in either place is found.
        ASSERT_TRUE(book.savePersistenceData().ok());

        ASSERT_TRUE(eraseAllContent(book, world.defaults(), world.environment()).ok());
        EXPECT_TRUE(book.mainLibrary().isEmpty());
        EXPECT_TRUE(book.userSongTitles().isEmpty());
        EXPECT_TRUE(book.trashedSongs().isEmpty());
        EXPECT_TRUE(book.playlistNames().isEmpty());
        EXPECT_FALSE(book.song("Solar"));
        EXPECT_TRUE(book.recentList(library::RecentList::LastViewed).isEmpty());
        EXPECT_TRUE(book.recentList(library::RecentList::LastEdited).isEmpty());
        // Not emptied by the erase, but a recent list holds only titles of songs the
        // library has, and none is left.
        EXPECT_TRUE(book.recentList(library::RecentList::LastImported).isEmpty());
        EXPECT_EQ(world.defaults().arrayForKey("LAST_IMPORTED_SONGS"), QVariantList());
        EXPECT_FALSE(book.transposition("Solar", QString()));
        EXPECT_FALSE(book.playerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", "Solar", QString()));
        EXPECT_FALSE(book.chordDiagram("ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR", "C^7", "Solar"));
        EXPECT_FALSE(world.defaults().hasStoredValue("ZVB_PLAYER_PERSISTENCE"));
        EXPECT_FALSE(world.defaults().hasStoredValue("CHORD_DIAGRAMS_PERSISTENCE_DICT"));
        EXPECT_EQ(world.pedalSwitchOffs(), 1);
    }

    // The next start finds the same: an empty library (not seeded again) and the
    // settings at their reset values.
    world.reopen();
    EXPECT_EQ(world.defaults().stringForKey("COLORS"), kTestColors);
    EXPECT_FALSE(world.defaults().hasStoredValue("NIGHT_MODE"));
    EXPECT_EQ(world.defaults().stringForKey("VERSION"), QStringLiteral("5.2"));
    // Tried before the second book is built, so the check for an empty library comes after the
    // step that could have put songs back.
    EXPECT_FALSE(library::SongBook::seedExercisesIfMissing(documents()));
    library::SongBook reopened(world.defaults(), documents());
    EXPECT_TRUE(reopened.mainLibrary().isEmpty());
    EXPECT_TRUE(reopened.playlistNames().isEmpty());
    EXPECT_TRUE(reopened.recentList(library::RecentList::LastImported).isEmpty());
}

}  // namespace
}  // namespace ui::more
