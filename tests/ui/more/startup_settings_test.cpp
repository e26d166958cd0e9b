/*
 * Runs the start-up settings routine on stores in a scratch folder and checks what the next start
 * would read from the file. The tests cover a first launch on an empty, littered or unreadable
 * store, later launches that must leave the user's choices alone, the one-time upgrade step, the
 * repairs made at each start, and a store that cannot be written. Most go through
 * SettingsWorld::launch(), which runs the routine, reopens the store and returns its values.
 * Stores meant to count as already launched hold a TRANSPOSITION_PREFERENCE; those meant to get a
 * first launch have none.
 */
#include <QDir>
#include <QFile>
#include <QVariantList>

#include <gtest/gtest.h>

#include "foundation/defaults.h"
#include "settings_world.h"
#include "ui/more/settings_routines.h"

namespace ui::more {
namespace {

using testing::kTestColors;
using testing::SettingsWorld;

// What a first start leaves in an empty store, and how each value is stored.
const QVariantMap& firstStartValues() {
    // Only keys that a first launch writes appear here, since keeping or removing a key leaves
    // nothing behind in an empty store. The qint64 and double literals are deliberate in effect:
    // expectSameValues() compares types too, so a plain int would fail.
    static const QVariantMap values = {
        {"SONG_VIEW_FONT", qint64(0)},
        {"COLORS", kTestColors},
        {"SHOW_PLAYBACK_LOCATION", true},
        {"HIGHIGHTING_COLOR", "Yellow"},
        {"TRANSPOSITION_PREFERENCE", "C"},
        {"COUNT_IN_VOLUME", 1.0},
        {"COUNT_IN_BARS", qint64(2)},
        {"PLAYER_PIANO_VOLUME", 1.0},
        {"PLAYER_BASS_VOLUME", 1.0},
        {"PLAYER_DRUMS_VOLUME", 1.0},
        {"PLAYER_FX", -2000.0},
        {"PREFS_BACKGROUND_AUDIO", true},
        {"AIRTURN_PEDAL_1", "BACK"},
        {"AIRTURN_PEDAL_2", "__STOP__"},
        {"AIRTURN_PEDAL_3", "NEXT"},
        {"AIRTURN_PEDAL_4", "__PLAY__"},
        {"PEDAL_KEY_1", "PgUp"},
        {"PEDAL_KEY_2", "PgDown"},
        {"PEDAL_KEY_3", "Left"},
        {"PEDAL_KEY_4", "Right"},
        {"KEYBOARD_CLICKS", true},
        {"KEYBOARD_CLICK_VOLUME", 0.5},
        {"FIRST_RUN_V5_IOS", "DONE"},
    };
    return values;
}

// The key lists come out of QMap sorted, so comparing them catches both missing and surplus keys
// whatever the order of writing. The loop then checks value and type separately, because QVariant
// finds an integer 2 equal to a double 2.0 and a change of stored type would otherwise go unseen.
void expectSameValues(const QVariantMap& actual, const QVariantMap& expected) {
    EXPECT_EQ(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(actual.value(it.key()), it.value());
        EXPECT_EQ(actual.value(it.key()).typeId(), it.value().typeId());
    }
}

TEST(StartupSettings, FreshStoreGetsExactlyTheFirstLaunchValues) {
    SettingsWorld world;
    expectSameValues(world.launch(), firstStartValues());
    // A start-up must not switch the pedal off, not even on a first launch.
    EXPECT_EQ(world.pedalSwitchOffs(), 0);
}

TEST(StartupSettings, LaterLaunchesKeepTheUsersChoicesAndWriteNothing) {
    SettingsWorld world;
    world.launch();
    // Picked so that a repeated first launch would show: it would remove NIGHT_MODE and the bass
    // part's key and set COUNT_IN_BARS back to 2. The volume 0.0 is a choice like any other, and
    // the colour text has the prefix that the start-up repair looks for.
    const QVariantMap choices = {
        {"TRANSPOSITION_PREFERENCE", "Bb"}, {"COLORS", "color-white-0.1 0.2 0.3 1"},
        {"HIGHIGHTING_COLOR", "Red"},       {"COUNT_IN_BARS", qint64(1)},
        {"COUNT_IN_VOLUME", 0.0},           {"NIGHT_MODE", true},
        {"SONG_VIEW_FONT", qint64(3)},      {"JazzMediumSwingBass", qint64(302)},
    };
    for (auto it = choices.cbegin(); it != choices.cend(); ++it) {
        ASSERT_TRUE(world.defaults().setObject(it.key(), it.value()).ok());
    }
    // Brings the choices to the file, which the reopened store reads and the test then deletes.
    ASSERT_TRUE(world.defaults().synchronize().ok());
    world.reopen();
    const QVariantMap before = world.defaults().storedValues();
    // Makes sure the choices survived the reopening; otherwise the comparison at the end could
    // hold for a store that had lost them.
    ASSERT_EQ(before.value("COLORS"), choices.value("COLORS"));
    // With the file gone, any write would bring it back.
    ASSERT_TRUE(QFile::remove(world.storeFile()));

    // Called directly and not through launch(), which would reopen the store from the file that
    // has just been removed and so lose the values to compare.
    EXPECT_TRUE(runStartupSettings(world.defaults(), world.environment()).ok());
    EXPECT_FALSE(QFile::exists(world.storeFile()));
    EXPECT_EQ(world.defaults().storedValues(), before);
}

TEST(StartupSettings, FirstLaunchClearsLeftoversButKeepsWhatItDoesNotOwn) {
    SettingsWorld world;
    const testing::CatalogueKeys parts = testing::catalogueKeys();
    // An empty catalogue would leave the two loops below with nothing to plant, and the clearing
    // of part keys would go untested.
    ASSERT_FALSE(parts.instruments.isEmpty());
    EXPECT_TRUE(parts.instruments.contains("JazzMediumSwingBass"));
    for (const QString& key : parts.instruments) {
        world.defaults().setInteger(key, 101);
    }
    for (const QString& key : parts.embellishments) {
        world.defaults().setString(key, "YES");
    }
    // These are the single keys whose first-launch action is removal. All are planted as true,
    // even the two mixer keys that the table types as numbers, so removal must not depend on the
    // stored type.
    const QStringList cleared = {"USE_M_FOR_MINOR",           "NIGHT_MODE",
                                 "GUITAR_CHORDS_LEFT_HANDED", "PLAYER_GUITAR_CHORDS",
                                 "PLAYER_PIANO_CHORDS",       "PLAYER_PIANO_CHORDS_TWO_HANDS",
                                 "PLAYER_CHORD_SCALES",       "ZVB_CHORD_SCALES_CLEF",
                                 "MIXER_CLICK_1_PERSISTENCE", "MIXER_CLICK_2_PERSISTENCE"};
    for (const QString& key : cleared) {
        world.defaults().setBool(key, true);
    }
    // Keys whose first-launch action is to keep them, together with PLAYLIST_NAMES, which is not
    // in the expected settings table at all.
    const QVariantMap untouched = {
        {"HIGHLIGHT_REHEARSAL_SYMBOLS", true},
        {"PLAYER_UKULELE_CHORDS", true},
        {"LOW_CPU_MODE", true},
        {"AirTurnEnabled", true},
        {"VERSION", "5.2"},
        {"PREFS_PLAYER_PRACTICE_SPEED", qint64(4)},
        {"RECORDING_VOLUME", 0.5},
        {"PERSISTENCE_SONG_SORTING", qint64(2)},
        {"PLAYLIST_NAMES", QVariantList{"Gig"}},
    };
    for (auto it = untouched.cbegin(); it != untouched.cend(); ++it) {
        ASSERT_TRUE(world.defaults().setObject(it.key(), it.value()).ok());
    }

    // The instrument keys and the cleared keys are left out on purpose of this map, so the
    // comparison of key lists fails if even one of them survives the launch.
    QVariantMap expected = firstStartValues();
    expected.insert(untouched);
    for (const QString& key : parts.embellishments) {
        expected.insert(key, "YES");  // a first launch keeps the embellishment choices
    }
    expectSameValues(world.launch(), expected);
}

TEST(StartupSettings, TheUpgradeStepRunsOnceWhenItsMarkHasNoText) {
    struct Case {
        const char* name;
        QVariantMap stored;
        QVariantMap changed;  // the keys the launch must leave with these values
    };
    // What the upgrade step writes whatever was there before, including its own mark, which stops
    // it from running at the next start.
    const QVariantMap upgraded = {{"COLORS", kTestColors},
                                  {"HIGHIGHTING_COLOR", "Yellow"},
                                  {"COUNT_IN_BARS", qint64(2)},
                                  {"FIRST_RUN_V5_IOS", "DONE"}};
    const QVariantMap earlierChoices = {{"TRANSPOSITION_PREFERENCE", "Eb"},
                                        {"COLORS", "color-white-0.1 0.2 0.3 1"},
                                        {"HIGHIGHTING_COLOR", "Red"},
                                        {"COUNT_IN_BARS", qint64(3)}};
    // Takes the first map by value, so the shared maps stay unchanged, and on a shared key the
    // second map wins: adding a mark to earlierChoices gives five entries and leaves the original
    // with four.
    auto with = [](QVariantMap map, const QVariantMap& more) {
        map.insert(more);
        return map;
    };
    // The step depends on whether the mark can be read as text. A list cannot, so the upgrade runs
    // and puts "DONE" in its place; the number 1 reads as "1", so the choices and the mark itself
    // stay as they were.
    const Case cases[] = {
        {"the old transposition 123 becomes C",
         {{"TRANSPOSITION_PREFERENCE", "123"}},
         with(upgraded, {{"TRANSPOSITION_PREFERENCE", "C"}})},
        {"earlier colour and count-in choices are replaced, the transposition stays",
         earlierChoices, with(upgraded, {{"TRANSPOSITION_PREFERENCE", "Eb"}})},
        {"a mark that is no text counts as missing",
         with(earlierChoices, {{"FIRST_RUN_V5_IOS", QVariantList{"DONE"}}}),
         with(upgraded, {{"TRANSPOSITION_PREFERENCE", "Eb"}})},
        {"the mark present: nothing changes", with(earlierChoices, {{"FIRST_RUN_V5_IOS", "DONE"}}),
         with(earlierChoices, {{"FIRST_RUN_V5_IOS", "DONE"}})},
        {"a numeric mark reads as text", with(earlierChoices, {{"FIRST_RUN_V5_IOS", qint64(1)}}),
         with(earlierChoices, {{"FIRST_RUN_V5_IOS", qint64(1)}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsWorld world;
        // A first launch would set this to 0, so the 4 found afterwards also shows that none took
        // place.
        world.defaults().setInteger("SONG_VIEW_FONT", 4);  // not the upgrade's to touch
        for (auto it = c.stored.cbegin(); it != c.stored.cend(); ++it) {
            ASSERT_TRUE(world.defaults().setObject(it.key(), it.value()).ok());
        }
        const QVariantMap after = world.launch();
        // Only the listed keys are checked, since a start may add others, such as a
        // COUNT_IN_VOLUME of 1.0 when there is none.
        for (auto it = c.changed.cbegin(); it != c.changed.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_EQ(after.value(it.key()), it.value());
        }
        EXPECT_EQ(after.value("SONG_VIEW_FONT"), QVariant(qint64(4)));
        EXPECT_FALSE(after.contains("PREFS_BACKGROUND_AUDIO"));  // no first launch
    }
}

TEST(StartupSettings, RepairsColoursAndCountInVolumeAtEveryStart) {
    struct Case {
        const char* name;
        QVariant colors;  // invalid: absent
        QVariant expectedColors;
        QVariant volume;
        QVariant expectedVolume;
    };
    const QVariant none;
    // The colour test is on the prefix "color-" alone and is case-sensitive: "Color-..." is
    // replaced, while "color-nonsense" and even the bare prefix stay. The volume is filled in only
    // when absent, so a stored 0.0 remains silent and does not become 1.0.
    const Case cases[] = {
        {"both absent", none, kTestColors, none, 1.0},
        {"empty colours", "", kTestColors, 0.25, 0.25},
        {"no prefix", "white-0.1 0.2 0.3 1", kTestColors, 0.0, 0.0},
        {"prefix in other case", "Color-0.1 0.2 0.3 1", kTestColors, 1.0, 1.0},
        {"a number", qint64(17), kTestColors, none, 1.0},
        {"a list", QVariantList{"color-"}, kTestColors, none, 1.0},
        {"white text kept", "color-white-0.1 0.2 0.3 1", "color-white-0.1 0.2 0.3 1", none, 1.0},
        {"any text after the prefix kept", "color-nonsense", "color-nonsense", none, 1.0},
        {"the bare prefix kept", "color-", "color-", none, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsWorld world;
        // These two values keep the first launch and the upgrade step from running; either would
        // write COLORS itself and hide what the repair does.
        world.defaults().setString("TRANSPOSITION_PREFERENCE", "C");
        world.defaults().setString("FIRST_RUN_V5_IOS", "DONE");
        if (c.colors.isValid()) {
            ASSERT_TRUE(world.defaults().setObject("COLORS", c.colors).ok());
        }
        if (c.volume.isValid()) {
            ASSERT_TRUE(world.defaults().setObject("COUNT_IN_VOLUME", c.volume).ok());
        }
        const QVariantMap after = world.launch();
        EXPECT_EQ(after.value("COLORS"), c.expectedColors);
        EXPECT_EQ(after.value("COUNT_IN_VOLUME"), c.expectedVolume);
        // The two values set above plus COLORS and COUNT_IN_VOLUME: the repair must add nothing
        // else.
        EXPECT_EQ(after.size(), 4);
    }
}

TEST(StartupSettings, AnUnreadableStoreIsKeptAsideAndTheStartGoesOn) {
    SettingsWorld world;
    {
        // The inner block closes the file at its end, so the broken text is on disk before the
        // store is opened again.
        QFile file(world.storeFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<plist><dict><key>COLORS</key>");
    }
    // The world opened its store before the file existed, so it has to be reopened to meet the
    // damaged one.
    world.reopen();
    expectSameValues(world.launch(), firstStartValues());
    const QStringList aside =
        QDir(world.folder()).entryList({"defaults.plist.corrupt-*"}, QDir::Files);
    // launch() opens the store once more after writing it, so a single set-aside copy also shows
    // that the new file was readable.
    EXPECT_EQ(aside.size(), 1);
}

TEST(StartupSettings, AFailedWriteIsReported) {
    SettingsWorld world;
    // The store's folder is a file, so nothing can be written there.
    QFile blocker(world.folder() + "/blocked");
    // Opening for writing creates the file, which then stands where the path below needs a folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    foundation::Defaults defaults(world.folder() + "/blocked/defaults.plist");
    // launch() would not do here, as it expects the routine to succeed and works on the world's
    // own store.
    const foundation::Status status = runStartupSettings(defaults, world.environment());
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().key, QStringLiteral("error.defaults.unwritable"));
    // The values remain readable in memory although the write failed, so the program can carry on
    // with its defaults for this run.
    EXPECT_EQ(defaults.stringForKey("TRANSPOSITION_PREFERENCE"), QStringLiteral("C"));
}

}  // namespace
}  // namespace ui::more
