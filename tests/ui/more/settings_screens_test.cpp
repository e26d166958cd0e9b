/*
 * Drives the settings screens by clicking their rows and switches and checks what reaches the
 * store, the chart notification, the alerts and the opened addresses. A table of cases covers the
 * plain writes: each case builds a screen in a new world, acts on it, and the stored values before
 * and after are compared key by key. The other tests look at single screens, their row details,
 * check marks and sections. Time comes from the fixture's manual clock, so a change that shows 300
 * ms after a tap appears only once the test advances the clock.
 */
#include <QKeySequence>
#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/settings_defaults.h"
#include "settings_screens_fixture.h"
#include "ui/more/chart_display_screens.h"
#include "ui/more/general_settings_screens.h"
#include "ui/more/pedal_keys_screen.h"

namespace ui::more {
namespace {

using foundation::SettingType;
using testing::ScreensWorld;

// Says whether a stored value has a type that fits the one in the settings table. Number accepts
// integers and floating point values, while Integer and Float accept just their own kind: a stored
// 64-bit 6 fits Integer and Number but not Float. A boolean fits Bool alone, so a switch stored as
// 1 fails. A missing key gives an invalid QVariant, which ends in the default branch and fits
// nothing.
bool storedAs(const QVariant& value, SettingType type) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return type == SettingType::Bool;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return type == SettingType::Integer || type == SettingType::Number;
        case QMetaType::Double:
        case QMetaType::Float:
            return type == SettingType::Float || type == SettingType::Number;
        case QMetaType::QString:
            return type == SettingType::String;
        default:
            return false;
    }
}

// Clicks the row's own view, which is a different path from clicking the switch inside it. If the
// row is missing, the assertion leaves only this helper and the calling test goes on.
void tapRow(SettingsScreen& screen, int section, int row) {
    SettingsRowView* view = screen.table().rowView(section, row);
    ASSERT_NE(view, nullptr) << "no row " << section << "/" << row;
    view->click();
}

// Toggles instead of setting a state, so the result depends on what the switch showed before. A
// row without a switch fails the assertion.
void flipSwitch(SettingsScreen& screen, int section, int row) {
    SettingsSwitch* toggle = screen.table().rowSwitch(section, row);
    ASSERT_NE(toggle, nullptr) << "no switch in row " << section << "/" << row;
    toggle->click();
}

// One user action and everything it may change in the store. The act function gets the very screen
// that make returned, so the two have to agree on its class.
struct WriteCase {
    const char* name;
    std::function<SettingsScreen*(SettingsContext)> make;
    std::function<void(SettingsScreen&)> act;
    QVariantMap expected;  // exactly the keys that change, with their new values
    bool announces;        // posts "VISUAL_SETTINGS_DID_CHANGE_NOTIFICATION"
};

// The small lambdas below each return a function that fits a field of WriteCase, which keeps the
// table to one line per part. They hold the setting or the row numbers by value, because the
// returned functions are called long after the lambdas here are gone.
std::vector<WriteCase> writeCases() {
    const auto oneSwitch = [](OneSwitchSetting setting) {
        return [setting](SettingsContext c) -> SettingsScreen* {
            return new OneSwitchScreen(std::move(c), setting);
        };
    };
    const auto visual = [](SettingsContext c) -> SettingsScreen* {
        return new VisualSettingsScreen(std::move(c));
    };
    const auto fonts = [](SettingsContext c) -> SettingsScreen* {
        return new FontSelectorScreen(std::move(c));
    };
    const auto marker = [](SettingsContext c) -> SettingsScreen* {
        return new PlaybackLocationScreen(std::move(c));
    };
    // Section and row count from zero, so tap(1, 2) is the third row of the second section.
    const auto tap = [](int s, int r) {
        return [s, r](SettingsScreen& screen) { tapRow(screen, s, r); };
    };
    const auto flip = [](int s, int r) {
        return [s, r](SettingsScreen& screen) { flipSwitch(screen, s, r); };
    };
    // Where a row has a switch as well, both ways of using it have a case and must lead to the
    // same write. The two piano rows share font 3 and differ only in the two-hands flag, so their
    // cases expect both keys.
    return {
        {"background audio off",
         oneSwitch(OneSwitchSetting::BackgroundAudio),
         flip(0, 0),
         {{"PREFS_BACKGROUND_AUDIO", false}},
         false},
        {"low cpu on",
         oneSwitch(OneSwitchSetting::LowCpuMode),
         flip(0, 0),
         {{"LOW_CPU_MODE", true}},
         false},
        {"full screen on",
         oneSwitch(OneSwitchSetting::FullScreen),
         flip(0, 0),
         {{"DEFAULT_IPAD_TO_FULL_SCREEN", true}},
         false},
        {"pedal 2 goes back",
         [](SettingsContext c) -> SettingsScreen* {
             return new PedalActionScreen(std::move(c), QStringLiteral("Pedal 2"),
                                          QStringLiteral("AIRTURN_PEDAL_2"));
         },
         tap(0, 0),
         {{"AIRTURN_PEDAL_2", "BACK"}},
         false},
        {"pedal input on",
         [](SettingsContext c) -> SettingsScreen* { return new PedalKeysScreen(std::move(c)); },
         flip(0, 0),
         {{"AirTurnEnabled", true}},
         false},
        {"night mode switch",
         visual,
         flip(0, VisualSettingsScreen::NightMode),
         {{"NIGHT_MODE", true}},
         true},
        {"night mode row",
         visual,
         tap(0, VisualSettingsScreen::NightMode),
         {{"NIGHT_MODE", true}},
         true},
        {"rehearsal marks switch",
         visual,
         flip(0, VisualSettingsScreen::RehearsalSymbols),
         {{"HIGHLIGHT_REHEARSAL_SYMBOLS", true}},
         true},
        {"rehearsal marks row",
         visual,
         tap(0, VisualSettingsScreen::RehearsalSymbols),
         {{"HIGHLIGHT_REHEARSAL_SYMBOLS", true}},
         true},
        {"minor with m",
         [](SettingsContext c) -> SettingsScreen* { return new MinorSymbolScreen(std::move(c)); },
         tap(0, 1),
         {{"USE_M_FOR_MINOR", true}},
         true},
        {"minor with the dash",
         [](SettingsContext c) -> SettingsScreen* { return new MinorSymbolScreen(std::move(c)); },
         tap(0, 0),
         {{"USE_M_FOR_MINOR", false}},
         true},
        {"hand-written", fonts, tap(0, 1), {{"SONG_VIEW_FONT", 6}}, true},
        {"number notation", fonts, tap(0, 2), {{"SONG_VIEW_FONT", 4}}, true},
        {"guitar", fonts, tap(0, 3), {{"SONG_VIEW_FONT", 2}}, true},
        {"piano one hand",
         fonts,
         tap(0, 4),
         {{"SONG_VIEW_FONT", 3}, {"PLAYER_PIANO_CHORDS_TWO_HANDS", false}},
         true},
        {"piano two hands",
         fonts,
         tap(0, 5),
         {{"SONG_VIEW_FONT", 3}, {"PLAYER_PIANO_CHORDS_TWO_HANDS", true}},
         true},
        {"ukulele", fonts, tap(0, 6), {{"SONG_VIEW_FONT", 7}}, true},
        {"marker off", marker, flip(0, 0), {{"SHOW_PLAYBACK_LOCATION", false}}, true},
        {"marker red", marker, tap(1, 2), {{"HIGHIGHTING_COLOR", "Red"}}, true},
        {"marker light", marker, tap(1, 0), {{"HIGHIGHTING_COLOR", "Light"}}, true},
        {"picked colours",
         visual,
         [](SettingsScreen& screen) {
             // The cast is valid because this case uses the visual factory, which builds a
             // VisualSettingsScreen. The colours are handed over directly, without going through
             // the colour picker.
             static_cast<VisualSettingsScreen&>(screen).storeColors(
                 QStringLiteral("color-white-0.1 0.2 0.3 1"));
         },
         {{"COLORS", "color-white-0.1 0.2 0.3 1"}, {"NIGHT_MODE", false}},
         true},
    };
}

// Every row writes exactly its key, with the type the settings table gives it, to the
// file at once, and posts the chart's notification where it changes the chart.
TEST(SettingsScreens, EveryRowWritesExactlyItsKeyWithItsType) {
    for (const WriteCase& c : writeCases()) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no write or notification of an earlier case can be counted
        // in a later one.
        ScreensWorld w;
        w.world.launch();
        // Picking colours must switch night mode off. It is switched on first, so the expected
        // false replaces a stored true.
        if (QString::fromLatin1(c.name) == QStringLiteral("picked colours")) {
            w.world.defaults().setBool(QStringLiteral("NIGHT_MODE"), true);
        }
        // Taken after the launch and the preparation above, so the differences found later come
        // from the screen alone.
        const QVariantMap before = w.world.defaults().storedValues();
        auto* screen = c.make(w.context());
        w.stackWith(screen);
        // Drops whatever was announced by the launch or while the screen was built and shown; only
        // notifications caused by the action count.
        w.looks.clear();
        c.act(*screen);
        // Longer than the 300 ms that the delayed updates take, so a late write or notification
        // would be caught too.
        w.clock.advance(1000);

        w.world.reopen();  // what the file holds
        const QVariantMap after = w.world.defaults().storedValues();
        QStringList changed;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // A key that was not stored before counts as changed whatever its value is, so writing
            // a default explicitly is seen as a write.
            if (!before.contains(it.key()) || before.value(it.key()) != it.value()) {
                changed << it.key();
            }
        }
        // The loop above sees only keys that still exist; this one adds those that the action
        // removed.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!after.contains(it.key())) {
                changed << it.key();
            }
        }
        QStringList expectedKeys = c.expected.keys();
        // A value already stored as it is now shows no change in the file.
        expectedKeys.removeIf(
            [&](const QString& key) { return before.value(key) == c.expected.value(key); });
        // Removed keys were appended after the altered ones, so the list is in no fixed order
        // until it is sorted.
        changed.sort();
        expectedKeys.sort();
        EXPECT_EQ(changed, expectedKeys);
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            // The type comes from the application's own settings table, not from the case, so a
            // key missing there fails even if the write itself was right.
            const auto row = foundation::SettingsDefaults::row(it.key());
            ASSERT_TRUE(row.has_value()) << "not in the settings table";
            EXPECT_TRUE(storedAs(after.value(it.key()), row->type))
                << "stored as " << after.value(it.key()).typeName() << ", the table says "
                << foundation::settingTypeName(row->type).toStdString();
            // Checked for every expected key, also for those taken out of expectedKeys because
            // they already had the value. The literal 6 is an int while the store may hold a wider
            // integer; QVariant compares such numbers by value, and the type has been checked
            // separately above.
            EXPECT_EQ(after.value(it.key()), it.value());
        }
        // Only whether anything was announced matters, not how often.
        EXPECT_EQ(w.looks.count() > 0, c.announces);
    }
}

TEST(SettingsScreens, BackgroundAudioWarnsEachTimeItIsSwitchedOffOnly) {
    ScreensWorld w;
    w.world.launch();
    // The launch leaves background audio on, so the first flip is the one that switches it off.
    // The count goes 1, 1, 2: no alert when it is switched on, and a new one the second time it
    // goes off.
    auto* screen = new OneSwitchScreen(w.context(), OneSwitchSetting::BackgroundAudio);
    w.stackWith(screen);
    flipSwitch(*screen, 0, 0);  // off
    EXPECT_EQ(w.alerts.size(), 1);
    flipSwitch(*screen, 0, 0);  // on
    EXPECT_EQ(w.alerts.size(), 1);
    flipSwitch(*screen, 0, 0);  // off again
    EXPECT_EQ(w.alerts.size(), 2);
    // The fixture stores title and message as one string joined by a colon, so the start of the
    // string is the alert's title.
    EXPECT_TRUE(w.alerts.front().startsWith(foundation::tr(QStringLiteral("WARNING"))));
}

// Low CPU Mode's explanation names all it leaves out while the band plays (the position
// timer then posts the clock and the count-in alone): not only the strips' bar changes
// but the playing bar's highlight and the chorus label too.
TEST(SettingsScreens, LowCpuModeSaysAllItLeavesOut) {
    ScreensWorld w;
    w.world.launch();
    auto* screen = new OneSwitchScreen(w.context(), OneSwitchSetting::LowCpuMode);
    (void)w.stackWith(screen);
    const QString footer = screen->table().sections()[0].footer;
    // The parts are compared as written, in English and with regard to case, so rewording the
    // footer means changing them here too.
    for (const char* part : {"highlight", "chorus label", "chord diagram strips"}) {
        EXPECT_TRUE(footer.contains(QLatin1String(part))) << part << ": " << footer.toStdString();
    }
}

TEST(SettingsScreens, PedalScreenRowsAndDefaultActions) {
    ScreensWorld w;
    w.world.launch();
    foundation::Defaults& d = w.world.defaults();
    // Stored before the screen is built, so its first display already shows them. One action is
    // known but not that pedal's default, and one is unknown to the application.
    d.setBool(QStringLiteral("AirTurnEnabled"), true);
    d.setString(QStringLiteral("AIRTURN_PEDAL_1"), QStringLiteral("__PLAY__"));
    d.setString(QStringLiteral("AIRTURN_PEDAL_3"), QStringLiteral("ODD"));
    auto* screen = new PedalSettingsScreen(w.context());
    auto& stack = w.stackWith(screen);
    SettingsTable& table = screen->table();
    ASSERT_EQ(table.sectionCount(), 4);
    EXPECT_EQ(table.rowView(0, 0)->row().detail, foundation::tr(QStringLiteral("ON")));
    EXPECT_FALSE(table.sections()[0].footer.isEmpty());  // the reminder while input is on
    const QString pedal = foundation::tr(QStringLiteral("PEDAL"));
    // Rows count from 0 and pedals from 1, so row 2 is pedal 3.
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(table.rowView(1, p)->row().text, QStringLiteral("%1 %2").arg(pedal).arg(p + 1));
    }
    EXPECT_EQ(table.rowView(1, 0)->row().detail, foundation::tr(QStringLiteral("__PLAY__")));
    EXPECT_EQ(table.rowView(1, 2)->row().detail, QStringLiteral("ODD"));  // shown as it is

    tapRow(*screen, 1, 2);  // the chooser of pedal 3
    ASSERT_EQ(stack.depth(), 2);
    auto* chooser = qobject_cast<PedalActionScreen*>(stack.topScreen());
    ASSERT_NE(chooser, nullptr);
    for (int r = 0; r < 4; ++r) {  // an unknown action ticks no row
        EXPECT_NE(chooser->table().rowView(0, r)->row().accessory, RowAccessory::CheckMark);
    }
    // The check mark moves exactly 300 ms after the tap: at 299 ms it must not be there yet, and
    // one more millisecond brings it.
    tapRow(*chooser, 0, 1);  // NEXT
    w.clock.advance(299);
    EXPECT_NE(chooser->table().rowView(0, 1)->row().accessory, RowAccessory::CheckMark);
    w.clock.advance(1);
    EXPECT_EQ(chooser->table().rowView(0, 1)->row().accessory, RowAccessory::CheckMark);
    // Takes the chooser away, so that the next taps are made on the pedal screen while it is on
    // top again.
    stack.pop();

    // Pedal 1 shows the effect most clearly, going from __PLAY__ back to BACK; pedal 3 already
    // holds NEXT from the chooser. The input switch is not among the values restored.
    tapRow(*screen, 2, 0);  // default values
    EXPECT_EQ(d.stringForKey(QStringLiteral("AIRTURN_PEDAL_1")), QStringLiteral("BACK"));
    EXPECT_EQ(d.stringForKey(QStringLiteral("AIRTURN_PEDAL_2")), QStringLiteral("__STOP__"));
    EXPECT_EQ(d.stringForKey(QStringLiteral("AIRTURN_PEDAL_3")), QStringLiteral("NEXT"));
    EXPECT_EQ(d.stringForKey(QStringLiteral("AIRTURN_PEDAL_4")), QStringLiteral("__PLAY__"));
    EXPECT_TRUE(d.boolForKey(QStringLiteral("AirTurnEnabled")));  // input stays on

    // The fixture records the address in place of opening it, so the test can compare it with the
    // page the screen names.
    tapRow(*screen, 3, 0);
    ASSERT_EQ(w.opened.size(), 1);
    EXPECT_EQ(w.opened.front(), PedalSettingsScreen::pedalMakerPage());
}

// A pedal is a key on a desktop: its row waits for the next key, modifiers included;
// Escape keeps the key it had; the defaults row brings back the first-launch keys.
TEST(SettingsScreens, PedalKeysAreChangedByPressingThem) {
    ScreensWorld w;
    w.world.launch();
    foundation::Defaults& d = w.world.defaults();
    auto* screen = new PedalKeysScreen(w.context());
    w.stackWith(screen);
    SettingsTable& table = screen->table();
    ASSERT_EQ(table.rowCount(1), 4);
    // The expected text is made by QKeySequence itself, so the test does not depend on how Qt
    // spells the key.
    EXPECT_EQ(table.rowView(1, 0)->row().detail, QKeySequence(Qt::Key_PageUp).toString());
    EXPECT_EQ(table.rowView(1, 3)->row().detail, QKeySequence(Qt::Key_Right).toString());

    tapRow(*screen, 1, 0);
    // The number counts from 1, so row 0 is pedal 1, and 0 means that no pedal is waiting.
    EXPECT_EQ(screen->listeningPedal(), 1);
    EXPECT_EQ(table.rowView(1, 0)->row().detail, foundation::tr("PRESS_A_KEY"));
    QTest::keyClick(screen, Qt::Key_Shift);  // a modifier alone is no key
    EXPECT_EQ(screen->listeningPedal(), 1);
    // The first key that is not just a modifier ends the waiting and is stored together with the
    // modifiers held, in Qt's text form.
    QTest::keyClick(screen, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(screen->listeningPedal(), 0);
    EXPECT_EQ(d.stringForKey("PEDAL_KEY_1"), "Ctrl+B");

    // Row 2 stands for pedal 3. Escape is taken as a cancel and not as a key to store, so the
    // value from the launch remains.
    tapRow(*screen, 1, 2);
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_EQ(d.stringForKey("PEDAL_KEY_3"), "Left");
    QTest::keyClick(screen, Qt::Key_X);  // not waiting: nothing changes
    EXPECT_EQ(d.stringForKey("PEDAL_KEY_1"), "Ctrl+B");

    tapRow(*screen, 2, 0);
    EXPECT_EQ(d.stringForKey("PEDAL_KEY_1"), "PgUp");
    w.world.reopen();
    // The store is asked for anew instead of through d, which was taken before the reopening.
    EXPECT_EQ(w.world.defaults().stringForKey("PEDAL_KEY_1"), "PgUp");
}

TEST(SettingsScreens, ChartSettingsDetailsFollowTheStore) {
    ScreensWorld w;
    w.world.launch();
    foundation::Defaults& d = w.world.defaults();
    auto* screen = new VisualSettingsScreen(w.context());
    w.stackWith(screen);
    // Looks the row up again at each call, so it reads what the table holds after a reload and
    // keeps no pointer to an earlier row.
    const auto detail = [&](int row) { return screen->table().rowView(0, row)->row().detail; };
    EXPECT_EQ(detail(VisualSettingsScreen::Font), foundation::tr(QStringLiteral("DEFAULT")));
    EXPECT_EQ(detail(VisualSettingsScreen::MinorSymbol), QStringLiteral("\u2014"));
    EXPECT_EQ(detail(VisualSettingsScreen::PlaybackLocation),
              foundation::tr(QStringLiteral("__YELLOW__")));

    // Written straight to the store, past the screen, so the rows show it only after reload().
    // Font 3 alone does not settle the text; the two-hands flag decides which piano name appears.
    // With the marker off, the detail says so even though a colour is still stored.
    d.setInteger(QStringLiteral("SONG_VIEW_FONT"), 3);
    d.setBool(QStringLiteral("PLAYER_PIANO_CHORDS_TWO_HANDS"), true);
    d.setBool(QStringLiteral("USE_M_FOR_MINOR"), true);
    d.setBool(QStringLiteral("SHOW_PLAYBACK_LOCATION"), false);
    screen->reload();
    EXPECT_EQ(detail(VisualSettingsScreen::Font),
              foundation::tr(QStringLiteral("__PIANO_TWO_HANDS__")));
    EXPECT_EQ(detail(VisualSettingsScreen::MinorSymbol), QStringLiteral("m"));
    EXPECT_EQ(detail(VisualSettingsScreen::PlaybackLocation),
              foundation::tr(QStringLiteral("__OFF__")));

    // Without a stored font the detail is empty and does not fall back to the name of the default
    // one.
    d.removeObject(QStringLiteral("SONG_VIEW_FONT"));
    screen->reload();
    EXPECT_TRUE(detail(VisualSettingsScreen::Font).isEmpty());

    // The row, not the switch: the switch follows 0.3 s later.
    tapRow(*screen, 0, VisualSettingsScreen::NightMode);
    EXPECT_FALSE(screen->table().rowSwitch(0, VisualSettingsScreen::NightMode)->isChecked());
    w.clock.advance(300);
    EXPECT_TRUE(screen->table().rowSwitch(0, VisualSettingsScreen::NightMode)->isChecked());
}

TEST(SettingsScreens, NotationCheckMarkMovesBetweenThePianoRows) {
    ScreensWorld w;
    w.world.launch();
    foundation::Defaults& d = w.world.defaults();
    auto* screen = new FontSelectorScreen(w.context());
    w.stackWith(screen);
    // Collects every ticked row instead of the first, so two check marks at once or none at all
    // are noticed.
    const auto ticked = [&] {
        QList<int> rows;
        for (int r = 0; r < screen->table().rowCount(0); ++r) {
            if (screen->table().rowView(0, r)->row().accessory == RowAccessory::CheckMark) {
                rows << r;
            }
        }
        return rows;
    };
    ASSERT_EQ(screen->table().rowCount(0), 7);
    EXPECT_EQ(ticked(), QList<int>{0});
    // Rows 5 and 4 both store font 3. Going from one to the other changes only the two-hands flag,
    // so the check mark has to depend on both keys.
    tapRow(*screen, 0, 5);
    w.clock.advance(300);
    EXPECT_EQ(ticked(), QList<int>{5});
    tapRow(*screen, 0, 4);
    w.clock.advance(300);
    EXPECT_EQ(ticked(), QList<int>{4});
    tapRow(*screen, 0, 3);  // guitar keeps the two-hands flag as it was
    w.clock.advance(300);
    EXPECT_EQ(ticked(), QList<int>{3});
    // The flag is false because row 4 was tapped last among the piano rows; choosing guitar has
    // not touched it.
    EXPECT_FALSE(d.boolForKey(QStringLiteral("PLAYER_PIANO_CHORDS_TWO_HANDS")));
    d.removeObject(QStringLiteral("SONG_VIEW_FONT"));
    screen->reload();
    EXPECT_TRUE(ticked().isEmpty());
}

// The colour rows form a second section that exists only while the marker is on. It disappears and
// comes back 300 ms after the switch is flipped, so right after the flip the table still has two
// sections.
TEST(SettingsScreens, PlaybackMarkerColoursShowWhileTheMarkerIsOn) {
    ScreensWorld w;
    w.world.launch();
    auto* screen = new PlaybackLocationScreen(w.context());
    w.stackWith(screen);
    SettingsTable& table = screen->table();
    ASSERT_EQ(table.sectionCount(), 2);
    const QStringList order = {"__LIGHT__", "__DARK__", "__RED__", "__YELLOW__"};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(table.rowView(1, r)->row().text, foundation::tr(order[r]));
    }
    // Row 3 is yellow, the colour stored at the launch.
    EXPECT_EQ(table.rowView(1, 3)->row().accessory, RowAccessory::CheckMark);
    flipSwitch(*screen, 0, 0);
    EXPECT_EQ(table.sectionCount(), 2);
    w.clock.advance(300);
    EXPECT_EQ(table.sectionCount(), 1);
    flipSwitch(*screen, 0, 0);
    w.clock.advance(300);
    ASSERT_EQ(table.sectionCount(), 2);
    // Hiding the section does not clear the stored colour, so the same row is ticked when it
    // returns.
    EXPECT_EQ(table.rowView(1, 3)->row().accessory, RowAccessory::CheckMark);
}

}  // namespace
}  // namespace ui::more
