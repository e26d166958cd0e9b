/*
 * Checks the settings table served by SettingsDefaults against a second copy typed by hand, so a
 * change to a key, its type, its position or its first-launch and reset actions has to be made in
 * both places. Small factory functions build the expected actions, expectedRows() lists them in
 * table order, and describe() turns an action into text for failure messages. Further tests feed
 * JSON straight to the parser, to see which tables it refuses and which QVariant type a stored
 * value gets. The last two tie the defaults to other modules: the player's registered values and
 * the palette's chart background.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "chart/chart_colors.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/settings_defaults.h"
#include "player/player_settings.h"
#include "settings_world.h"
#include "ui/kit/style_kit_ios.h"

namespace ui::more {
namespace {

using foundation::SettingAction;
using foundation::SettingScope;
using foundation::SettingsDefaults;
using foundation::SettingsRow;
using foundation::SettingType;
using Kind = SettingAction::Kind;

SettingAction kept() {
    return {Kind::Keep, {}};
}
SettingAction removed() {
    return {Kind::Remove, {}};
}
// Carries no value of its own: the colour text is supplied at run time by the settings
// environment, so the table only marks where it belongs.
SettingAction colours() {
    return {Kind::StoreDefaultColors, {}};
}
SettingAction upgrade() {
    return {Kind::UpgradeStep, {}};
}
// The other value helpers go through here, and the C++ type they pass decides the QVariant type,
// which the table test checks as well as the value.
SettingAction store(const QVariant& value) {
    return {Kind::Store, value};
}
SettingAction yes() {
    return store(true);
}
// Takes qint64 so that the variant holds a LongLong, the type the parser gives to integer rows; a
// plain int would make a variant of another type.
SettingAction integer(qint64 value) {
    return store(value);
}
SettingAction real(double value) {
    return store(value);
}
SettingAction text(const char* value) {
    return store(QString::fromLatin1(value));
}

// One line of the hand-typed table. The scope comes last and defaults to Key, so only the rows
// that stand for a family of style parts have to name it.
struct ExpectedRow {
    const char* key;
    SettingType type;
    SettingAction firstLaunch;
    SettingAction reset;
    SettingScope scope = SettingScope::Key;
};

using T = SettingType;

// Every settings key, typed in by hand: type, first launch, reset.
const std::vector<ExpectedRow>& expectedRows() {
    // The order matters, because the test pairs these rows with the real table by index. Keys in
    // angle brackets are placeholders for part class names and are never stored literally. A row
    // may treat the two occasions differently: LOW_CPU_MODE survives a first launch but is removed
    // by a reset.
    static const std::vector<ExpectedRow> rows = {
        {"SONG_VIEW_FONT", T::Integer, integer(0), integer(0)},
        {"PLAYER_PIANO_CHORDS_TWO_HANDS", T::Bool, removed(), removed()},
        {"GUITAR_CHORDS_LEFT_HANDED", T::Bool, removed(), removed()},
        {"COLORS", T::String, colours(), colours()},
        {"NIGHT_MODE", T::Bool, removed(), removed()},
        {"USE_M_FOR_MINOR", T::Bool, removed(), removed()},
        {"SHOW_PLAYBACK_LOCATION", T::Bool, yes(), yes()},
        {"HIGHIGHTING_COLOR", T::String, text("Yellow"), text("Yellow")},
        {"HIGHLIGHT_REHEARSAL_SYMBOLS", T::Bool, kept(), removed()},
        {"TRANSPOSITION_PREFERENCE", T::String, text("C"), text("C")},
        {"PLAYER_GUITAR_CHORDS", T::Bool, removed(), removed()},
        {"PLAYER_PIANO_CHORDS", T::Bool, removed(), removed()},
        {"PLAYER_UKULELE_CHORDS", T::Bool, kept(), kept()},
        {"PLAYER_CHORD_SCALES", T::Bool, removed(), removed()},
        {"ZVB_CHORD_SCALES_CLEF", T::Bool, removed(), removed()},
        {"ZVB_DID_SHOW_CHORD_SCALES_WARNING", T::Bool, kept(), removed()},
        {"LAST_USED_CHORD_DIAGRAM", T::String, kept(), kept()},
        {"COUNT_IN_VOLUME", T::Float, real(1.0), real(1.0)},
        {"COUNT_IN_BARS", T::Integer, integer(2), integer(2)},
        {"PLAYER_PIANO_VOLUME", T::Float, real(1.0), real(1.0)},
        {"PLAYER_BASS_VOLUME", T::Float, real(1.0), real(1.0)},
        {"PLAYER_DRUMS_VOLUME", T::Float, real(1.0), real(1.0)},
        {"PLAYER_FX", T::Float, real(-2000.0), real(-2000.0)},
        {"MIXER_CLICK_1_PERSISTENCE", T::Number, removed(), removed()},
        {"MIXER_CLICK_2_PERSISTENCE", T::Number, removed(), removed()},
        {"PREFS_PLAYER_PRACTICE_SPEED", T::Number, kept(), removed()},
        {"PREFS_PLAYER_PRACTICE_KEYS", T::Number, kept(), removed()},
        {"RECORDING_VOLUME", T::Float, kept(), kept()},
        {"<style part class>", T::Number, removed(), removed(), SettingScope::StyleParts},
        {"<harmony part class>EMBELLISH_HARMONIES", T::String, kept(), removed(),
         SettingScope::HarmonyParts},
        {"PREFS_BACKGROUND_AUDIO", T::Bool, yes(), yes()},
        {"LOW_CPU_MODE", T::Bool, kept(), removed()},
        {"DEFAULT_IPAD_TO_FULL_SCREEN", T::Bool, kept(), removed()},
        {"AIRTURN_PEDAL_1", T::String, text("BACK"), text("BACK")},
        {"AIRTURN_PEDAL_2", T::String, text("__STOP__"), text("__STOP__")},
        {"AIRTURN_PEDAL_3", T::String, text("NEXT"), text("NEXT")},
        {"AIRTURN_PEDAL_4", T::String, text("__PLAY__"), text("__PLAY__")},
        {"PEDAL_KEY_1", T::String, text("PgUp"), text("PgUp")},
        {"PEDAL_KEY_2", T::String, text("PgDown"), text("PgDown")},
        {"PEDAL_KEY_3", T::String, text("Left"), text("Left")},
        {"PEDAL_KEY_4", T::String, text("Right"), text("Right")},
        {"AirTurnEnabled", T::Bool, kept(), removed()},
        {"KEYBOARD_CLICKS", T::Bool, yes(), yes()},
        {"KEYBOARD_CLICK_VOLUME", T::Float, real(0.5), real(0.5)},
        {"PLAYLIST_REMOVED_SONGS_TO_TRASH", T::Bool, kept(), removed()},
        {"PERSISTENCE_SONG_SORTING", T::Integer, kept(), kept()},
        {"VERSION", T::String, kept(), kept()},
        {"FIRST_RUN_V5_IOS", T::String, upgrade(), kept()},
    };
    return rows;
}

// Gives, for example, "store 2 (qlonglong)" for integer(2) and "store 1 (double)" for real(1.0).
// The type name matters because QVariant's own comparison treats an integer 1 and a double 1.0 as
// equal.
QString describe(const SettingAction& action) {
    // Indexed by the numeric value of Kind, so the names must stay in the order of that enum, and
    // a new kind needs a name here.
    static const char* const names[] = {"kept", "removed", "store", "default colours",
                                        "upgrade step"};
    QString text = QString::fromLatin1(names[int(action.kind)]);
    if (action.kind == Kind::Store) {
        text += QStringLiteral(" %1 (%2)").arg(action.value.toString(), action.value.typeName());
    }
    return text;
}

TEST(SettingsTable, HoldsEveryKeyWithItsTypeAndBothValuesInOrder) {
    const QList<SettingsRow>& rows = SettingsDefaults::rows();
    // A fatal check, since the loop below uses the same index for both lists and would run past
    // the shorter one.
    ASSERT_EQ(rows.size(), qsizetype(expectedRows().size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ExpectedRow& expected = expectedRows()[size_t(i)];
        const SettingsRow& row = rows[i];
        SCOPED_TRACE(expected.key);
        EXPECT_EQ(row.key, QString::fromLatin1(expected.key));
        EXPECT_EQ(settingTypeName(row.type), settingTypeName(expected.type));
        EXPECT_EQ(row.scope, expected.scope);
        // Compared as texts too, so a failure names the values.
        EXPECT_EQ(describe(row.firstLaunch), describe(expected.firstLaunch));
        EXPECT_EQ(describe(row.reset), describe(expected.reset));
        EXPECT_TRUE(row.firstLaunch == expected.firstLaunch);
        EXPECT_TRUE(row.reset == expected.reset);
        // The group and the writer are not part of the hand-typed copy; a row only has to have
        // some text in both.
        EXPECT_FALSE(row.group.isEmpty());
        EXPECT_FALSE(row.writtenBy.isEmpty());
    }
}

TEST(SettingsTable, FindsSingleKeysAndTheScopedRows) {
    // Fatal, because the next line dereferences the result of the same lookup.
    ASSERT_TRUE(SettingsDefaults::row(QStringLiteral("COUNT_IN_BARS")));
    EXPECT_EQ(SettingsDefaults::row(QStringLiteral("COUNT_IN_BARS"))->reset, integer(2));
    EXPECT_FALSE(SettingsDefaults::row(QStringLiteral("NO_SUCH_KEY")));
    // A placeholder key must not be found as if it were a real setting; such rows are reached
    // through scopedRow() alone.
    EXPECT_FALSE(SettingsDefaults::row(QStringLiteral("<style part class>")));
    ASSERT_TRUE(SettingsDefaults::scopedRow(SettingScope::HarmonyParts));
    EXPECT_EQ(SettingsDefaults::scopedRow(SettingScope::HarmonyParts)->firstLaunch, kept());
    // Key is the scope of ordinary rows, so it does not single out one row and the lookup has to
    // come back empty.
    EXPECT_FALSE(SettingsDefaults::scopedRow(SettingScope::Key));
}

TEST(SettingsTable, RefusesMalformedTables) {
    struct Case {
        const char* name;
        const char* json;
    };
    // From "no key" on, the rows are well formed except for the one fault in the case's name, so a
    // refusal can be put down to that fault. "upgrade step", for instance, is accepted as a
    // first-launch action of a string key but not as a reset, and a repeated key is refused
    // although both of its rows would be valid alone.
    const Case cases[] = {
        {"not JSON", "{rows: ["},
        {"no rows", R"({"about": "x"})"},
        {"rows not a list", R"({"rows": {}})"},
        {"row not an object", R"({"rows": [3]})"},
        {"no key", R"({"rows": [{"type": "bool", "firstLaunch": "kept", "reset": "kept"}]})"},
        {"unknown type",
         R"({"rows": [{"key": "A", "type": "colour", "firstLaunch": "kept", "reset": "kept"}]})"},
        {"unknown action",
         R"({"rows": [{"key": "A", "type": "bool", "firstLaunch": "kept", "reset": "gone"}]})"},
        {"value of another type",
         R"({"rows": [{"key": "A", "type": "bool", "firstLaunch": {"store": "YES"},
                       "reset": "kept"}]})"},
        {"fractional integer",
         R"({"rows": [{"key": "A", "type": "integer", "firstLaunch": {"store": 1.5},
                       "reset": "kept"}]})"},
        {"store with extra fields",
         R"({"rows": [{"key": "A", "type": "string", "firstLaunch": {"store": "x", "y": 1},
                       "reset": "kept"}]})"},
        {"colours for a bool",
         R"({"rows": [{"key": "A", "type": "bool", "firstLaunch": "default colours",
                       "reset": "kept"}]})"},
        {"reset left to the upgrade step",
         R"({"rows": [{"key": "A", "type": "string", "firstLaunch": "kept",
                       "reset": "upgrade step"}]})"},
        {"unknown scope",
         R"({"rows": [{"key": "A", "type": "bool", "scope": "all", "firstLaunch": "kept",
                       "reset": "kept"}]})"},
        {"key twice",
         R"({"rows": [{"key": "A", "type": "bool", "firstLaunch": "kept", "reset": "kept"},
                      {"key": "A", "type": "bool", "firstLaunch": "removed",
                       "reset": "kept"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = SettingsDefaults::parse(QByteArray(c.json));
        // Fatal, because error() on the next line has a meaning only after a failed parse.
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error().key, QStringLiteral("error.settings_table.invalid"));
    }
    // The message must differ from its key, which shows that the error has a text of its own to
    // present to the user.
    EXPECT_NE(foundation::tr(QStringLiteral("error.settings_table.invalid")),
              QStringLiteral("error.settings_table.invalid"));
}

// JSON has a single number type, so the row's declared type has to decide what is stored: 2 in an
// integer row becomes a LongLong, while the bare 1 in a float row becomes a Double.
TEST(SettingsTable, ReadsEachValueAsItsTypeStoresIt) {
    const auto parsed = SettingsDefaults::parse(QByteArray(R"({"rows": [
        {"key": "I", "type": "integer", "firstLaunch": {"store": 2}, "reset": "kept"},
        {"key": "F", "type": "float", "firstLaunch": {"store": 1}, "reset": "kept"},
        {"key": "B", "type": "bool", "firstLaunch": {"store": false}, "reset": "kept"}]})"));
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed->at(0).firstLaunch.value.typeId(), QMetaType::LongLong);
    EXPECT_EQ(parsed->at(1).firstLaunch.value.typeId(), QMetaType::Double);
    // A stored false is a real value and must not be mistaken for a missing one, which would be an
    // invalid QVariant.
    EXPECT_EQ(parsed->at(2).firstLaunch.value, QVariant(false));
}

// The player registers defaults for some of these keys; a reader that finds no stored
// value must see what a first launch would have written.
TEST(SettingsTable, AgreesWithTheDefaultsOtherModulesRegister) {
    testing::SettingsWorld world;
    player::registerPlayerDefaults(world.defaults());
    // Counts the rows really compared, so that the test cannot pass merely because the loop
    // skipped everything.
    int compared = 0;
    for (const SettingsRow& row : SettingsDefaults::rows()) {
        const auto registration = world.defaults().registration(row.key);
        // Rows that keep or remove a key have no value to hold against a registered default, and
        // keys the player does not register have no counterpart.
        if (!registration || row.firstLaunch.kind != Kind::Store) {
            continue;
        }
        SCOPED_TRACE(row.key.toStdString());
        // Compared as numbers, so an integer on one side and a double on the other still agree
        // when their values do.
        EXPECT_DOUBLE_EQ(registration->defaultValue.toDouble(), row.firstLaunch.value.toDouble());
        // With both actions equal, the registered default also matches what a reset writes.
        EXPECT_EQ(row.firstLaunch, row.reset);
        ++compared;
    }
    EXPECT_GE(compared, 5);  // the three part volumes, the count-in volume, the reverb
}

// The program's colour default is the palette's chart background in the chart's own
// form, and the chart reads it back as that colour.
TEST(SettingsTable, DefaultColoursAreThePaletteChartBackground) {
    // Taken from the standard environment, not from SettingsWorld, whose environment supplies a
    // fixed test colour instead.
    const QString colours = standardSettingsEnvironment().defaultColors;
    EXPECT_TRUE(colours.startsWith(QStringLiteral("color-")));
    // The longer prefix also begins with "color-", so the check above would let it through; the
    // default must be in the plain form.
    EXPECT_FALSE(colours.startsWith(QStringLiteral("color-white-")));
    const gfx::Color palette = kit::StyleKitIOS::defaultSongBackgroundColor();
    const gfx::Color read =
        chart::ChartColorSetting::parse(colours, gfx::Color::rgba(0, 0, 0, 0)).background;
    // The colour has been through text and back, so the channels are compared with a small
    // tolerance instead of exactly.
    EXPECT_NEAR(read.red, palette.red, 1e-6);
    EXPECT_NEAR(read.green, palette.green, 1e-6);
    EXPECT_NEAR(read.blue, palette.blue, 1e-6);
    EXPECT_NEAR(read.alpha, palette.alpha, 1e-6);
}

}  // namespace
}  // namespace ui::more
